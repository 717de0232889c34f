#include "play/AutoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/PortableDraws.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "match/QuestionObject.h"
#include "scenes/LevelBuilder.h"
#include "ui/QuestionViewer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace {

// How long the bot waits, in game time, before tapping again an answer whose tap did nothing.
constexpr double RetrySeconds = 0.5;

engine::Button* ButtonAt(engine::SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (auto* button = object->GetComponent<engine::Button>()) {
            return button;
        }
    }
    return nullptr;
}

glm::ivec2 ScreenSize(engine::Engine& engine) {
    return engine.GetInput().WindowSize();
}

// The button a tap at this window point would press, as the interface's own raycast finds it.
engine::Button* ButtonUnder(engine::Engine& engine, glm::vec2 windowPoint) {
    const glm::vec2 screen{windowPoint.x, static_cast<float>(ScreenSize(engine).y) - windowPoint.y};
    const auto hits = engine::RaycastUi(engine.ActiveScene(), screen);
    return hits.empty() ? nullptr : ButtonAt(hits.front().object.Get());
}

} // namespace

std::optional<glm::vec2> ElementCentreInWindow(engine::Engine& engine, engine::SceneObject& element) {
    const auto* rect = element.GetComponent<engine::UiRect>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    const glm::ivec2 screen = ScreenSize(engine);
    engine.Interface().Layout(engine.ActiveScene(), screen);
    const glm::vec2 local = rect->RectMin() + rect->RectSize() * 0.5f;
    const glm::vec4 world = element.LocalToWorld() * glm::vec4(local, 0.0f, 1.0f);
    // Canvas world space is screen space: origin bottom left, y up.
    return glm::vec2(world.x, static_cast<float>(screen.y) - world.y);
}

AutoPlayer::AutoPlayer(Settings settings, std::uint64_t seed) : _settings(settings), _random(seed) {}

void AutoPlayer::Tap(engine::Engine&, engine::PlatformEvents& events, glm::vec2 windowPoint) {
    engine::PlatformEvent move;
    move.type = engine::PlatformEventType::MouseMotion;
    move.x = windowPoint.x;
    move.y = windowPoint.y;
    events.Push(move);
    engine::PlatformEvent down = move;
    down.type = engine::PlatformEventType::MouseDown;
    down.button = 1;
    events.Push(down);
    _releaseAt = windowPoint;
}

bool AutoPlayer::AnswersOnShow(const QuestionViewer& viewer) {
    // The same test the viewer makes before it accepts a tap.
    const engine::PictureWidget* image = viewer._answer1Image.Get();
    const engine::TextLabel* text = viewer._answer1Text.Get();
    return (image != nullptr && image->Object().ActiveInHierarchy()) ||
           (text != nullptr && text->Object().ActiveInHierarchy());
}

int AutoPlayer::ChooseAnswer(int right) {
    if (engine::DrawUnit(_random) < _settings.rightProbability) {
        return right;
    }
    // One of the two wrong answers, evenly.
    const auto pick = static_cast<int>(engine::DrawBelow(_random, 2));
    int wrong = 0;
    for (int k = 1; k <= 3; ++k) {
        if (k != right && wrong++ == pick) {
            return k;
        }
    }
    return right == 1 ? 2 : 1;
}

void AutoPlayer::Step(engine::Engine& engine, engine::PlatformEvents& events) {
    if (_releaseAt) {
        engine::PlatformEvent up;
        up.type = engine::PlatformEventType::MouseUp;
        up.x = _releaseAt->x;
        up.y = _releaseAt->y;
        up.button = 1;
        events.Push(up);
        _releaseAt.reset();
        return;
    }
    // A player in the pause menu leaves the game alone.
    if (engine.Time().paused) {
        return;
    }
    Answer(engine, events);
    if (!_releaseAt && _settings.continueAfterLevel) {
        ContinueAfterLevel(engine, events);
    }
}

void AutoPlayer::Answer(engine::Engine& engine, engine::PlatformEvents& events) {
    const auto viewers = engine.ActiveScene().FindComponents<QuestionViewer>();
    if (viewers.empty()) {
        return;
    }
    QuestionViewer& viewer = *viewers.front();
    const QuestionPtr& question = viewer._questionObject;
    const double now = engine.Time().time;
    // A tap that took no effect (the game paused between its press and its release) is tried
    // again once the game has run on a little.
    if (question != nullptr && question == _answeredQuestion && !viewer.HasAnswered() &&
        now - _tappedAt >= RetrySeconds) {
        _answeredQuestion.reset();
    }
    if (question == nullptr || !viewer.IsPlayerTurn() || viewer.HasAnswered() ||
        question == _answeredQuestion || !AnswersOnShow(viewer)) {
        // Between the player's turn being announced and its question arriving, the panel still
        // holds the last question, with its answers switched off: wait for the new one.
        return;
    }
    if (question != _seenQuestion) {
        _seenQuestion = question;
        _questionSeenAt = now;
    }
    if (now - _questionSeenAt < _settings.answerDelaySeconds) {
        return;
    }
    // One draw per question, however many frames the tap has to wait for its button.
    if (_choiceQuestion != question) {
        _choiceQuestion = question;
        _choice = ChooseAnswer(question->RightAnswerNo);
    }
    const int choice = _choice;
    const engine::WeakRef<engine::PictureWidget>* frames[] = {
        &viewer._answer1BorderImage, &viewer._answer2BorderImage, &viewer._answer3BorderImage};
    const engine::WeakRef<engine::TextLabel>* texts[] = {&viewer._answer1Text, &viewer._answer2Text,
                                                         &viewer._answer3Text};
    std::vector<engine::SceneObject*> candidates;
    if (auto* frame = frames[choice - 1]->Get()) {
        candidates.push_back(&frame->Object());
    }
    if (auto* text = texts[choice - 1]->Get()) {
        candidates.push_back(&text->Object());
    }
    for (engine::SceneObject* candidate : candidates) {
        const auto point = ElementCentreInWindow(engine, *candidate);
        if (point && ButtonUnder(engine, *point) != nullptr) {
            _answeredQuestion = question;
            _tappedAt = now;
            Tap(engine, events, *point);
            return;
        }
    }
    // The panel may still be sliding in; try again next frame, and say so once.
    if (_reportedQuestion != question) {
        _reportedQuestion = question;
        engine.GetLog().Warning("Autoplay: no button under answer " + std::to_string(choice) + " yet");
    }
}

void AutoPlayer::ContinueAfterLevel(engine::Engine& engine, engine::PlatformEvents& events) {
    engine::Scene& scene = engine.ActiveScene();
    engine::SceneObject* button = nullptr;
    for (const char* name : {NextButtonName, RetryButtonName}) {
        engine::SceneObject* found = scene.FindOrNull(name);
        if (found != nullptr && found->ActiveInHierarchy()) {
            button = found;
        }
    }
    if (button == nullptr) {
        return;
    }
    const double now = engine.Time().time;
    if (_endButton.Get() != button) {
        _endButton = *button;
        _endButtonSeenAt = now;
        _endButtonTapped = false;
    }
    if (_endButtonTapped || now - _endButtonSeenAt < _settings.endScreenDelaySeconds) {
        return;
    }
    if (const auto point = ElementCentreInWindow(engine, *button);
        point && ButtonUnder(engine, *point) != nullptr) {
        _endButtonTapped = true;
        Tap(engine, events, *point);
    }
}
