#include "scenes/AnswerFrameCue.h"

#include "scenes/TemplateKit.h"
#include "ui/QuestionViewer.h"

AnswerMark AnswerFrameCue::MarkOf(engine::Colour tint) {
    if (tint == QuestionViewer::ChosenColour) {
        return AnswerMark::Chosen;
    }
    if (tint == QuestionViewer::RightColour) {
        return AnswerMark::Right;
    }
    if (tint == QuestionViewer::WrongColour) {
        return AnswerMark::Wrong;
    }
    return AnswerMark::Resting;
}

void AnswerFrameCue::Refresh() {
    const engine::PictureWidget* frame = _frame.Get();
    if (frame == nullptr) {
        return;
    }
    const engine::Colour tint = frame->Tint();
    _mark = MarkOf(tint);
    if (engine::ImageElement* shape = _frameShape.Get()) {
        // The viewer's pure yellow, green and red, in the interface's softer shades.
        shape->colour = _mark == AnswerMark::Chosen  ? kit::Sun
                        : _mark == AnswerMark::Right ? kit::Mint
                        : _mark == AnswerMark::Wrong ? kit::Berry
                                                     : tint;
    }
    if (engine::UiRect* card = _card.Get()) {
        const float thickness = _mark == AnswerMark::Resting ? _restingThickness : _markedThickness;
        card->sizeDelta = glm::vec2(-2.0f * thickness);
    }
    const bool judged = _mark == AnswerMark::Right || _mark == AnswerMark::Wrong;
    if (engine::SceneObject* badge = _badge.Get(); badge != nullptr && badge->ActiveSelf() != judged) {
        badge->SetActive(judged);
    }
    if (engine::ImageElement* badgeShape = _badgeShape.Get()) {
        badgeShape->colour = _mark == AnswerMark::Right ? kit::Mint : kit::Berry;
    }
    if (engine::TextLabel* glyph = _badgeGlyph.Get()) {
        glyph->SetText(_mark == AnswerMark::Right ? "\u2713" : "\u2717");
    }
}
