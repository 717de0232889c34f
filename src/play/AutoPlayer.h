#pragma once

#include "engine/core/WeakRef.h"
#include "engine/input/InputSource.h"
#include "match/IGameListener.h"

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <random>

class QuestionViewer;

namespace engine {
class Engine;
class PlatformEvents;
class SceneObject;
} // namespace engine

// A bot in the player's seat. It reads the screen as a player would - the question panel's
// answers, the end screens' buttons - and taps them by queueing mouse presses in the window's
// events, so the real input, interface and panel paths run. Right with a set probability.
// An input source of the engine (Engine::AddInputSource).
class AutoPlayer final : public engine::InputSource {
public:
    struct Settings {
        double rightProbability = 1.0;
        // Tap the end screen's button ("Next" or "Retry") to go on playing.
        bool continueAfterLevel = true;
        // A player's pause before tapping.
        double answerDelaySeconds = 0.8;
        double endScreenDelaySeconds = 1.5;
    };

    AutoPlayer(Settings settings, std::uint64_t seed);

    // Called each frame after the window's events are in and before the input step reads them.
    void Step(engine::Engine& engine, engine::PlatformEvents& events) override;

private:
    void Tap(engine::Engine& engine, engine::PlatformEvents& events, glm::vec2 windowPoint);
    void Answer(engine::Engine& engine, engine::PlatformEvents& events);
    void ContinueAfterLevel(engine::Engine& engine, engine::PlatformEvents& events);
    int ChooseAnswer(int right);
    static bool AnswersOnShow(const QuestionViewer& viewer);

    Settings _settings;
    std::mt19937_64 _random;
    // A press waiting for its release on the next frame.
    std::optional<glm::vec2> _releaseAt;
    // Held, not just compared by address: a later question could reuse a freed one's.
    QuestionPtr _answeredQuestion;
    double _tappedAt = 0.0;
    QuestionPtr _choiceQuestion; // the question _choice was drawn for
    int _choice = 0;
    QuestionPtr _reportedQuestion;
    QuestionPtr _seenQuestion;
    double _questionSeenAt = 0.0;
    engine::WeakRef<engine::SceneObject> _endButton;
    double _endButtonSeenAt = 0.0;
    bool _endButtonTapped = false;
};

// Where a tap lands on an interface element: the centre of its laid-out rect in window points
// (origin top left, y down), or nothing if it has no rect.
std::optional<glm::vec2> ElementCentreInWindow(engine::Engine& engine, engine::SceneObject& element);
