/*
 * The panel is driven from two sides: the game manager's notifications set the turn and the
 * question, and the player's tap starts a chain of delayed calls. ChallengerChanged has to come
 * before QuestionChanged, because PrepareItems reads _isPlayer to decide whether answers show.
 * After a tap, _clickedButton carries the choice across the delay to CompareResult, which either
 * asks for the next challenger or lets the player fall and lose. In debug mode the widgets are
 * filled once and the rest stays idle.
 */
#include "ui/QuestionViewer.h"

#include "arena/BasePlatform.h"
#include "contestants/AI.h"
#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "match/GameManager.h"
#include "match/MistakeNotebook.h"
#include "sound/SoundManager.h"

namespace {

// An unset widget is passed over, so a scene may leave some out.
template <class Widget> void Switch(const engine::WeakRef<Widget>& widget, bool on) {
    if (Widget* w = widget.Get()) {
        w->SetEnabled(on);
    }
}

// A missing widget reads as off, which lets OnAnwerClicked treat it like a hidden answer.
template <class Widget> bool IsOn(const engine::WeakRef<Widget>& widget) {
    const Widget* w = widget.Get();
    return w != nullptr && w->Enabled();
}

} // namespace

void QuestionViewer::OnCreate() {
    if (_debugMode) {
        PrepareItems();
        return;
    }
    // Read before any slot is marked, while the frame still has its scene tint. The first frame's
    // tint serves as the resting colour of all three.
    _defaultButtonColor = _answer1BorderImage->Tint();
    _animator = Object().GetComponent<engine::Animator>();
    OpenViewer(false);
    if (GameManager* manager = GameManager::FindOrNull(*this, "RegisterListener")) {
        manager->RegisterListener(*this);
    }
}

void QuestionViewer::OnDestroyed() {
    if (_debugMode) {
        return;
    }
    // Takes the instance as it stands, since the manager may be gone before this component when a
    // scene is torn down.
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->UnregisterListener(*this);
    }
}

void QuestionViewer::ChallengerChanged(Character& character) {
    if (_debugMode) {
        return;
    }
    OpenViewer(false);
    // An opponent is told from the player by the AI component on its object alone.
    const bool opponent = character.Object().GetComponent<AI>() != nullptr;
    // The player's happy pose after a right answer lasts until an opponent takes the turn.
    if (_isPlayer && opponent) {
        if (Character* player = _currentCharacter.Get()) {
            player->ResetAnimations();
        }
    }
    // These two are overwritten last: the check above needs them to describe the turn that is
    // ending.
    _currentCharacter = character;
    _isPlayer = !opponent;
}

void QuestionViewer::QuestionChanged(QuestionPtr currentQuestion) {
    if (_debugMode) {
        return;
    }
    // Lets the next tap through again; nothing else clears this flag.
    _hasAnswered = false;
    for (int slot = 1; slot <= 3; ++slot) {
        MarkSlot(slot, AnswerMark::Resting);
    }
    OpenViewer(true);
    _questionObject = std::move(currentQuestion);
    PrepareItems();
}

// Fills and switches the widgets for _questionObject, which must be set first. With no question
// both groups go off.
void QuestionViewer::PrepareItems() {
    const QuestionObject* question = _questionObject.get();
    const bool image = question != nullptr && question->Category == QuestionCategories::Image;
    const bool math = question != nullptr && question->Category == QuestionCategories::Math;
    for (const auto* widget :
         {&_question1Image, &_question2Image, &_plusImage, &_answer1Image, &_answer2Image, &_answer3Image}) {
        Switch(*widget, image);
    }
    for (const auto* widget : {&_questionText, &_answer1Text, &_answer2Text, &_answer3Text}) {
        Switch(*widget, math);
    }
    // Pictures or texts are set only when the category and the object's real class agree, as the
    // members read here belong to the derived classes.
    if (const auto* picture = dynamic_cast<const ImageQuestion*>(question); image && picture != nullptr) {
        _question1Image->SetPicture(picture->Question1Image);
        _question2Image->SetPicture(picture->Question2Image);
        _answer1Image->SetPicture(picture->AnswerImage1);
        _answer2Image->SetPicture(picture->AnswerImage2);
        _answer3Image->SetPicture(picture->AnswerImage3);
    } else if (const auto* text = dynamic_cast<const MathQuestion*>(question); math && text != nullptr) {
        _questionText->SetText(text->QuestionStr);
        _answer1Text->SetText(text->Answer1Str);
        _answer2Text->SetText(text->Answer2Str);
        _answer3Text->SetText(text->Answer3Str);
    }
    // The preview stops here because _isPlayer stays false in debug mode, and the steps below
    // would hide its answers.
    if (_debugMode) {
        return;
    }
    // Has to follow the switches above, which have just turned the answers on. OnAnwerClicked
    // relies on the result: with the answers off it ignores taps.
    if (!_isPlayer) {
        // The opponent answers in its own bubble: the question alone stays on show.
        for (const auto* widget : {&_answer1Text, &_answer2Text, &_answer3Text}) {
            Switch(*widget, false);
        }
        for (const auto* widget : {&_answer1Image, &_answer2Image, &_answer3Image}) {
            Switch(*widget, false);
        }
    }
    for (const auto* rectangle : {&_rectangle1Image, &_rectangle2Image, &_rectangle3Image}) {
        if (engine::SceneObject* object = rectangle->Get()) {
            object->SetActive(_isPlayer);
        }
    }
}

void QuestionViewer::OnAnwerClicked(int buttonNo) {
    // No answers on show means an opponent's turn, even if a button can still be reached.
    if (_hasAnswered || (!IsOn(_answer1Image) && !IsOn(_answer1Text))) {
        return;
    }
    SoundManager::PlaySound(GetScene(), SoundType::QuestionAnswered);
    // Set at once, so a second tap during the delay cannot change _clickedButton before it is
    // judged.
    _hasAnswered = true;
    _clickedButton = buttonNo;
    MarkSlot(buttonNo, AnswerMark::Chosen);
    OpenViewer(true);
    GetEngine().GetTrace().Write("player_answer", {{"button", buttonNo}});
    INVOKE(CompareResult, 1.0f);
}

// If the turn has passed to an opponent during the delay, the tap is dropped unjudged.
void QuestionViewer::CompareResult() {
    if (!_isPlayer) {
        return;
    }
    OpenViewer(true);
    Character& player = *_currentCharacter;
    // Without a question the answer counts as wrong. With RightAnswerNo 2, a tap on 3 is wrong and
    // a tap on 2 is right.
    const bool right = _questionObject != nullptr && _questionObject->RightAnswerNo == _clickedButton;
    GetEngine().GetTrace().Write(
        "answer_judged", {{"name", player.CharacterName}, {"right", right}, {"shown", _clickedButton}});
    if (_questionObject != nullptr) {
        MistakeNotebook::NoteAnswer(GetEngine().Preferences(), *_questionObject, _clickedButton, right);
    }
    if (right) {
        SoundManager::PlaySound(GetScene(), SoundType::SuccessfulAnswer);
        if (GameManager* manager = GameManager::FindOrNull(*this, "AnswerCorrectly")) {
            manager->AnswerCorrectly();
        }
        MarkSlot(_clickedButton, AnswerMark::Right);
        player.PlayHappyAnim(true);
        // The turn passes on 2.0 s after the tap: 1.0 s until judging and 1.0 s of the happy pose.
        INVOKE(RequestNextChallenger, 1.0f);
    } else {
        SoundManager::PlaySound(GetScene(), SoundType::FailAnswer);
        // Only the tapped slot: a wrong answer never reveals the right one.
        MarkSlot(_clickedButton, AnswerMark::Wrong);
        // The same delay as PlayerFall below, so the panel closes as the fall begins. PlayerFall
        // adds 1.5 s more, which puts the loss 3.5 s after the tap.
        INVOKE(CloseViewer, 1.0f);
        player.PlaySadAnim(true);
        INVOKE(PlayerFall, 1.0f);
    }
}

// No open state is kept: each call sets the trigger again, even if the panel already stands that
// way. Without an animator, as in debug mode, nothing happens.
void QuestionViewer::OpenViewer(bool open) {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(open ? "Open" : "Close");
    }
}

void QuestionViewer::OpenViewer() {
    SoundManager::PlaySound(GetScene(), SoundType::ShowQuestion);
    OpenViewer(true);
}

void QuestionViewer::CloseViewer() {
    OpenViewer(false);
}

void QuestionViewer::PlayerFall() {
    SoundManager::PlaySound(GetScene(), SoundType::Scream);
    Character& player = *_currentCharacter;
    player.PlayFallingAnim(true);
    // A character without a platform still falls, and the loss is scheduled either way.
    if (BasePlatform* platform = player.CharacterPlatform.Get()) {
        platform->ActivatePlatform();
    }
    INVOKE(PlayerLose, 1.5f);
}

void QuestionViewer::PlayerLose() {
    if (GameManager* manager = GameManager::FindOrNull(*this, "LevelLose")) {
        manager->LevelLose();
    }
}

void QuestionViewer::RequestNextChallenger() {
    if (GameManager* manager = GameManager::FindOrNull(*this, "NextChallenger")) {
        manager->NextChallenger();
    }
}

// Slots count from 1 and the array from 0, so button 3 reads index 2.
AnswerMark QuestionViewer::SlotMark(int buttonNo) const {
    if (buttonNo < 1 || buttonNo > 3) {
        return AnswerMark::Resting;
    }
    return _slotMarks[static_cast<std::size_t>(buttonNo - 1)];
}

void QuestionViewer::MarkSlot(int buttonNo, AnswerMark mark) {
    const engine::WeakRef<engine::PictureWidget>* frames[] = {&_answer1BorderImage, &_answer2BorderImage,
                                                              &_answer3BorderImage};
    if (buttonNo < 1 || buttonNo > 3) {
        return;
    }
    // Stored before the frame is looked up, so SlotMark answers correctly even where a slot has no
    // frame widget.
    _slotMarks[static_cast<std::size_t>(buttonNo - 1)] = mark;
    engine::Colour colour = _defaultButtonColor;
    // Resting keeps the default colour chosen above, which is how QuestionChanged wipes the last
    // question's marks.
    switch (mark) {
    case AnswerMark::Resting:
        break;
    case AnswerMark::Chosen:
        colour = ChosenColour;
        break;
    case AnswerMark::Right:
        colour = RightColour;
        break;
    case AnswerMark::Wrong:
        colour = WrongColour;
        break;
    }
    if (engine::PictureWidget* frame = frames[buttonNo - 1]->Get()) {
        frame->SetTint(colour);
    }
}
