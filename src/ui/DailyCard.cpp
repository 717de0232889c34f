/*
 * Runs the side button and the small result line of the end cards, in one of two modes fixed on
 * the first frame by whether the level is a daily arena. On a daily, each frame tries to record
 * until the match summary has a result; that one pass stores and traces it and builds the line
 * that Share copies. On another level the button loads today's arena. Buttons, captions and notes
 * come in win and lose pairs that are set alike, so either card is ready when it shows.
 */
#include "ui/DailyCard.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "match/DailyResult.h"
#include "match/LevelManager.h"
#include "ui/LocalisedText.h"
#include "ui/MatchSummary.h"

void DailyCard::OnFirstFrame() {
    const LevelManager* levels = LevelManager::Instance.Get();
    _daily = levels != nullptr && levels->IsDaily();
    // The click handlers live in the buttons, so they hold the card weakly and do nothing once it
    // is gone.
    engine::WeakRef<DailyCard> self(*this);
    for (const auto& ref : {_winButton, _loseButton}) {
        if (engine::Button* button = ref.Get()) {
            button->onClick = [self, daily = _daily]() {
                if (DailyCard* card = self.Get()) {
                    daily ? card->Share() : card->GoToToday();
                }
            };
        }
    }
    Caption(false);
}

void DailyCard::Caption(bool copied) {
    // The copied flag matters on a daily only; on other levels the caption is the same either way.
    const TextKey key = !_daily ? TextKey::TodaysArena : copied ? TextKey::Copied : TextKey::Share;
    for (const auto& ref : {_winCaption, _loseCaption}) {
        if (engine::TextLabel* label = ref.Get()) {
            LocalisedText::Show(*label, key);
        }
    }
}

bool DailyCard::CardShown() const {
    const engine::SceneObject* win = _winPage.Get();
    const engine::SceneObject* lose = _losePage.Get();
    return (win != nullptr && win->ActiveSelf()) || (lose != nullptr && lose->ActiveSelf());
}

void DailyCard::OnFrame() {
    // Comes before the card check, so the result is taken as soon as the summary has it, even with
    // no end page active yet.
    if (_daily && !_recorded) {
        Record();
    }
    if (!CardShown()) {
        return;
    }
    const engine::Input& input = GetEngine().GetInput();
    if (!_daily && input.KeyPressed(engine::Key::D)) {
        GoToToday();
    } else if (_daily && input.KeyPressed(engine::Key::S)) {
        Share();
    }
}

void DailyCard::Record() {
    const MatchSummary* summary = _summary.Get();
    const LevelManager* levels = LevelManager::Instance.Get();
    // Leaving here keeps _recorded false, so the next frame tries again. The level must still be a
    // daily for its date to be read below.
    if (summary == nullptr || !summary->Result() || levels == nullptr || !levels->IsDaily()) {
        return;
    }
    // Set once the result is in hand, so it is stored and traced a single time and not on each
    // frame the card stays up.
    _recorded = true;
    const MatchSummary::Outcome& outcome = *summary->Result();
    const DailyResult result{outcome.won, outcome.outlasted, outcome.rivals, outcome.right};
    const DailyDate& date = *levels->_daily;
    engine::Engine& engine = GetEngine();
    engine.GetTrace().Write("daily_result", {{"date", date.Text()},
                                             {"outlasted", result.outlasted},
                                             {"right", result.right},
                                             {"won", result.won}});
    KeepDailyResult(engine.Preferences(), date, result);
    _shareLine = result.ShareLine(date, _levelKind);
    engine.GetLog().Info("Daily result to share: " + _shareLine);
    // The same in every language: it is what the clipboard will hold.
    for (const auto& ref : {_winNote, _loseNote}) {
        if (engine::TextLabel* note = ref.Get()) {
            note->SetText(_shareLine);
        }
    }
}

void DailyCard::GoToToday() {
    // One fade only: a second press during it would load the arena twice.
    if (_daily || _leaving) {
        return;
    }
    LevelManager* levels = LevelManager::Instance.Get();
    // Checked before _leaving is set and the buttons are disabled, so a later press can try again.
    if (levels == nullptr) {
        GetEngine().GetLog().Error("DailyCard: no level manager; today's arena is not loaded");
        return;
    }
    _leaving = true;
    for (const auto& ref : {_winButton, _loseButton}) {
        if (engine::Button* button = ref.Get()) {
            button->interactable = false;
        }
    }
    levels->LoadDaily(DailyDate::Today());
}

void DailyCard::Share() {
    if (_shareLine.empty()) {
        return;
    }
    std::string error;
    if (!GetEngine().GetClipboard().SetText(_shareLine, error)) {
        GetEngine().GetLog().Error("The result could not be copied: " + error);
        return;
    }
    GetEngine().GetLog().Info("Copied: " + _shareLine);
    // Reached only when the clipboard took the text; a failed copy leaves the caption as it was.
    Caption(true);
}
