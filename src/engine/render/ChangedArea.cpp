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
    _rects.clear();
}

void ChangedArea::Add(const PixelRect& rect) {
    if (!rect.Empty()) {
        _rects.push_back(rect);
    }
}

ChangedArea::Holds* ChangedArea::Track(const void* id, int kind, const Key& key, const PixelRect& rect) {
    auto [it, added] = _entries.try_emplace({id, kind});
    Entry& entry = it->second;
    entry.seenFrame = _frame;
    if (!added && entry.key == key && entry.rect == rect) {
        return nullptr;
    }
    Add(entry.rect);
    Add(rect);
    entry.key = key;
    entry.rect = rect;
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

std::vector<PixelRect> ChangedArea::End() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.seenFrame != _frame) {
            Add(it->second.rect);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    if (_whole) {
        return {PixelRect{0, 0, _width, _height}};
    }
    for (PixelRect& rect : _rects) {
        rect = rect.ClampedTo(_width, _height);
    }
    // A rectangle's worth of pixels that costs about what running the passes once more does.
    constexpr long long SlackPixels = 16384;
    constexpr std::size_t MaxRects = 4;
    JoinNear(_rects, SlackPixels, MaxRects);
    return _rects;
}

namespace {

long long JoinWaste(const PixelRect& a, const PixelRect& b) {
    PixelRect joined = a;
    joined.Add(b);
    return joined.Area() - a.Area() - b.Area();
}

} // namespace

void JoinNear(std::vector<PixelRect>& rects, long long slackPixels, std::size_t maxCount) {
    std::erase_if(rects, [](const PixelRect& rect) { return rect.Empty(); });
    // Each rectangle's cheapest partner after it (the first of equals), kept up to date as pairs
    // join, so a join costs a pass over the rows rather than over every pair: the ice's shards
    // flying apart bring hundreds of rectangles. A row whose partner joined another is marked
    // stale, its waste then only a bound below its cheapest pair (the others did not change),
    // and searched again only if it comes first. The pair taken is the first of the cheapest in
    // (i, j) order, as a search of every pair would take.
    std::vector<std::size_t> partner(rects.size());
    std::vector<long long> waste(rects.size());
    std::vector<char> stale(rects.size());
    const auto scanRow = [&](std::size_t i) {
        partner[i] = i;
        stale[i] = 0;
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const long long w = JoinWaste(rects[i], rects[j]);
            if (partner[i] == i || w < waste[i]) {
                partner[i] = j;
                waste[i] = w;
            }
        }
    };
    for (std::size_t i = 0; i < rects.size(); ++i) {
        scanRow(i);
    }
    while (rects.size() > 1) {
        std::size_t bestI = 0;
        for (;;) {
            bestI = 0;
            for (std::size_t i = 1; i + 1 < rects.size(); ++i) {
                if (waste[i] < waste[bestI]) {
                    bestI = i;
                }
            }
            if (stale[bestI] == 0) {
                break;
            }
            scanRow(bestI);
        }
        const std::size_t bestJ = partner[bestI];
        const bool overlap = rects[bestI].Overlaps(rects[bestJ]);
        if (!overlap && waste[bestI] > slackPixels && rects.size() <= maxCount) {
            break;
        }
        rects[bestI].Add(rects[bestJ]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
        partner.erase(partner.begin() + static_cast<std::ptrdiff_t>(bestJ));
        waste.erase(waste.begin() + static_cast<std::ptrdiff_t>(bestJ));
        stale.erase(stale.begin() + static_cast<std::ptrdiff_t>(bestJ));
        scanRow(bestI);
        for (std::size_t i = 0; i + 1 < rects.size(); ++i) {
            if (i == bestI) {
                continue;
            }
            const bool partnerJoined = stale[i] == 0 && (partner[i] == bestI || partner[i] == bestJ);
            if (partner[i] > bestJ) {
                --partner[i];
            }
            if (i > bestI) {
                // Only its pair with the rectangle that went changed.
                stale[i] = partnerJoined ? 1 : stale[i];
                continue;
            }
            // Its pair with the grown rectangle changed; its other pairs are as they were, at
            // least its waste (or its bound), and none before the grown one equals it.
            const long long w = JoinWaste(rects[i], rects[bestI]);
            if (stale[i] != 0 || partnerJoined) {
                if (w < waste[i] || (w == waste[i] && partnerJoined)) {
                    partner[i] = bestI;
                    waste[i] = w;
                    stale[i] = 0;
                } else {
                    stale[i] = 1;
                }
            } else if (w < waste[i] || (w == waste[i] && bestI < partner[i])) {
                partner[i] = bestI;
                waste[i] = w;
            }
        }
    }
    // Joining the best pair can leave others overlapping the joint rectangle: join them too.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (rects[i].Overlaps(rects[j])) {
                    rects[i].Add(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

} // namespace engine
