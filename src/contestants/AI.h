#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "match/IGameListener.h"

class Character;

// A computer opponent: the contestant on the same object, played by the game.
class AI : public engine::Component, public IGameListener {
public:
    // Seconds of thinking before the answer shows, and of showing it before the outcome.
    float _thinkingTime = 3.0f;
    float _reactionTime = 3.0f;

    // The opponent's skill, on the 0-100 scale of question difficulty.
    void SetIntelegent(int val) { _intelegent = val; }
    int GetIntelegent() const { return _intelegent; }

    void ChallengerChanged(Character& character) override;
    void QuestionChanged(QuestionPtr currentQuestion) override;

    bool IsMyTurn() const { return _turn; }
    const QuestionPtr& CurrentQuestion() const { return _question; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    int _intelegent = 0;
    bool _turn = false;
    engine::WeakRef<Character> _characterController;
    QuestionPtr _question;
};
