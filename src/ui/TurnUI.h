#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/TextLabel.h"
#include "match/IGameListener.h"

#include <string_view>

// The banner at the start of every turn: "<name>'s" (in the player's language), played by three
// "start" animations.
class TurnUI : public engine::Component, public IGameListener {
public:
    // Set in the scene; any may be missing.
    engine::WeakRef<engine::TextLabel> _text;
    engine::WeakRef<engine::Animator> _text1Animator;
    engine::WeakRef<engine::Animator> _text2Animator;
    engine::WeakRef<engine::Animator> _backgroundAnimator;

    // Plays the banner once.
    void StartAnimation();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void ChallengerChanged(Character& character) override;
    void QuestionChanged(QuestionPtr currentQuestion) override;
};
