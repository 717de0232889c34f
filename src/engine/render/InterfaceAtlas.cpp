#include "engine/render/InterfaceAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

void InterfaceAtlas::Reset() {
    _packer.Clear();
    _entries.clear();
    _packer.Place(WhiteSize, WhiteSize);
    _scratch.assign(static_cast<std::size_t>(WhiteSize * WhiteSize) * 4, 255);
    _upload(0, 0, WhiteSize, WhiteSize, _scratch.data());
}

bool InterfaceAtlas::Fits(const Image& image) {
    return image.Width() + 2 * Border <= Size && image.Height() + 2 * Border <= Size / 4;
}

const InterfaceAtlas::Entry* InterfaceAtlas::Find(const ImagePtr& image) const {
    const auto it = _entries.find(image.get());
    if (it == _entries.end() || it->second.version != image->Version() || it->second.image.lock() != image) {
        return nullptr;
    }
    return &it->second;
}

// Puts a picture in (its pixels copied with their border); false when there is no room. A picture
// redrawn at its old size (a label's new text, a changed icon) takes its old place; one redrawn
// at a new size gives its old place back.
bool InterfaceAtlas::Add(const ImagePtr& image) {
    const int w = image->Width();
    const int h = image->Height();
    const int pw = w + 2 * Border;
    const int ph = h + 2 * Border;
    std::optional<PackedRect> rect;
    const auto old = _entries.find(image.get());
    if (old != _entries.end()) {
        if (old->second.rect.width == pw && old->second.rect.height == ph &&
            old->second.image.lock() == image) {
            rect = old->second.rect;
        } else {
            _packer.Free(old->second.rect);
            _entries.erase(old);
        }
    }
    if (!rect) {
        rect = PlaceLettingGo(pw, ph);
    }
    if (!rect) {
        return false;
    }
    _scratch.resize(static_cast<std::size_t>(pw * ph) * 4);
    for (int y = 0; y < ph; ++y) {
        const int sy = std::clamp(y - Border, 0, h - 1);
        for (int x = 0; x < pw; ++x) {
            const int sx = std::clamp(x - Border, 0, w - 1);
            std::memcpy(&_scratch[static_cast<std::size_t>(y * pw + x) * 4],
                        image->Pixels() + static_cast<std::size_t>(sy * w + sx) * 4, 4);
        }
    }
    _upload(rect->x, rect->y, pw, ph, _scratch.data());
    _entries[image.get()] = Entry{image, image->Version(), *rect, _frame, _frame};
    return true;
}

// A place for a new picture, letting go of the pictures drawn longest ago (never one of this
// frame's) one by one until it fits.
std::optional<PackedRect> InterfaceAtlas::PlaceLettingGo(int width, int height) {
    std::optional<PackedRect> rect = _packer.Place(width, height);
    while (!rect) {
        auto oldest = _entries.end();
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->second.drawn < _frame &&
                (oldest == _entries.end() || it->second.drawn < oldest->second.drawn)) {
                oldest = it;
            }
        }
        if (oldest == _entries.end()) {
            return std::nullopt;
        }
        _packer.Free(oldest->second.rect);
        _entries.erase(oldest);
        rect = _packer.Place(width, height);
    }
    return rect;
}

// False for a picture drawn last frame at another size: one growing or shrinking frame by frame (a
// bubble springing up) would take a new place every frame and fill the atlas with dead ones. Its
// old place is given back at once.
bool InterfaceAtlas::Settled(const ImagePtr& image) {
    const int pw = image->Width() + 2 * Border;
    const int ph = image->Height() + 2 * Border;
    bool resized = false;
    if (const auto it = _entries.find(image.get());
        it != _entries.end() && it->second.image.lock() == image &&
        (it->second.rect.width != pw || it->second.rect.height != ph)) {
        resized = it->second.previous + 1 == _frame;
        if (resized) {
            _packer.Free(it->second.rect);
            _entries.erase(it);
        }
    }
    if (const auto it = _resizing.find(image.get()); it != _resizing.end()) {
        resized = resized || (it->second.frame + 1 == _frame && it->second.image.lock() == image &&
                              (it->second.width != pw || it->second.height != ph));
        _resizing.erase(it);
    }
    if (resized) {
        _resizing[image.get()] = Resize{image, pw, ph, _frame};
    }
    return !resized;
}

void InterfaceAtlas::Hold(const std::vector<ImagePtr>& images) {
    ++_frame;
    for (const ImagePtr& image : images) {
        if (const auto it = _entries.find(image.get());
            it != _entries.end() && it->second.image.lock() == image) {
            it->second.previous = it->second.drawn;
            it->second.drawn = _frame;
        }
    }
    std::erase_if(_resizing, [&](const auto& item) { return item.second.frame + 1 < _frame; });
    std::vector<ImagePtr> wanted;
    wanted.reserve(images.size());
    bool missing = false;
    long area = 0;
    for (const ImagePtr& image : images) {
        if (Find(image) != nullptr || Settled(image)) {
            wanted.push_back(image);
            area += static_cast<long>(image->Width() + 2 * Border) * (image->Height() + 2 * Border);
            if (Find(image) == nullptr && !Add(image)) {
                missing = true;
            }
        }
    }
    // Starting over packs this frame's pictures afresh, but when they cover most of the atlas
    // they would not all fit that way either, and it would start over again every frame.
    if (!missing || area * 3 > static_cast<long>(Size) * Size * 2) {
        return;
    }
    Reset();
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const ImagePtr& a, const ImagePtr& b) { return a->Height() > b->Height(); });
    for (const ImagePtr& image : wanted) {
        Add(image);
    }
}

glm::vec2 InterfaceAtlas::Map(const Entry& entry, float u, float v, const Image& image) const {
    return {(static_cast<float>(entry.rect.x + Border) + u * static_cast<float>(image.Width())) / Size,
            (static_cast<float>(entry.rect.y + Border) + v * static_cast<float>(image.Height())) / Size};
}

} // namespace engine
