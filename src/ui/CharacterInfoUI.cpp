/*
 * Fills a contestant's floating label and keeps its tilt in step with the camera. Creation looks
 * up the name text and a camera object once; binding a character then writes its name and flag
 * into the widgets, and each frame puts the camera's pitch, negated, on the label. The widgets and
 * the camera are held weakly and checked at use, so a missing one drops just its part of the work.
 * SetCharacter needs OnCreate to have run, since the name text is found there.
 */
#include "ui/CharacterInfoUI.h"

#include "contestants/Character.h"
#include "contestants/FlagManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "ui/CameraMover.h"

namespace {

// The scene's main camera; in a scene without one, the object the camera mover moves.
engine::SceneObject* FindMainCamera(const engine::Scene& scene) {
    if (engine::Camera* camera = engine::Camera::Main(scene)) {
        return &camera->Object();
    }
    CameraMover* mover = scene.FindComponent<CameraMover>();
    return mover != nullptr ? &mover->Object() : nullptr;
}

} // namespace

void CharacterInfoUI::OnCreate() {
    _nameText = Object().GetComponentInChildren<engine::TextLabel>();
    _cam = FindMainCamera(GetScene());
    // Reported once here, because OnFrame returns silently on each frame without a camera.
    if (!_cam) {
        GetEngine().GetLog().Error("CharacterInfoUI: the scene has no camera; the label does not tilt");
    }
}

void CharacterInfoUI::SetCharacter(Character& character) {
    // Name and flag are read during this call, so a later change to the character shows only after
    // another one.
    _character = character;
    if (engine::TextLabel* text = _nameText.Get()) {
        text->SetText(character.CharacterName);
    }
    if (engine::PictureWidget* flag = _flag.Get()) {
        if (FlagManager* flags = FlagManager::Instance.Get()) {
            const FlagInfo shown = flags->GetFlag(character.CharacterFlag);
            flag->SetPicture(shown.flagImage);
            // A hand-edited save may name a flag the game has not got: say which one stands in.
            const std::string_view shownName = FlagTypeName(shown.flagType);
            // An empty flag name goes through the same lookup but brings no warning, as it names
            // no flag that could be missing.
            if (!character.CharacterFlag.empty() && character.CharacterFlag != shownName) {
                GetEngine().GetLog().Warning("The flag \"" + character.CharacterFlag + "\" of \"" +
                                             character.CharacterName + "\" is none the game has; showing " +
                                             std::string(shownName));
            }
        } else {
            // Without a flag manager the picture is emptied, so no flag of an earlier character
            // stays up.
            flag->ClearPicture();
        }
    }
}

float CharacterInfoUI::GetCenterOffset() const {
    const engine::TextLabel* text = _nameText.Get();
    const engine::PictureWidget* flag = _flag.Get();
    const engine::UiRect* flagRect =
        flag != nullptr ? flag->Object().GetComponent<engine::UiRect>() : nullptr;
    const float nameWidth = text != nullptr ? text->MeasuredWidth() : 0.0f;
    const float flagWidth = flagRect != nullptr ? flagRect->RectSize().x : 0.0f;
    // A name 120 wide and a flag 40 wide give 80; a missing part counts as 0, so that name alone
    // gives 60.
    return (nameWidth + flagWidth) * 0.5f;
}

void CharacterInfoUI::EnableCrossImage() {
    for (const auto& cross : _crossAnimators) {
        if (engine::Animator* animator = cross.Get()) {
            animator->SetBool("start", true);
        }
    }
}

void CharacterInfoUI::OnFrame() {
    const engine::SceneObject* camera = _cam.Get();
    if (camera == nullptr) {
        return;
    }
    // Only the pitch follows the camera; yaw and roll stay as placed.
    const float pitch = camera->EulerAngles().x;
    const glm::vec3 own = Object().EulerAngles();
    Object().SetEulerAngles({-pitch, own.y, own.z});
}
