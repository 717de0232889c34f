#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "match/IGameListener.h"

class Character;

// A computer opponent: the contestant on the same object, played by the game. It takes a joke
// identity at creation, thinks over its question with dots in its speech bubble, answers right
// or wrong by its skill against the question's difficulty, and then passes the turn on or falls.
class AI : public engine::Component, public IGameListener {
public:
    // Seconds of thinking before the answer shows.
    float _thinkingTime = 3.0f;
    // The speech bubble's controller ("Open", "Close"); the bubble is its object. Optional.
    engine::WeakRef<engine::Animator> _canvasAnimator;
    // In the bubble: the thinking dots and a text answer; a picture answer.
    engine::WeakRef<engine::TextLabel> _answerText;
    engine::WeakRef<engine::PictureWidget> _answerImage;
    // Seconds the answer stays on show before its outcome.
    float _reactionTime = 3.0f;

    // The opponent's skill, on the 0-100 scale of question difficulty.
    void SetIntelegent(int val) { _intelegent = val; }
    int GetIntelegent() const { return _intelegent; }

    void ChallengerChanged(Character& character) override;
    void QuestionChanged(QuestionPtr currentQuestion) override;

    // Decides this turn's answer, sets the pose and shows the answer in the bubble.
    bool IsAnswerCorrect();

    bool IsMyTurn() const { return _turn; }
    bool IsThinking() const { return _think; }
    bool IsReacting() const { return _reaction; }
    const QuestionPtr& CurrentQuestion() const { return _question; }
    // While reacting: whether the answer on show is right, and its slot (1 to 3).
    bool AnsweredRight() const { return _win; }
    int ShownAnswer() const { return _shown; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void UpdateThinkingText();
    void EndThinking();
    void EndReaction();
    engine::SceneObject* Bubble() const;

    int _intelegent = 0;
    float _timer = 0.0f;
    bool _think = false;
    float _blinkTimer = 0.5f;
    bool _reaction = false;
    bool _win = false;
    bool _turn = false;
    int _shown = 0;
    engine::WeakRef<Character> _characterController;
    QuestionPtr _question;
};
