#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "match/IGameListener.h"
#include "match/QuestionManager.h"

#include <memory>
#include <string_view>
#include <vector>

class Character;

// The referee of one level: keeps the challengers in turn order, tells the listeners whose turn
// it is and which question is asked, and decides the win or the loss.
class GameManager : public engine::Component {
public:
    // The game manager of the running level; set at creation, replaced by a later one.
    static engine::WeakRef<GameManager> Instance;
    // Instance, or null after logging that caller skips call for want of a game manager (a
    // listener can outlive the manager it registered with).
    static GameManager* FindOrNull(const engine::Component& caller, std::string_view call);

    // The level whose skills a daily arena's rivals take: a middling player's, so the day's arena
    // is neither the first level's walk-over nor a veteran's wall.
    static constexpr int DailySkillLevel = 20;

    // True once the outcome is decided; never goes back. No question is drawn and the turn does
    // not move while it is set.
    bool GameFinish = false;

    // Set in the scene: every contestant in turn order (at least two); the player is the one
    // without an AI component.
    std::vector<engine::WeakRef<Character>> _challengerList;
    // Set in the scene: end screens, hidden until the level ends.
    engine::WeakRef<engine::SceneObject> _winPage;
    engine::WeakRef<engine::SceneObject> _losePage;

    // Appends unless already registered.
    void RegisterListener(IGameListener& listener);
    void UnregisterListener(IGameListener& listener);
    void DispatchQuestionChanged(const QuestionPtr& question);
    // Tells the listeners, then plays ChallengerChange.
    void DispatchChallengerChanged(Character& character);
    void NextQuestion();
    // Marks the current question complete for good; the turn does not move.
    void AnswerCorrectly();
    void NextChallenger();
    // Removes character from the turn order, nothing else.
    void EliminateChallenger(Character& character);
    void LevelWin();
    void LevelLose();

    // The level's question bank; made at creation.
    QuestionManager& Questions() { return *_questionManager; }
    std::size_t ListenerCount() const { return _listeners.size(); }

protected:
    void OnCreate() override;
    // The level's opening: first challenger, the bank, the opponents' skills, game-started; a
    // daily arena's bank draws from every question and its skills ignore the level counter.
    void OnFirstFrame() override;

private:
    struct Listener {
        IGameListener* listener;
        // Dies with a listener that is a scene component, so a forgotten unregister cannot dangle.
        std::weak_ptr<const char> alive;
        bool tracked;
    };

    void ShowPage(const engine::WeakRef<engine::SceneObject>& page);

    engine::WeakRef<Character> _nextChallenger;
    std::vector<Listener> _listeners;
    std::unique_ptr<QuestionManager> _questionManager;
};
