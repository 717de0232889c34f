#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "sound/SoundSettings.h"

#include <vector>

namespace engine {
class Button;
class ImageElement;
class Scene;
class SceneObject;
class TextLabel;
} // namespace engine

class MistakesPage;

// The pause menu. Escape, the back key, the corner pause button or the window losing focus opens
// its overlay over the frozen game; Escape, the back key or "Resume" closes it; "Music" and
// "Sounds" flip the sound switches, "Quit" leaves the game (asking first when set to), "Language"
// steps through the interface's languages, its texts changing at once, "Mistakes" opens the notebook
// of mistakes over its card (Escape or "Back" returns to the card), "Name and flag" goes to the name
// screen. It pauses the whole
// game while open (Engine::SetGamePaused), so its object and the overlay run while paused.
class PauseMenu : public engine::Component {
public:
    // Set in the scene. The overlay is inactive while the menu is closed.
    engine::WeakRef<engine::SceneObject> _overlay;
    // The corner button that opens the menu; optional (the start and name screens have none).
    engine::WeakRef<engine::Button> _pauseButton;
    engine::WeakRef<engine::Button> _resumeButton;
    engine::WeakRef<engine::Button> _musicButton;
    engine::WeakRef<engine::Button> _soundsButton;
    engine::WeakRef<engine::Button> _quitButton;
    // Optional: the notebook of mistakes with the card it shows in place of, and the way to the
    // name screen (left out on the name screen itself).
    engine::WeakRef<engine::Button> _mistakesButton;
    engine::WeakRef<MistakesPage> _mistakes;
    engine::WeakRef<engine::SceneObject> _card;
    engine::WeakRef<engine::Button> _nameButton;
    // Steps the interface to the next language; its pill names the language in force.
    engine::WeakRef<engine::Button> _languageButton;
    engine::WeakRef<engine::TextLabel> _languageState;
    // Each switch's state, as a word ("On", "Off") and as the colour of its pill.
    engine::WeakRef<engine::TextLabel> _musicState;
    engine::WeakRef<engine::TextLabel> _soundsState;
    engine::WeakRef<engine::ImageElement> _musicPill;
    engine::WeakRef<engine::ImageElement> _soundsPill;
    // The menu's rows, hidden while Quit asks; the question with its two answers, optional.
    std::vector<engine::WeakRef<engine::SceneObject>> _rows;
    engine::WeakRef<engine::SceneObject> _confirm;
    engine::WeakRef<engine::Button> _stayButton;
    engine::WeakRef<engine::Button> _leaveButton;
    // Quit asks "Leave the game?" first (in a level, where leaving loses it), and so does "Name and
    // flag"; the question's text and the caption of its "Leave" say which (optional).
    bool _askBeforeQuit = false;
    engine::WeakRef<engine::TextLabel> _question;
    engine::WeakRef<engine::TextLabel> _leaveCaption;
    engine::Colour _onColour{0.36f, 0.84f, 0.58f, 1.0f};
    engine::Colour _offColour{0.62f, 0.62f, 0.68f, 1.0f};

    bool IsOpen() const;
    // Quit (or "Name and flag") has asked and waits for "Keep playing" or "Leave".
    bool IsAsking() const;
    // Shows the overlay and pauses the game; nothing if it is open already.
    void Open();
    // Hides the overlay (and the notebook) and resumes the game; nothing if it is closed.
    void Close();
    // The notebook of mistakes shows over the menu, its card hidden.
    bool ShowsMistakes() const;
    // The labels as the sound switches stand now.
    void ShowSwitches();

    // Whether the scene has a pause menu, which then answers Escape and the back key itself.
    static bool InScene(engine::Scene& scene);

protected:
    // Takes the scene's leave keys, wires the buttons and marks its object and the overlay as
    // running while paused.
    void OnCreate() override;
    void OnFrame() override;

private:
    void Flip(SoundSwitch which);
    void Quit();
    void OpenMistakes();
    // Resumes and goes straight to the name screen, which opens filled in.
    void ChangeName();
    // What "Leave" does once the question is answered.
    enum class Leaving { Game, ForNameScreen };
    // Shows the question in place of the rows, or the rows again.
    void Ask(bool asking);
    // Asks before leaving where set to, else leaves at once.
    void LeaveOrAsk(Leaving leaving);
    void Leave();

    Leaving _leaving = Leaving::Game;
};
