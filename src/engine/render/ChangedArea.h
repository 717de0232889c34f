#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A rectangle of the target in pixels, x0 and y0 inside, x1 and y1 just past it (GL's origin,
// bottom left). Empty when it holds no pixel.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelRect& other) const {
        return !Empty() && !other.Empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    // The smallest rectangle holding both.
    void Add(const PixelRect& other);
    PixelRect ClampedTo(int width, int height) const;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Rectangles joined where drawing one rectangle around two costs little more than drawing each:
// those that overlap, and those whose joint rectangle adds at most slackPixels to their own, then
// the nearest pairs until at most maxCount are left. Each rectangle drawn again runs every pass
// once more, so a few far apart are cheaper than one spanning the screen between them, and many
// small near ones cheaper joined. Empty ones are dropped.
void JoinNear(std::vector<PixelRect>& rects, long long slackPixels, std::size_t maxCount);

// The part of the target a frame must draw again, found by comparing what it shows with what the
// last drawn frame showed: each thing on screen is tracked under an id with a key (everything
// its pixels depend on) and the rectangle it covers; a thing whose key or rectangle changed, that
// appeared or that is gone adds its old and its new rectangle. When the whole view changed (the
// camera moved, the light changed) the frame is drawn whole, and the things are tracked all the
// same, so the next frame compares against this one.
class ChangedArea {
public:
    using Key = std::vector<std::uint64_t>;
    // References held while a key names them by address: the address of something freed could be
    // taken by something new and look unchanged.
    using Holds = std::vector<std::shared_ptr<const void>>;

    void Begin(int width, int height);
    void Whole() { _whole = true; }
    // id: what it is (with kind, so two kinds of thing can share an address); the key is copied
    // when it changed. Returns the references to hold for the new key then (to be filled), else
    // null: building them for every thing of every frame would cost more than the comparing.
    Holds* Track(const void* id, int kind, const Key& key, const PixelRect& rect);
    // Marks a thing seen with its rectangle kept, when its key is the last frame's: true then (the
    // caller need not work its rectangle out again; only while the view is unchanged).
    bool Keep(const void* id, int kind, const Key& key);
    void Add(const PixelRect& rect);
    // The things not tracked this frame add their rectangles; the area, within the target, as
    // rectangles apart (see JoinNear): one, the whole target, when all of it changed; none when
    // nothing did.
    std::vector<PixelRect> End();
    bool IsWhole() const { return _whole; }

private:
    struct Entry {
        Key key;
        Holds holds;
        PixelRect rect;
        std::uint64_t seenFrame = 0;
    };
    struct IdHash {
        std::size_t operator()(const std::pair<const void*, int>& id) const {
            return std::hash<const void*>()(id.first) * 31u + static_cast<std::size_t>(id.second);
        }
    };
    std::unordered_map<std::pair<const void*, int>, Entry, IdHash> _entries;
    std::uint64_t _frame = 0;
    int _width = 0;
    int _height = 0;
    bool _whole = false;
    std::vector<PixelRect> _rects;
};

} // namespace engine
