#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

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
    virtual void ActivatePlatform() {}

protected:
    // Asks the game manager for the next challenger. Kinds schedule it by name, so it keeps
    // this name and takes no arguments.
    void RequestNextChallenger();

    void OnCreate() final { OnAwake(); }
    void OnFirstFrame() final { OnStart(); }
    void OnFrame() final { OnUpdate(); }
};
