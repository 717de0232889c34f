#include "scenes/AnswerTileLayout.h"

#include <algorithm>

namespace {

constexpr float RowPictureSide = 72.0f;
constexpr float KeySide = 46.0f;
constexpr float BadgeSide = 54.0f;
// Between a tile's edge and what it holds.
constexpr float TileInset = 10.0f;

} // namespace

float AnswerTileLayout::TilePictureSide() const {
    const float width = (_rowSize.x - 2.0f * _gap) / 3.0f;
    const float height = 3.0f * _rowSize.y + 2.0f * _gap;
    // The key's chip sits above the picture.
    return std::min(width - 2.0f * TileInset, height - KeySide - 3.0f * TileInset);
}

void AnswerTileLayout::OnFrame() {
    const engine::PictureWidget* first = _firstPicture.Get();
    const bool tiled = first != nullptr && first->Enabled();
    if (tiled != _tiled) {
        Apply(tiled);
    }
}

void AnswerTileLayout::Apply(bool tiled) {
    _tiled = tiled;
    const float tileWidth = (_rowSize.x - 2.0f * _gap) / 3.0f;
    const float tileHeight = 3.0f * _rowSize.y + 2.0f * _gap;
    const float side = TilePictureSide();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = _slots[i];
        const float n = static_cast<float>(i);
        if (engine::UiRect* slot = s.slot.Get()) {
            slot->sizeDelta = tiled ? glm::vec2(tileWidth, tileHeight) : _rowSize;
            slot->SetAnchoredPosition(tiled ? glm::vec2((n - 1.0f) * (tileWidth + _gap), _top)
                                            : glm::vec2(0.0f, _top - n * (_rowSize.y + _gap)));
        }
        if (engine::UiRect* picture = s.picture.Get()) {
            // Below the key's chip in a tile; in the row's middle otherwise.
            const float below = 0.5f * (KeySide + TileInset);
            picture->sizeDelta = glm::vec2(tiled ? side : RowPictureSide);
            picture->SetAnchoredPosition(tiled ? glm::vec2(0.0f, -below) : glm::vec2(0.0f));
        }
        if (engine::UiRect* key = s.key.Get()) {
            // The chip: at the row's left end, or at the tile's top.
            key->anchorMin = key->anchorMax = tiled ? glm::vec2(0.5f, 1.0f) : glm::vec2(0.0f, 0.5f);
            key->SetAnchoredPosition(tiled ? glm::vec2(0.0f, -TileInset - 0.5f * KeySide)
                                           : glm::vec2(40.0f, 0.0f));
        }
        if (engine::UiRect* badge = s.badge.Get()) {
            // The tick or cross: at the row's right end, or in the tile's top corner.
            badge->anchorMin = badge->anchorMax = tiled ? glm::vec2(1.0f, 1.0f) : glm::vec2(1.0f, 0.5f);
            badge->SetAnchoredPosition(tiled ? glm::vec2(-0.5f * BadgeSide - 4.0f, -0.5f * BadgeSide - 4.0f)
                                             : glm::vec2(-42.0f, 0.0f));
        }
    }
}
