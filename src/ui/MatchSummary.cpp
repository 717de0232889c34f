/*
 * Watches the match each frame, counting the player's right answers, until the win or lose page
 * becomes active, and then fills that page's texts once. The start time and the number of rivals
 * are taken on the first frame and serve as the base for the duration and the outlasted count. The
 * texts go through LocalisedText with their numbers captured, so a change of language rewords the
 * card without changing its figures.
 */
#include "ui/MatchSummary.h"

#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiRect.h"
#include "match/GameManager.h"
#include "sound/InterfaceSound.h"
#include "ui/LocalisedText.h"
#include "ui/QuestionViewer.h"

#include <cmath>

namespace {

// How far the lose card's summary moves down to make room for the answer's picture.
constexpr float PictureRoom = 75.0f;

} // namespace

// Outlasting 4 of 4 picks the "all" wording and 2 of 4 the "n of m" one. With no rivals the second
// wording is used, since 0 of 0 must not read as a victory over all.
std::string MatchSummary::SummaryText(int outlasted, int rivals, int rightAnswers, double seconds,
                                      const TextCatalogue& texts) {
    // The rival count decides the form ("of 1 rival", "of 4 rivals") in every language's wording.
    std::string text =
        outlasted >= rivals && rivals > 0
            ? texts.Counted(TextKey::SummaryOutlastedAllOne, TextKey::SummaryOutlastedAll, rivals)
            : texts.Counted(TextKey::SummaryOutlastedOfOne, TextKey::SummaryOutlasted, rivals,
                            {{"n", std::to_string(outlasted)}, {"m", std::to_string(rivals)}});
    // Rounded to whole seconds before the split, so the seconds part stays within 0 to 59: 59.6
    // becomes 60 and shows as 1:00, and 65 shows as 1:05. A negative time counts as 0.
    const long whole = std::lround(std::max(0.0, seconds));
    const long secondsPart = whole % 60;
    text += "\n" +
            texts.Counted(TextKey::SummaryRightAnswersOne, TextKey::SummaryRightAnswers, rightAnswers) +
            " \u00b7 " + std::to_string(whole / 60) + (secondsPart < 10 ? ":0" : ":") +
            std::to_string(secondsPart);
    return text;
}

void MatchSummary::OnFirstFrame() {
    _startTime = GetEngine().Time().time;
    if (const GameManager* manager = GameManager::Instance.Get()) {
        // One entry is the player, so a list of 5 gives 4 rivals; an empty list gives 0, not -1.
        _rivals = std::max(0, static_cast<int>(manager->_challengerList.size()) - 1);
    }
}

void MatchSummary::OnFrame() {
    // Counted before the pages are looked at, so a right answer given in the very frame the card
    // shows is still in its total.
    CountRightAnswer();
    if (_filled) {
        return;
    }
    const engine::SceneObject* win = _winPage.Get();
    const engine::SceneObject* lose = _losePage.Get();
    if (win != nullptr && win->ActiveSelf()) {
        Fill(true);
    } else if (lose != nullptr && lose->ActiveSelf()) {
        Fill(false);
    }
}

void MatchSummary::CountRightAnswer() {
    const QuestionViewer* viewer = _viewer.Get();
    // An answered question stays up for more than one frame; comparing it with the last one
    // counted keeps it from adding to the total again.
    if (viewer == nullptr || !viewer->IsPlayerTurn() || !viewer->HasAnswered() ||
        viewer->_questionObject == nullptr || viewer->_questionObject == _counted) {
        return;
    }
    for (int slot = 1; slot <= 3; ++slot) {
        if (viewer->SlotMark(slot) == AnswerMark::Right) {
            _counted = viewer->_questionObject;
            ++_rightAnswers;
            return;
        }
    }
}

void MatchSummary::Fill(bool won) {
    // Set before anything else, as the sound below and the shift of the summary at the end must
    // happen only once.
    _filled = true;
    PlayInterfaceSound(GetScene(), won ? InterfaceSound::LevelWin : InterfaceSound::LevelLose);
    int remaining = 0;
    if (const GameManager* manager = GameManager::Instance.Get()) {
        for (const auto& entry : manager->_challengerList) {
            remaining += entry.Get() != nullptr ? 1 : 0;
        }
    }
    // The player stays in the list to the end; everyone else in it is a rival still standing.
    const int outlasted = std::clamp(_rivals - std::max(0, remaining - 1), 0, _rivals);
    // With 4 rivals at the start and 3 entries left, the player and 2 others, outlasted is 4 - 2 =
    // 2. A win shows all the rivals as outlasted, whatever the list still holds.
    if (engine::TextLabel* label = (won ? _winSummary : _loseSummary).Get()) {
        LocalisedText::Show(*label,
                            [shown = won ? _rivals : outlasted, rivals = _rivals, right = _rightAnswers,
                             seconds = GetEngine().Time().time - _startTime](const TextCatalogue& texts) {
                                return SummaryText(shown, rivals, right, seconds, texts);
                            });
    }
    if (won) {
        return;
    }
    const QuestionViewer* viewer = _viewer.Get();
    const QuestionObject* question = viewer != nullptr ? viewer->_questionObject.get() : nullptr;
    // 0 stands for no question and fails the range check below, so the card then shows neither an
    // answer line nor a picture.
    const int right = question != nullptr ? question->RightAnswerNo : 0;
    const auto* math = dynamic_cast<const MathQuestion*>(question);
    const auto* picture = dynamic_cast<const ImageQuestion*>(question);
    const bool known = right >= 1 && right <= 3 && (math != nullptr || picture != nullptr);
    if (engine::TextLabel* line = _loseAnswer.Get(); line != nullptr && known) {
        // The answer's text is taken now and travels with the function, so a later change of
        // language rewords the sentence around it without needing the question. No text means a
        // picture answer, which gets the wording for pictures.
        LocalisedText::Show(*line, [answer = math != nullptr ? std::optional(math->AnswerStr(right))
                                                             : std::nullopt](const TextCatalogue& texts) {
            return answer ? texts.Format(TextKey::LoseAnswer, {{"answer", *answer}})
                          : std::string(texts.Get(TextKey::LoseAnswerPicture));
        });
    }
    const bool showPicture = known && picture != nullptr;
    if (engine::PictureWidget* image = _loseAnswerPicture.Get()) {
        // Switched off as well as on, so a maths answer leaves no picture showing.
        image->SetEnabled(showPicture);
        if (showPicture) {
            image->SetPicture(picture->AnswerImage(right));
        }
    }
    // Under the picture when there is one, else in its place.
    if (engine::TextLabel* label = _loseSummary.Get(); label != nullptr && showPicture) {
        if (engine::UiRect* rect = label->Object().GetComponent<engine::UiRect>()) {
            // Relative to where the scene put the summary, so running this twice would move it
            // down by 150 instead of 75.
            rect->SetAnchoredPosition(rect->AnchoredPosition() - glm::vec2(0.0f, PictureRoom));
        }
    }
}
