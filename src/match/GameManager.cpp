/*
 * Runs the turns of one level, from the opening challenger to the end screen. OnCreate publishes
 * Instance and makes the question bank; OnFirstFrame then announces the first challenger,
 * initialises the bank and gives the opponents their skills. After that callers drive it:
 * NextChallenger passes the turn and NextQuestion draws for it, both reaching the registered
 * listeners through the Dispatch methods. GameFinish is the shared latch that stops both once the
 * outcome is set.
 */
#include "match/GameManager.h"

#include "contestants/AI.h"
#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "match/LevelManager.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <charconv>

engine::WeakRef<GameManager> GameManager::Instance;

GameManager* GameManager::FindOrNull(const engine::Component& caller, std::string_view call) {
    GameManager* manager = Instance.Get();
    if (manager == nullptr) {
        caller.GetEngine().GetLog().Error(std::string(caller.Object().Name()) + ": no game manager; " +
                                          std::string(call) + " is skipped");
    }
    return manager;
}

namespace {

bool IsPlayer(const Character& character) {
    return character.Object().GetComponent<AI>() == nullptr;
}

// Reads the digits that open the asset's name, so "17" gives 17. A name that does not start with a
// number leaves 0, which the trace then shows.
int AssetNumber(const QuestionObject& question) {
    int number = 0;
    const std::string& name = question.AssetName;
    std::from_chars(name.data(), name.data() + name.size(), number);
    return number;
}

} // namespace

void GameManager::OnCreate() {
    GameFinish = false;
    Instance = this;
    _questionManager = std::make_unique<QuestionManager>(GetEngine());
}

void GameManager::OnFirstFrame() {
    auto& log = GetEngine().GetLog();
    // Leaving here also skips the bank's Init, the skills and the game-started report, so nothing
    // of the level's opening has happened.
    if (_challengerList.size() < 2 || !_challengerList[0] || !_challengerList[1]) {
        log.Error("GameManager: a level needs at least two challengers; the level cannot start");
        return;
    }
    // Entry 0 opens the level and entry 1 is lined up behind it, so the first NextChallenger call
    // moves to entry 1 and does not repeat the opener.
    DispatchChallengerChanged(*_challengerList[0]);
    _nextChallenger = _challengerList[1];
    _questionManager->Init();

    int level = 0;
    if (LevelManager* levelManager = LevelManager::Instance.Get()) {
        level = levelManager->GetCurrentLevel();
    } else {
        log.Error("GameManager: no LevelManager in the scene; opponents get the skills of level 0");
    }
    // Each opponent takes one random number, in turn order, and the player takes none. Reordering
    // the list therefore gives different skills from the same seed.
    for (const auto& entry : _challengerList) {
        Character* character = entry.Get();
        AI* ai = character != nullptr ? character->Object().GetComponent<AI>() : nullptr;
        if (ai == nullptr) {
            continue;
        }
        // Range excludes its upper bound: 10 to 49 inclusive.
        const int skill = std::min(90, GetEngine().GetRandom().Range(10, 50) + level / 2);
        // At level 21 the halved level adds 10, so skills run from 20 to 59. From level 84 the
        // highest draw (49 + 42) meets the cap of 90, and from level 160 every opponent has
        // exactly 90.
        ai->SetIntelegent(skill);
        GetEngine().GetTrace().Write("skill", {{"name", character->CharacterName}, {"value", skill}});
    }
    GetEngine().GetAnalytics().GameStarted(std::to_string(level));
}

void GameManager::RegisterListener(IGameListener& listener) {
    for (const auto& entry : _listeners) {
        if (entry.listener == &listener) {
            return;
        }
    }
    // A tracked listener's token expires with it, which lets the dispatch loops pass it over. Any
    // other listener has no such token and is called unconditionally, so it must unregister before
    // it is destroyed.
    auto* tracked = dynamic_cast<engine::Tracked*>(&listener);
    _listeners.push_back(
        {&listener, tracked != nullptr ? tracked->Token() : std::weak_ptr<const char>(), tracked != nullptr});
}

void GameManager::UnregisterListener(IGameListener& listener) {
    std::erase_if(_listeners, [&listener](const Listener& entry) { return entry.listener == &listener; });
}

// The question is dereferenced for the trace before any listener hears of it, so it must not be
// null; NextQuestion checks that first.
void GameManager::DispatchQuestionChanged(const QuestionPtr& question) {
    GetEngine().GetTrace().Write("question_changed", {{"question", AssetNumber(*question)},
                                                      {"category", QuestionCategoryName(question->Category)},
                                                      {"level", static_cast<int>(question->Level)},
                                                      {"right", question->RightAnswerNo}});
    // By index: the list must not change during the walk, but if it grows nothing is invalidated.
    for (std::size_t i = 0; i < _listeners.size(); ++i) {
        // Expired entries are skipped but not erased, so they still count in ListenerCount until
        // someone unregisters them.
        if (!_listeners[i].tracked || !_listeners[i].alive.expired()) {
            _listeners[i].listener->QuestionChanged(question);
        }
    }
}

void GameManager::DispatchChallengerChanged(Character& character) {
    GetEngine().GetTrace().Write("challenger_changed",
                                 {{"name", character.CharacterName}, {"is_player", IsPlayer(character)}});
    for (std::size_t i = 0; i < _listeners.size(); ++i) {
        if (!_listeners[i].tracked || !_listeners[i].alive.expired()) {
            _listeners[i].listener->ChallengerChanged(character);
        }
    }
    SoundManager::PlaySound(GetScene(), SoundType::ChallengerChange);
}

void GameManager::NextQuestion() {
    if (GameFinish) {
        return;
    }
    QuestionPtr question = _questionManager->GetNewQuestion();
    if (question == nullptr) {
        // Only when not one question asset loads; the listeners are never handed an empty question.
        GetEngine().GetLog().Error("GameManager: no question could be loaded; the turn waits");
        // The reasons are in the log; the player, who cannot go on, is told the game is broken.
        GetEngine().Notices().Post(
            "The game's question files are missing or damaged, so this level cannot go on. "
            "Reinstalling the game should mend it.",
            GetEngine().Time().runTime, true, "QuestionsBroken");
        return;
    }
    DispatchQuestionChanged(question);
}

void GameManager::AnswerCorrectly() {
    _questionManager->SetQuestionState(QuestionManager::QuestionState::Complate);
}

void GameManager::NextChallenger() {
    if (GameFinish) {
        return;
    }
    // The player is the last one standing. Setting GameFinish now, ahead of the LevelWin call,
    // makes later NextChallenger calls return at the top, so the win is not queued twice. This
    // call still goes on to announce the player's turn.
    if (_challengerList.size() == 1 && _challengerList[0] && IsPlayer(*_challengerList[0])) {
        GameFinish = true;
        INVOKE(LevelWin, 1.0f);
    }
    if (!_nextChallenger && !_challengerList.empty()) {
        // Only a destroyed contestant reads empty; the order restarts at the top.
        _nextChallenger = _challengerList[0];
    }
    Character* next = _nextChallenger.Get();
    if (next == nullptr) {
        return;
    }
    // The listeners are told before the list is searched, so if one of them eliminates a
    // contestant, the search below works on the shortened list.
    DispatchChallengerChanged(*next);
    const auto it = std::find(_challengerList.begin(), _challengerList.end(), _nextChallenger);
    // A challenger no longer in the list restarts the order at entry 0, as the last one wraps to it.
    const bool restart = it == _challengerList.end() || it + 1 == _challengerList.end();
    // With A, B and C in the list, announcing B lines up C, and announcing C wraps round to A. A
    // lone contestant is lined up behind itself.
    _nextChallenger = restart
                          ? (_challengerList.empty() ? engine::WeakRef<Character>() : _challengerList.front())
                          : *(it + 1);
}

// A character not in the list returns before the trace, so it leaves no "eliminated" entry. The
// shorter list is what NextChallenger measures to detect the win.
void GameManager::EliminateChallenger(Character& character) {
    auto it = std::find(_challengerList.begin(), _challengerList.end(), &character);
    if (it == _challengerList.end()) {
        return;
    }
    _challengerList.erase(it);
    GetEngine().GetTrace().Write("eliminated", {{"name", character.CharacterName}});
}

// A missing page is only logged, so the caller still writes its trace and analytics and the level
// still counts as ended.
void GameManager::ShowPage(const engine::WeakRef<engine::SceneObject>& page) {
    if (engine::SceneObject* object = page.Get()) {
        object->SetActive(true);
    } else {
        GetEngine().GetLog().Error("GameManager: the level has no end screen to show");
    }
}

// GameFinish is already set when NextChallenger brought the win about; setting it again covers a
// direct call.
void GameManager::LevelWin() {
    GameFinish = true;
    ShowPage(_winPage);
    GetEngine().GetTrace().Write("level_win");
    GetEngine().GetAnalytics().GameFinished(true, 1.0f);
}

void GameManager::LevelLose() {
    GameFinish = true;
    ShowPage(_losePage);
    GetEngine().GetTrace().Write("level_lose");
    GetEngine().GetAnalytics().GameFinished(false, 1.0f);
}
