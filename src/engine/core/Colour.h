#pragma once

namespace engine {

// An RGBA colour, each channel from 0 to 1.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Colour&, const Colour&) = default;
};

} // namespace engine
