#include "engine/render/ShelfPacker.h"

namespace engine {

std::optional<PackedRect> ShelfPacker::Place(int width, int height) {
    if (width <= 0 || height <= 0 || width > _width || height > _height) {
        return std::nullopt;
    }
    // The lowest shelf it fits on wastes the least height above it.
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
        if (shelf.height >= height && _width - shelf.used >= width &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    // A shelf much taller than the rectangle would waste most of its slot: open a new one while
    // there is room.
    if ((best == nullptr || best->height > height * 2) && _height - _top >= height) {
        _shelves.push_back({_top, height, 0});
        _top += height;
        best = &_shelves.back();
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    const PackedRect rect{best->used, best->y, width, height};
    best->used += width;
    return rect;
}

void ShelfPacker::Clear() {
    _shelves.clear();
    _top = 0;
}

} // namespace engine
