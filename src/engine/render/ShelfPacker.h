#pragma once

#include <optional>
#include <vector>

namespace engine {

struct PackedRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Rectangles packed into a fixed area in rows ("shelves"): placing is quick and nothing is freed
// one at a time; Clear() starts over. Suits small pictures that come and go in groups.
class ShelfPacker {
public:
    ShelfPacker(int width, int height) : _width(width), _height(height) {}

    // Where a width x height rectangle goes, or nothing when it does not fit in what is left.
    std::optional<PackedRect> Place(int width, int height);
    void Clear();

    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    struct Shelf {
        int y;
        int height;
        int used;
    };
    int _width;
    int _height;
    int _top = 0;
    std::vector<Shelf> _shelves;
};

} // namespace engine
