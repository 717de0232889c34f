#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/RigidBody.h"

#include <string>
#include <vector>

class BasePlatform;
class CharacterInfoUI;

// One contestant's body on the arena: name, flag, platform, poses, ragdoll fall and label.
// A contestant whose object carries an AI component is an opponent; one without is the player.
class Character : public engine::Component {
public:
    // Set in the scene or by the arena builder.
    engine::WeakRef<BasePlatform> CharacterPlatform;
    // Set in the scene: the controller with the bools "Sad", "Happy" and "Fall".
    engine::WeakRef<engine::Animator> _animator;
    // When true a fall switches the controller off and leaves the body to physics.
    bool _ragdollMode = false;
    engine::WeakRef<engine::RigidBody> _mainBody;
    // The label template; must carry a CharacterInfoUI.
    const engine::ObjectTemplate* _characterInfoCanvas = nullptr;
    // Height of the label above the contestant.
    float _canvasOffsetY = 0.0f;

    // Shown in the banner and the label.
    std::string CharacterName;
    // A FlagType name ("FRANCE"); the label looks the picture up by it.
    std::string CharacterFlag;

    // Each clears all three poses first, so at most one is set.
    void PlaySadAnim(bool play);
    void PlayHappyAnim(bool play);
    void PlayFallingAnim(bool play);
    void ResetAnimations();
    engine::RigidBody* GetMainBody() const { return _mainBody.Get(); }
    void SetRagdollMode(bool mode) { _ragdollMode = mode; }

    CharacterInfoUI* GetCharacterInfoUI() const;

protected:
    // Collects the body parts (made kinematic); the player takes its name and flag from the store.
    void OnCreate() override;
    // Makes and places the label.
    void OnFirstFrame() override;

private:
    void CreateCharacterInfoCanvas();

    engine::WeakRef<CharacterInfoUI> _characterInfoUI;
    std::vector<engine::WeakRef<engine::RigidBody>> _allRigidbodies;
};
