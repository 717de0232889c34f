#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Colour.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "match/IGameListener.h"
#include "ui/AnswerMark.h"

#include <array>
#include <cstdint>

class Character;

// The question panel: shows every question; on the player's turn it takes one tap, marks it,
// judges it a second later and drives the next turn or the player's fall.
class QuestionViewer : public engine::Component, public IGameListener {
public:
    // The panel's widgets, set in the scene.
    engine::WeakRef<engine::PictureWidget> _question1Image;
    engine::WeakRef<engine::PictureWidget> _question2Image;
    engine::WeakRef<engine::PictureWidget> _plusImage;
    engine::WeakRef<engine::PictureWidget> _answer1Image;
    engine::WeakRef<engine::PictureWidget> _answer2Image;
    engine::WeakRef<engine::PictureWidget> _answer3Image;
    engine::WeakRef<engine::PictureWidget> _answer1BorderImage;
    engine::WeakRef<engine::PictureWidget> _answer2BorderImage;
    engine::WeakRef<engine::PictureWidget> _answer3BorderImage;
    engine::WeakRef<engine::TextLabel> _questionText;
    engine::WeakRef<engine::TextLabel> _answer1Text;
    engine::WeakRef<engine::TextLabel> _answer2Text;
    engine::WeakRef<engine::TextLabel> _answer3Text;
    // One per answer slot, shown only while the player answers.
    engine::WeakRef<engine::SceneObject> _rectangle1Image;
    engine::WeakRef<engine::SceneObject> _rectangle2Image;
    engine::WeakRef<engine::SceneObject> _rectangle3Image;
    // The question on show; in debug mode, the one the scene previews.
    QuestionPtr _questionObject;
    // A static preview of _questionObject: no notifications, no judging.
    bool _debugMode = false;

    static constexpr engine::Colour ChosenColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Colour RightColour{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Colour WrongColour{1.0f, 0.0f, 0.0f, 1.0f};

    void QuestionChanged(QuestionPtr currentQuestion) override;
    void ChallengerChanged(Character& character) override;

    // The answer buttons call it with 1, 2 and 3.
    void OnAnwerClicked(int buttonNo);
    // Every opening and closing of the panel goes through here.
    void OpenViewer(bool open);
    // Judges the tapped answer; scheduled 1.0 s after the tap.
    void CompareResult();

    bool IsPlayerTurn() const { return _isPlayer; }
    bool HasAnswered() const { return _hasAnswered; }
    // The challenger of the turn on show; null before the first turn.
    Character* CurrentCharacter() const { return _currentCharacter.Get(); }
    engine::Colour DefaultButtonColor() const { return _defaultButtonColor; }
    // The mark of answer slot buttonNo (1 to 3; any other reads as resting), tinted as its colour.
    AnswerMark SlotMark(int buttonNo) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    // Opens with the ShowQuestion sound; for scenes that want it (nothing in the game calls it).
    void OpenViewer();
    void CloseViewer();
    void PlayerFall();
    void PlayerLose();
    void RequestNextChallenger();
    void PrepareItems();
    void MarkSlot(int buttonNo, AnswerMark mark);

    engine::Colour _defaultButtonColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::WeakRef<engine::Animator> _animator;
    std::array<AnswerMark, 3> _slotMarks{AnswerMark::Resting, AnswerMark::Resting, AnswerMark::Resting};
    std::int32_t _clickedButton = 0;
    bool _isPlayer = false;
    bool _hasAnswered = false;
    engine::WeakRef<Character> _currentCharacter;
};
