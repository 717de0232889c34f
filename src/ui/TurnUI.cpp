/*
 * Announces the turn's contestant: the component listens to the game manager from its creation to
 * its destruction, and a change of challenger fills the label, triggers the animators and traces
 * the line.
 */
#include "ui/TurnUI.h"

#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "match/GameManager.h"
#include "ui/LanguageSettings.h"
#include "ui/LocalisedText.h"

#include <string>

void TurnUI::OnCreate() {
    if (GameManager* manager = GameManager::FindOrNull(*this, "RegisterListener")) {
        manager->RegisterListener(*this);
    }
}

void TurnUI::OnDestroyed() {
    // The manager may be gone before the banner; then there is nothing to leave.
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->UnregisterListener(*this);
    }
}

void TurnUI::ChallengerChanged(Character& character) {
    // The closing announcement of a decided level shows no banner.
    const GameManager* manager = GameManager::Instance.Get();
    if (manager == nullptr || manager->GameFinish) {
        return;
    }
    // Holds its own copy of the name and takes the catalogue as an argument, so one formatter
    // serves both the label and the trace.
    const auto line = [name = character.CharacterName](const TextCatalogue& texts) {
        return texts.Format(TextKey::BannerName, {{"name", name}});
    };
    if (engine::TextLabel* label = _text.Get()) {
        LocalisedText::Show(*label, line);
    }
    StartAnimation();
    GetEngine().GetTrace().Write("banner", {{"text", line(LanguageSettings::Texts(GetEngine()))}});
}

void TurnUI::QuestionChanged(QuestionPtr) {}

void TurnUI::StartAnimation() {
    for (const auto* animator : {&_text1Animator, &_text2Animator, &_backgroundAnimator}) {
        if (engine::Animator* a = animator->Get()) {
            a->SetTrigger("start");
        }
    }
}
