/*
 * Works out afresh on every call what the answer area shows, from the viewer's current character,
 * that character's AI state and whether the watched slot is active. Follow picks one of four
 * states, has ShowAnswer fill the labels and pictures when there is an answer, and only then
 * switches the parts on or off. A miss is copied into members while the AI is still reacting,
 * because it must stay on show after the reaction ends.
 */
#include "scenes/OpponentHint.h"

#include "contestants/AI.h"
#include "contestants/Character.h"
#include "engine/ui/UiRect.h"
#include "sound/InterfaceSound.h"
#include "ui/LocalisedText.h"
#include "ui/QuestionViewer.h"

namespace {

// Touches the object only when its state differs, so calling this every frame causes no repeated
// switching; an empty reference is ignored.
void SetActive(const engine::WeakRef<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get(); o != nullptr && o->ActiveSelf() != active) {
        o->SetActive(active);
    }
}

} // namespace

void OpponentHint::Follow() {
    const QuestionViewer* viewer = _viewer.Get();
    Character* challenger = viewer != nullptr ? viewer->CurrentCharacter() : nullptr;
    const AI* ai = challenger != nullptr ? challenger->Object().GetComponent<AI>() : nullptr;
    // A player's character has no AI component, so it ends in Nothing, as does a missing viewer or
    // slot.
    const bool opponentsTurn = ai != nullptr && _watched && !_watched->ActiveSelf();
    Show show = Show::Nothing;
    if (opponentsTurn && ai->IsThinking()) {
        show = Show::Watch;
    } else if (opponentsTurn && ai->IsReacting() && ai->CurrentQuestion() != nullptr) {
        show = Show::Answer;
        if (!_answerShown) {
            // The answer has just popped into the bubble: a soft cue draws the eye to it.
            _answerShown = true;
            PlayInterfaceSound(GetScene(), InterfaceSound::BubbleAnswer);
        }
        ShowAnswer(*challenger, *ai->CurrentQuestion(), ai->ShownAnswer(), ai->AnsweredRight());
        if (!ai->AnsweredRight()) {
            // Kept for the Missed branch, which needs the same challenger and the same question
            // object still in the viewer.
            _missedBy = *challenger;
            _missedQuestion = ai->CurrentQuestion();
            _missedAnswer = ai->ShownAnswer();
        }
    } else if (opponentsTurn && _missedBy.Get() == challenger && _missedQuestion != nullptr &&
               viewer->_questionObject == _missedQuestion) {
        // Fallen: the miss and the right answer stay until the panel closes for the next turn.
        show = Show::Missed;
        ShowAnswer(*challenger, *_missedQuestion, _missedAnswer, false);
    }
    // A new round of thinking, or an empty area, forgets the miss, so it cannot reappear on a
    // later question.
    if (show == Show::Nothing || show == Show::Watch) {
        _missedBy.Reset();
        _missedQuestion.reset();
    }
    // Rearms the cue: it plays once per answer, though the Answer branch runs every frame.
    if (show != Show::Answer) {
        _answerShown = false;
    }
    SetActive(_shown, show != Show::Nothing);
    SetActive(_watchLine, show == Show::Watch);
    SetActive(_answer, show == Show::Answer || show == Show::Missed);
}

void OpponentHint::ShowAnswer(const Character& opponent, const QuestionObject& question, int shown,
                              bool right) {
    const auto* math = dynamic_cast<const MathQuestion*>(&question);
    const auto* picture = dynamic_cast<const ImageQuestion*>(&question);
    // Answers are numbered from 1. With shown 0 or 4 the text is emptied and the picture disabled.
    const bool inRange = shown >= 1 && shown <= 3;
    const int rightNo = question.RightAnswerNo;
    const bool rightInRange = rightNo >= 1 && rightNo <= 3;
    if (engine::TextLabel* caption = _caption.Get()) {
        LocalisedText::Show(*caption, [name = opponent.CharacterName](const TextCatalogue& texts) {
            return texts.Format(TextKey::HintAnswered, {{"name", name}});
        });
    }
    if (engine::TextLabel* text = _answerText.Get()) {
        text->SetEnabled(math != nullptr);
        text->SetText(math != nullptr && inRange ? math->AnswerStr(shown) : "");
    }
    if (engine::PictureWidget* image = _answerPicture.Get()) {
        image->SetEnabled(picture != nullptr && inRange);
        if (picture != nullptr && inRange) {
            image->SetPicture(picture->AnswerImage(shown));
        }
    }
    // With shown 2, RightAnswerNo 3 and right false, the answer parts take answer 2 and this block
    // takes answer 3.
    SetActive(_right, !right && rightInRange);
    if (right || !rightInRange) {
        return;
    }
    if (engine::TextLabel* text = _rightText.Get()) {
        // Beside the picture, or centred on its own.
        LocalisedText::Show(*text, [answer = math != nullptr ? std::optional(math->AnswerStr(rightNo))
                                                             : std::nullopt](const TextCatalogue& texts) {
            return answer ? texts.Format(TextKey::HintItWas, {{"answer", *answer}})
                          : std::string(texts.Get(TextKey::HintItWasPicture));
        });
        if (engine::UiRect* rect = text->Object().GetComponent<engine::UiRect>()) {
            rect->SetAnchoredPosition({picture != nullptr ? -50.0f : 0.0f, 0.0f});
        }
    }
    if (engine::PictureWidget* image = _rightPicture.Get()) {
        image->SetEnabled(picture != nullptr);
        if (picture != nullptr) {
            image->SetPicture(picture->AnswerImage(rightNo));
        }
    }
}
