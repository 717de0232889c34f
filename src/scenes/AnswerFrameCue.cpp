/*
 * Copies the frame's tint and the viewer's mark for one slot onto the shapes around it. Each
 * Refresh works everything out afresh from those two, and a shape whose reference is empty is
 * skipped.
 */
#include "scenes/AnswerFrameCue.h"

engine::Colour AnswerFrameCue::Shade(engine::Colour colour, float factor) {
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

void AnswerFrameCue::Refresh() {
    const engine::PictureWidget* frame = _frame.Get();
    // Without a frame there is no tint to follow, so the shapes and _mark stay as they were.
    if (frame == nullptr) {
        return;
    }
    const engine::Colour tint = frame->Tint();
    const QuestionViewer* viewer = _viewer.Get();
    _mark = viewer != nullptr ? viewer->SlotMark(_slot) : AnswerMark::Resting;
    if (engine::ImageElement* shape = _frameShape.Get()) {
        shape->colour = tint;
    }
    // Darker edges and badge: a white tick reads on deep green where it would not on bright green.
    constexpr float EdgeShade = 0.62f;
    constexpr float BadgeShade = 0.5f;
    if (engine::ImageElement* edge = _frameEdge.Get()) {
        edge->colour =
            _mark == AnswerMark::Resting ? engine::Colour{0.0f, 0.0f, 0.0f, 0.0f} : Shade(tint, EdgeShade);
    }
    if (engine::UiRect* card = _card.Get()) {
        const float thickness = _mark == AnswerMark::Resting ? _restingThickness : _markedThickness;
        // Taken off both sides: a thickness of 14 gives -28.
        card->sizeDelta = glm::vec2(-2.0f * thickness);
    }
    const bool judged = _mark == AnswerMark::Right || _mark == AnswerMark::Wrong;
    // SetActive is called only when the state differs, as Refresh runs every frame.
    if (engine::SceneObject* badge = _badge.Get(); badge != nullptr && badge->ActiveSelf() != judged) {
        badge->SetActive(judged);
    }
    if (engine::ImageElement* badgeShape = _badgeShape.Get()) {
        badgeShape->colour = Shade(tint, BadgeShade);
    }
    if (engine::TextLabel* glyph = _badgeGlyph.Get()) {
        // Any mark but Right sets the cross, which stays unseen until Wrong because the badge is
        // off.
        glyph->SetText(_mark == AnswerMark::Right ? "\u2713" : "\u2717");
    }
}
