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

// Rectangles packed into a fixed area in rows ("shelves"): placing is quick. A freed rectangle
// leaves a gap in its row that later ones of its row's height or less can take, and rows left
// empty at the top give their height back; Clear() starts over.
class ShelfPacker {
public:
    ShelfPacker(int width, int height) : _width(width), _height(height) {}

    // Where a width x height rectangle goes, or nothing when it does not fit in what is left.
    std::optional<PackedRect> Place(int width, int height);
    // Gives back a rectangle Place returned (and not freed since); anything else is ignored.
    void Free(const PackedRect& rect);
    void Clear();

    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    struct Span {
        int x;
        int width;
    };
    struct Shelf {
        int y;
        int height;
        std::vector<Span> used; // by x
    };
    // The x of the first gap at least width wide in a shelf, or -1.
    int GapIn(const Shelf& shelf, int width) const;

    int _width;
    int _height;
    int _top = 0;
    std::vector<Shelf> _shelves;
};

} // namespace engine
