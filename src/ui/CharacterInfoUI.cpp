#include "ui/CharacterInfoUI.h"

#include "contestants/Character.h"
#include "engine/core/SceneObject.h"

void CharacterInfoUI::OnCreate() {
    _nameText = Object().GetComponentInChildren<engine::TextLabel>();
}

void CharacterInfoUI::SetCharacter(Character& character) {
    _character = character;
    if (engine::TextLabel* text = _nameText.Get()) {
        text->SetText(character.CharacterName);
    }
    // No flag manager yet: the flag stays empty, as it does in any scene without one.
    if (engine::PictureWidget* flag = _flag.Get()) {
        flag->ClearPicture();
    }
}

void CharacterInfoUI::EnableCrossImage() {
    for (const auto& cross : _crossAnimators) {
        if (engine::Animator* animator = cross.Get()) {
            animator->SetBool("start", true);
        }
    }
}
