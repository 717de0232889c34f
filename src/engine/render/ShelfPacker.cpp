#include "engine/render/ShelfPacker.h"

#include <algorithm>

namespace engine {

int ShelfPacker::GapIn(const Shelf& shelf, int width) const {
    int x = 0;
    for (const Span& span : shelf.used) {
        if (span.x - x >= width) {
            return x;
        }
        x = span.x + span.width;
    }
    return _width - x >= width ? x : -1;
}

std::optional<PackedRect> ShelfPacker::Place(int width, int height) {
    if (width <= 0 || height <= 0 || width > _width || height > _height) {
        return std::nullopt;
    }
    // The lowest shelf it fits on wastes the least height above it.
    Shelf* best = nullptr;
    int bestX = -1;
    for (Shelf& shelf : _shelves) {
        if (shelf.height < height || (best != nullptr && shelf.height >= best->height)) {
            continue;
        }
        if (const int x = GapIn(shelf, width); x >= 0) {
            best = &shelf;
            bestX = x;
        }
    }
    // A shelf much taller than the rectangle would waste most of its slot: open a new one while
    // there is room.
    if ((best == nullptr || best->height > height * 2) && _height - _top >= height) {
        _shelves.push_back({_top, height, {}});
        _top += height;
        best = &_shelves.back();
        bestX = 0;
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    const auto at = std::lower_bound(best->used.begin(), best->used.end(), bestX,
                                     [](const Span& span, int x) { return span.x < x; });
    best->used.insert(at, Span{bestX, width});
    return PackedRect{bestX, best->y, width, height};
}

void ShelfPacker::Free(const PackedRect& rect) {
    const auto shelf = std::find_if(_shelves.begin(), _shelves.end(),
                                    [&](const Shelf& s) { return s.y == rect.y && s.height >= rect.height; });
    if (shelf == _shelves.end()) {
        return;
    }
    const auto span = std::find_if(shelf->used.begin(), shelf->used.end(),
                                   [&](const Span& s) { return s.x == rect.x && s.width == rect.width; });
    if (span == shelf->used.end()) {
        return;
    }
    shelf->used.erase(span);
    // Shelves are opened bottom up, so the last is the top one: empty ones there give their
    // height back for rows of any height.
    while (!_shelves.empty() && _shelves.back().used.empty()) {
        _top = _shelves.back().y;
        _shelves.pop_back();
    }
}

void ShelfPacker::Clear() {
    _shelves.clear();
    _top = 0;
}

} // namespace engine
