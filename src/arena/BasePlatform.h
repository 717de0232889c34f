#pragma once

#include "arena/Springing.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <string_view>

class Character;

// The base of the trap platforms. Kinds override the template operations, never the component
// steps: creation runs OnAwake, the first frame OnStart, every frame OnUpdate.
class BasePlatform : public engine::Component {
public:
    // A plain trap's springing; each kind declares its own.
    static constexpr Springing Springs{"BasePlatform", "the trap opens", "you fall", "falls"};

    // The contestant standing on the platform.
    engine::WeakRef<Character> character;

    void SetCharacter(Character& value);

    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnAwake() {}
    // Springs the trap; once the contestant is thrown off, the kind calls RequestNextChallenger once.
    // Each kind begins with ReportActivated(Springs), its own springing.
    virtual void ActivatePlatform() { ReportActivated(Springs); }

    // Whether the trap has sprung, and at what game time (the fall a replay shows).
    bool Sprung() const { return _sprung; }
    double SprungAt() const { return _sprungAt; }

protected:
    // Asks the game manager for the next challenger. Kinds schedule it by name, so it keeps
    // this name and takes no arguments.
    void RequestNextChallenger();
    // Writes "platform_activated" {"kind", "character"} to the match trace, kind the springing's.
    void ReportActivated(const Springing& springing);

    void OnCreate() final { OnAwake(); }
    void OnFirstFrame() final { OnStart(); }
    void OnFrame() final { OnUpdate(); }

private:
    std::string_view CharacterNameOrEmpty() const;

    bool _sprung = false;
    double _sprungAt = 0.0;
};
