#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "match/QuestionObject.h"

class Character;
class QuestionViewer;

// Fills the panel's answer area on an opponent's turn, while the answer slots are switched off:
// "watch the thought bubble" while the opponent thinks; then its answer, large (a picture in a
// bubble is small on a phone); after a miss, the right answer too ("It was 15"), until the
// panel closes. The panel itself judges nothing: the opponent's own reaction says right or wrong.
// A soft cue sounds as the answer shows.
class OpponentHint : public engine::Component {
public:
    engine::WeakRef<QuestionViewer> _viewer;
    // The first answer slot: hidden exactly while an opponent has the turn.
    engine::WeakRef<engine::SceneObject> _watched;
    // The whole answer area, and its parts.
    engine::WeakRef<engine::SceneObject> _shown;
    engine::WeakRef<engine::SceneObject> _watchLine;
    engine::WeakRef<engine::SceneObject> _answer;
    engine::WeakRef<engine::TextLabel> _caption;
    engine::WeakRef<engine::TextLabel> _answerText;
    engine::WeakRef<engine::PictureWidget> _answerPicture;
    engine::WeakRef<engine::SceneObject> _right;
    engine::WeakRef<engine::TextLabel> _rightText;
    engine::WeakRef<engine::PictureWidget> _rightPicture;

protected:
    void OnCreate() override { Follow(); }
    void OnFrame() override { Follow(); }

private:
    enum class Show { Nothing, Watch, Answer, Missed };
    void Follow();
    void ShowAnswer(const Character& opponent, const QuestionObject& question, int shown, bool right);

    // The miss that stays on show: who, on which question, with what answer.
    engine::WeakRef<Character> _missedBy;
    QuestionPtr _missedQuestion;
    int _missedAnswer = 0;
    // The cue for the answer on show has played.
    bool _answerShown = false;
};
