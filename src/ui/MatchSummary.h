#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "match/QuestionObject.h"
#include "ui/TextCatalogue.h"

class QuestionViewer;

// What the end cards tell: how many rivals the player outlasted, how many of the player's answers
// were right and how long the level took; on the lose card, the answer the player missed ("The
// answer was 613", or its picture). Watches the match without taking part in it, and fills the
// card once as it shows, with the card's short sound (a fanfare, or a sad trombone).
class MatchSummary : public engine::Component {
public:
    engine::WeakRef<QuestionViewer> _viewer;
    engine::WeakRef<engine::SceneObject> _winPage;
    engine::WeakRef<engine::SceneObject> _losePage;
    engine::WeakRef<engine::TextLabel> _winSummary;
    engine::WeakRef<engine::TextLabel> _loseSummary;
    // The lose card's line under its title, and its picture for a picture answer.
    engine::WeakRef<engine::TextLabel> _loseAnswer;
    engine::WeakRef<engine::PictureWidget> _loseAnswerPicture;

    // "Outlasted all 4 rivals" / "Outlasted 2 of 4 rivals", "5 right answers", "1:12".
    static std::string SummaryText(int outlasted, int rivals, int rightAnswers, double seconds,
                                   const TextCatalogue& texts = TextCatalogue::For(Language::English));

    int RightAnswers() const { return _rightAnswers; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void CountRightAnswer();
    void Fill(bool won);

    double _startTime = 0.0;
    int _rivals = 0;
    int _rightAnswers = 0;
    QuestionPtr _counted; // the last question whose right answer was counted
    bool _filled = false;
};
