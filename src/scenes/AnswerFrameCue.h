#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "ui/AnswerMark.h"
#include "ui/QuestionViewer.h"

// Shows the mark the question viewer gives an answer slot by more than colour: the frame thickens
// once an answer is chosen, and a badge with a tick or a cross tells right from wrong. The frame's picture
// widget only carries the tint; the rounded frame drawn in its place shows that very colour, edged by a
// darker ring of the same hue so the bright yellow, green and red sit well against the panel's soft colours.
class AnswerFrameCue : public engine::Component {
public:
    // Set in the template. The viewer says the slot's mark; with none the slot rests.
    engine::WeakRef<QuestionViewer> _viewer;
    int _slot = 1;
    engine::WeakRef<engine::PictureWidget> _frame;
    engine::WeakRef<engine::ImageElement> _frameShape;
    // A little larger than the frame and behind it; shown only while the slot is marked.
    engine::WeakRef<engine::ImageElement> _frameEdge;
    // The card inside the frame: its inset is the frame's thickness.
    engine::WeakRef<engine::UiRect> _card;
    engine::WeakRef<engine::SceneObject> _badge;
    engine::WeakRef<engine::ImageElement> _badgeShape;
    engine::WeakRef<engine::TextLabel> _badgeGlyph;
    float _restingThickness = 6.0f;
    float _markedThickness = 14.0f;

    // The colour scaled towards black by factor (0 black, 1 unchanged); alpha stays.
    static engine::Colour Shade(engine::Colour colour, float factor);
    AnswerMark Mark() const { return _mark; }
    // Brings the shapes in line with the slot's mark and the frame's tint now (also done every frame).
    void Refresh();

protected:
    void OnCreate() override { Refresh(); }
    void OnFrame() override { Refresh(); }

private:
    AnswerMark _mark = AnswerMark::Resting;
};
