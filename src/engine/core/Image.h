#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Pixels in memory: 8-bit RGBA, rows top to bottom, not premultiplied. The renderer uploads an
// image once per version; bump Version() after changing the pixels.
class Image {
public:
    Image() = default;
    Image(int width, int height)
        : _width(width), _height(height), _pixels(static_cast<std::size_t>(width * height) * 4) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::uint8_t* Pixels() { return _pixels.data(); }
    const std::uint8_t* Pixels() const { return _pixels.data(); }
    std::uint64_t Version() const { return _version; }
    void Touch() { ++_version; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 0;
};

using ImagePtr = std::shared_ptr<const Image>;

} // namespace engine
