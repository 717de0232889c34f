#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"

#include <vector>

class Character;

// The floating label over a contestant: name, flag and the cross marks of a wrong answer.
// It tilts every frame with the camera's pitch so it stays readable.
class CharacterInfoUI : public engine::Component {
public:
    // Set in the label template.
    engine::WeakRef<engine::PictureWidget> _flag;
    // Cross-mark controllers in template order; each plays on its bool "start".
    std::vector<engine::WeakRef<engine::Animator>> _crossAnimators;

    // Binds the label to character and shows its name and flag.
    void SetCharacter(Character& character);
    // Half the width of the name as drawn plus the flag, in the label's layout units.
    float GetCenterOffset() const;
    // Crosses the label out for good.
    void EnableCrossImage();

    Character* GetCharacter() const { return _character.Get(); }
    engine::TextLabel* NameText() const { return _nameText.Get(); }

protected:
    // Finds the name text (the first text label on the label or below it) and the camera.
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::WeakRef<Character> _character;
    engine::WeakRef<engine::SceneObject> _cam;
    engine::WeakRef<engine::TextLabel> _nameText;
};
