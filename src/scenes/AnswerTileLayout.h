#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <glm/vec2.hpp>

// Picture answers need room text answers do not: while the panel shows pictures, the three answer
// slots stand side by side as tall tiles, each picture as large as its tile allows, the key's
// number above it; for text they are the three rows across the panel. Switched by which of the
// first slot's answer widgets the viewer has on.
class AnswerTileLayout : public engine::Component {
public:
    struct Slot {
        engine::WeakRef<engine::UiRect> slot;
        engine::WeakRef<engine::UiRect> picture;
        engine::WeakRef<engine::UiRect> key;
        engine::WeakRef<engine::UiRect> badge;
    };
    // The rows' places, set in the template: the first slot's top edge below the sheet's top, the
    // rows' size and the gap between them.
    float _top = 0.0f;
    glm::vec2 _rowSize{468.0f, 84.0f};
    float _gap = 12.0f;
    std::array<Slot, 3> _slots;
    // The viewer's first answer picture: on exactly for a picture question.
    engine::WeakRef<engine::PictureWidget> _firstPicture;

    bool Tiled() const { return _tiled; }
    // The picture's side in a tile.
    float TilePictureSide() const;

protected:
    void OnCreate() override { Apply(false); }
    void OnFrame() override;

private:
    void Apply(bool tiled);
    bool _tiled = false;
};
