/*
 * Runs the pause menu: opening it pauses the game and closing it resumes. Three layers lie over
 * one another, the menu's card, the question before leaving and the notebook of mistakes, and the
 * leave key steps back through them one at a time. Whether a layer shows is read from its scene
 * object, not from a flag of its own, so the objects' active states are the menu's state. Leaving
 * passes through LeaveOrAsk, which notes where to go, and Leave, which goes there, at once or
 * after the player confirms.
 */
#include "ui/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "ui/LanguageSettings.h"
#include "ui/LocalisedText.h"
#include "ui/MistakesPage.h"

#include <functional>

namespace {

// The action is a plain function pointer, so the lambdas passed in cannot capture; they reach the
// menu only through the argument, which is looked up at each click.
void Wire(const engine::WeakRef<engine::Button>& button, PauseMenu& menu, void (*action)(PauseMenu&)) {
    engine::Button* target = button.Get();
    if (target == nullptr) {
        return;
    }
    // The button may outlive the menu's component by a frame of destruction; look it up each time.
    target->onClick = [self = engine::WeakRef<PauseMenu>(menu), action]() {
        if (PauseMenu* live = self.Get()) {
            action(*live);
        }
    };
}

} // namespace

bool PauseMenu::IsOpen() const {
    const engine::SceneObject* overlay = _overlay.Get();
    return overlay != nullptr && overlay->ActiveSelf();
}

void PauseMenu::OnCreate() {
    // Escape belongs to this menu while the scene runs, and OnFrame decides what it does.
    GetScene().SetOwnsLeaveKey(true);
    // The menu itself pauses the game, so its own object and the overlay must go on running, or
    // OnFrame would not see the key that closes it.
    Object().SetRunsWhilePaused(true);
    if (engine::SceneObject* overlay = _overlay.Get()) {
        overlay->SetRunsWhilePaused(true);
    }
    Wire(_pauseButton, *this, [](PauseMenu& menu) { menu.Open(); });
    Wire(_resumeButton, *this, [](PauseMenu& menu) { menu.Close(); });
    Wire(_musicButton, *this, [](PauseMenu& menu) { menu.Flip(SoundSwitch::Music); });
    Wire(_soundsButton, *this, [](PauseMenu& menu) { menu.Flip(SoundSwitch::Sounds); });
    Wire(_quitButton, *this, [](PauseMenu& menu) { menu.LeaveOrAsk(Leaving::Game); });
    Wire(_languageButton, *this, [](PauseMenu& menu) {
        engine::Engine& engine = menu.GetEngine();
        // The next language is worked out from the stored one, so each press moves on one step and
        // wraps round after the last.
        LanguageSettings::Set(engine, LanguageSettings::Next(LanguageSettings::Current(engine)));
    });
    Wire(_mistakesButton, *this, [](PauseMenu& menu) { menu.OpenMistakes(); });
    Wire(_nameButton, *this, [](PauseMenu& menu) { menu.LeaveOrAsk(Leaving::ForNameScreen); });
    if (MistakesPage* mistakes = _mistakes.Get()) {
        mistakes->onClosed = [self = engine::WeakRef<PauseMenu>(*this)]() {
            if (PauseMenu* live = self.Get()) {
                // OpenMistakes hid the card, and this brings it back however the notebook was
                // closed, by its own button, by Escape or by Close.
                if (engine::SceneObject* card = live->_card.Get()) {
                    card->SetActive(true);
                }
                // The keys go on from where they left the menu.
                if (engine::Button* tile = live->_mistakesButton.Get()) {
                    live->GetEngine().Interface().FocusButton(*tile);
                }
            }
        };
    }
    Wire(_stayButton, *this, [](PauseMenu& menu) { menu.Ask(false); });
    Wire(_leaveButton, *this, [](PauseMenu& menu) { menu.Leave(); });
    // Hidden directly, not through Ask, which would also switch the rows and the name tile.
    if (engine::SceneObject* confirm = _confirm.Get()) {
        confirm->SetActive(false);
    }
    // The game was paused as the scene before this one gave way (Escape in that very frame).
    if (GetEngine().GamePaused()) {
        Open();
    }
}

void PauseMenu::OnFrame() {
    const engine::Input& input = GetEngine().GetInput();
    const bool leaveKey = input.KeyPressed(engine::Key::Escape) || input.KeyPressed(engine::Key::Back);
    if (IsOpen()) {
        // The innermost layer is tested first. Were the plain Close first, Escape in the notebook
        // would drop the player straight back into the game.
        if (leaveKey && ShowsMistakes()) {
            // Out of the notebook, back to the menu it was opened from.
            _mistakes->Close();
        } else if (leaveKey && IsAsking()) {
            // Escape answers the question as "stay": back to the menu, not out of it.
            Ask(false);
        } else if (leaveKey) {
            Close();
        }
    } else if (leaveKey || input.FocusLost()) {
        // A slip of the finger on Escape, or a call coming in, must not cost the level.
        Open();
    }
}

void PauseMenu::Open() {
    engine::SceneObject* overlay = _overlay.Get();
    // Without an overlay the game is not paused, as there would be no menu to resume it from.
    if (overlay == nullptr || overlay->ActiveSelf()) {
        return;
    }
    // Read again at each opening, so the switches match the stored settings.
    ShowSwitches();
    // A scene already giving way (a fade under way) would replace the name screen as it came.
    if (engine::Button* name = _nameButton.Get()) {
        name->Object().SetActive(!GetEngine().Fader().Running());
    }
    overlay->SetActive(true);
    // The corner button gives way to the menu, and Close brings it back.
    if (engine::Button* corner = _pauseButton.Get()) {
        corner->Object().SetActive(false);
    }
    GetEngine().SetGamePaused(true);
}

void PauseMenu::Close() {
    engine::SceneObject* overlay = _overlay.Get();
    if (overlay == nullptr || !overlay->ActiveSelf()) {
        return;
    }
    // The question and the notebook are put away while the overlay is still up, so the next
    // opening starts with the card and its rows. Closing the notebook also calls onClosed, which
    // shows the card again.
    Ask(false);
    if (MistakesPage* mistakes = _mistakes.Get()) {
        mistakes->Close();
    }
    overlay->SetActive(false);
    if (engine::Button* corner = _pauseButton.Get()) {
        corner->Object().SetActive(true);
    }
    GetEngine().SetGamePaused(false);
}

bool PauseMenu::IsAsking() const {
    const engine::SceneObject* confirm = _confirm.Get();
    return confirm != nullptr && confirm->ActiveSelf();
}

void PauseMenu::Ask(bool asking) {
    engine::SceneObject* confirm = _confirm.Get();
    // Close calls this even when no question is up, and then the rows stay as they are.
    if (confirm == nullptr || confirm->ActiveSelf() == asking) {
        return;
    }
    confirm->SetActive(asking);
    // The rows and the question take turns in the card: one shows exactly when the other does not.
    for (const auto& row : _rows) {
        if (engine::SceneObject* r = row.Get()) {
            r->SetActive(!asking);
        }
    }
    // The same condition as in Open, so that answering "stay" does not bring the tile back during
    // a fade.
    if (engine::Button* name = _nameButton.Get()) {
        name->Object().SetActive(!asking && !GetEngine().Fader().Running());
    }
}

bool PauseMenu::ShowsMistakes() const {
    const MistakesPage* mistakes = _mistakes.Get();
    return mistakes != nullptr && mistakes->IsOpen();
}

void PauseMenu::OpenMistakes() {
    MistakesPage* mistakes = _mistakes.Get();
    // Without the notebook the card must stay, since nothing would bring it back.
    if (mistakes == nullptr || !IsOpen()) {
        return;
    }
    if (engine::SceneObject* card = _card.Get()) {
        card->SetActive(false);
    }
    mistakes->Open();
}

void PauseMenu::ChangeName() {
    GetEngine().GetLog().Info("Name and flag: to the name screen");
    // The name screen owns Escape too: loaded while paused, it would open with its menu up.
    Close();
    // Comes after Close, which has already lifted the pause.
    GetEngine().LoadScene("Name");
}

void PauseMenu::LeaveOrAsk(Leaving leaving) {
    // Kept for later: when the question is asked, Leave runs only on a following click and must
    // still know which way the player chose.
    _leaving = leaving;
    // Leaves at once when asking is turned off or the scene has no question to show, since Ask
    // would then do nothing and the button would seem dead.
    if (!_askBeforeQuit || !_confirm) {
        Leave();
        return;
    }
    const bool game = leaving == Leaving::Game;
    // One question box serves both ways out, so its text and the button's caption are set before
    // it shows.
    if (engine::TextLabel* question = _question.Get()) {
        LocalisedText::Show(*question, game ? TextKey::LeaveQuestion : TextKey::NameChangeQuestion);
    }
    if (engine::TextLabel* caption = _leaveCaption.Get()) {
        LocalisedText::Show(*caption, game ? TextKey::Leave : TextKey::Change);
    }
    Ask(true);
}

void PauseMenu::Leave() {
    if (_leaving == Leaving::ForNameScreen) {
        ChangeName();
    } else {
        Quit();
    }
}

void PauseMenu::Quit() {
    GetEngine().GetLog().Info("Quit: leaving the game");
    GetEngine().RequestQuit();
}

void PauseMenu::Flip(SoundSwitch which) {
    // The new value is the opposite of the stored one, and the display is then read back from the
    // settings, so the two cannot drift apart.
    SoundSettings::Set(GetEngine(), which, !SoundSettings::IsOn(GetEngine(), which));
    ShowSwitches();
}

void PauseMenu::ShowSwitches() {
    const auto show = [this](SoundSwitch which, engine::TextLabel* state, engine::ImageElement* pill) {
        const bool on = SoundSettings::IsOn(GetEngine(), which);
        if (state != nullptr) {
            // Shown through LocalisedText, so the word follows the language button while the menu
            // is open.
            LocalisedText::Show(*state, on ? TextKey::SwitchOn : TextKey::SwitchOff);
        }
        if (pill != nullptr) {
            pill->colour = on ? _onColour : _offColour;
        }
    };
    // Either widget may be absent from the scene; the one that is there is still updated.
    show(SoundSwitch::Music, _musicState.Get(), _musicPill.Get());
    show(SoundSwitch::Sounds, _soundsState.Get(), _soundsPill.Get());
}

bool PauseMenu::InScene(engine::Scene& scene) {
    return scene.FindComponent<PauseMenu>() != nullptr;
}
