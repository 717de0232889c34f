#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

#include <string_view>

class Character;

// The base of the trap platforms. Kinds override the template operations, never the component
// steps: creation runs OnAwake, the first frame OnStart, every frame OnUpdate.
class BasePlatform : public engine::Component {
public:
    // The contestant standing on the platform.
    engine::WeakRef<Character> character;

    void SetCharacter(Character& value);

    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnAwake() {}
    // Springs the trap; once the contestant is thrown off, the kind calls RequestNextChallenger once.
    // Each kind begins with ReportActivated("<its class name>").
    virtual void ActivatePlatform() { ReportActivated("BasePlatform"); }

    // Whether the trap has sprung, and at what game time (the fall a replay shows).
    bool Sprung() const { return _sprung; }
    double SprungAt() const { return _sprungAt; }

protected:
    // Asks the game manager for the next challenger. Kinds schedule it by name, so it keeps
    // this name and takes no arguments.
    void RequestNextChallenger();
    // Writes "platform_activated" {"kind", "character"} to the match trace.
    void ReportActivated(std::string_view kind);

    void OnCreate() final { OnAwake(); }
    void OnFirstFrame() final { OnStart(); }
    void OnFrame() final { OnUpdate(); }

private:
    std::string_view CharacterNameOrEmpty() const;

    bool _sprung = false;
    double _sprungAt = 0.0;
};
