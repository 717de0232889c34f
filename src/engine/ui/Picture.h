#pragma once

#include <string>

namespace engine {

// A picture of the resources folder by its resource path ("Flags/UK" for Flags/UK.png);
// empty means no picture. Cheap to copy; the renderer loads and caches the pixels.
struct Picture {
    std::string path;

    bool Empty() const { return path.empty(); }
    friend bool operator==(const Picture&, const Picture&) = default;
};

} // namespace engine
