/*
 * Collects the body parts and fetches the player's identity in OnCreate, makes the label at the
 * first frame, then switches poses on request. Poses reach the controller as bools, while a fall
 * also hands the collected body parts over to physics. Controller, label and bodies are held by
 * weak references, so the pose methods test them for null before use.
 */
#include "contestants/Character.h"

#include "contestants/AI.h"
#include "engine/core/Engine.h"
#include "ui/CharacterInfoUI.h"

void Character::OnCreate() {
    for (engine::RigidBody* body : Object().GetComponentsInChildren<engine::RigidBody>()) {
        _allRigidbodies.emplace_back(body);
        // Body parts follow the animation until the contestant falls.
        body->SetKinematic(true);
    }
    if (Object().GetComponent<AI>() == nullptr) {
        auto& store = GetEngine().Preferences();
        CharacterName = store.GetString("PlayerName");
        CharacterFlag = store.GetString("PlayerFlag");
    }
}

void Character::OnFirstFrame() {
    CreateCharacterInfoCanvas();
}

void Character::CreateCharacterInfoCanvas() {
    // Without a usable template the contestant goes on unlabelled: _characterInfoUI stays null,
    // which PlaySadAnim allows for.
    if (_characterInfoCanvas == nullptr || !*_characterInfoCanvas) {
        GetEngine().GetLog().Error("Character \"" + CharacterName + "\" has no label template");
        return;
    }
    engine::SceneObject& label = GetScene().Instantiate(*_characterInfoCanvas);
    _characterInfoUI = label.GetComponentInChildren<CharacterInfoUI>();
    if (!_characterInfoUI) {
        GetEngine().GetLog().Error("The label template \"" + _characterInfoCanvas->name +
                                   "\" carries no CharacterInfoUI");
        return;
    }
    _characterInfoUI->SetCharacter(*this);
    // Placed once: a falling contestant leaves its label behind.
    const glm::vec3 at = Object().Position();
    // The object's y scale is added so that a taller contestant gets a higher label. At (0, 1, 0)
    // with scale 1 and an offset of 0.5, the label lands at (0.2, 2.5, 0.5).
    label.SetPosition({at.x + 0.2f, at.y + _canvasOffsetY + Object().LocalScale().y, at.z + 0.5f});
}

CharacterInfoUI* Character::GetCharacterInfoUI() const {
    return _characterInfoUI.Get();
}

// The pose methods call this before setting their own bool, so PlayHappyAnim(false) leaves the
// controller with no pose set.
void Character::ResetAnimations() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetBool("Sad", false);
        animator->SetBool("Happy", false);
        animator->SetBool("Fall", false);
    }
}

void Character::PlaySadAnim(bool play) {
    ResetAnimations();
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetBool("Sad", play);
    }
    // The cross stays whatever play says: the answer was wrong.
    if (CharacterInfoUI* label = _characterInfoUI.Get()) {
        label->EnableCrossImage();
    }
}

void Character::PlayHappyAnim(bool play) {
    ResetAnimations();
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetBool("Happy", play);
    }
}

void Character::PlayFallingAnim(bool play) {
    if (play) {
        // Releasing the parts applies with and without ragdoll mode; nothing in this class makes
        // them kinematic again.
        for (const auto& body : _allRigidbodies) {
            if (engine::RigidBody* b = body.Get()) {
                b->SetKinematic(false);
            }
        }
    }
    if (play && !_ragdollMode) {
        ResetAnimations();
        if (engine::Animator* animator = _animator.Get()) {
            animator->SetBool("Fall", true);
        }
    } else if (engine::Animator* animator = _animator.Get()) {
        // Only physics moves the body from now on.
        animator->SetEnabled(false);
    }
}
