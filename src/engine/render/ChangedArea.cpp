/*
 * Works out which pixels differ from the last tracked frame. Begin starts a frame, Track or Keep
 * stamps each thing with its number, and End treats entries without that stamp as gone.
 */
#include "engine/render/ChangedArea.h"

#include <algorithm>

namespace engine {

void PixelRect::Add(const PixelRect& other) {
    if (other.Empty()) {
        return;
    }
    if (Empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

PixelRect PixelRect::ClampedTo(int width, int height) const {
    PixelRect clamped{std::clamp(x0, 0, width), std::clamp(y0, 0, height), std::clamp(x1, 0, width),
                      std::clamp(y1, 0, height)};
    return clamped.Empty() ? PixelRect{} : clamped;
}

void ChangedArea::Begin(int width, int height) {
    ++_frame;
    // A target of another size holds nothing of the last frame.
    _whole = width != _width || height != _height;
    _width = width;
    _height = height;
    _area = {};
}

ChangedArea::Holds* ChangedArea::Track(const void* id, int kind, const Key& key, const PixelRect& rect) {
    // A new entry has an empty rectangle, which Add ignores, so only the new place counts.
    auto [it, added] = _entries.try_emplace({id, kind});
    Entry& entry = it->second;
    entry.seenFrame = _frame;
    if (!added && entry.key == key && entry.rect == rect) {
        return nullptr;
    }
    _area.Add(entry.rect);
    _area.Add(rect);
    entry.key = key;
    entry.rect = rect;
    // The old references go only once the key naming them is replaced. The returned pointer lasts
    // until End erases the entry.
    entry.holds.clear();
    return &entry.holds;
}

bool ChangedArea::Keep(const void* id, int kind, const Key& key) {
    const auto it = _entries.find({id, kind});
    if (it == _entries.end() || it->second.key != key) {
        return false;
    }
    it->second.seenFrame = _frame;
    return true;
}

PixelRect ChangedArea::End() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.seenFrame != _frame) {
            _area.Add(it->second.rect);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    // Checked after the sweep, so vanished entries are erased even when the whole target is
    // redrawn.
    if (_whole) {
        return {0, 0, _width, _height};
    }
    return _area.ClampedTo(_width, _height);
}

} // namespace engine
