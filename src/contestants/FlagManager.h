#pragma once

#include "contestants/FlagInfo.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <string_view>
#include <vector>

// The flags of a scene that shows contestants. The first entry is the fallback of both lookups;
// the last one is never handed to an opponent.
class FlagManager : public engine::Component {
public:
    // The flag manager created last.
    static engine::WeakRef<FlagManager> Instance;

    // Set in the scene, one entry per flag.
    std::vector<FlagInfo> _flags;

    // A flag for a new opponent: any entry but the last (the only one, when there is one).
    FlagInfo GetRandomFlag();
    // The first entry whose enumerator name equals type exactly (case-sensitive), else the first entry.
    FlagInfo GetFlag(std::string_view type) const;
    // The first entry of that type, else the first entry.
    FlagInfo GetFlag(FlagType type) const;
    std::vector<FlagInfo>& GetFlags() { return _flags; }

protected:
    void OnCreate() override;

private:
    FlagInfo First() const;
};
