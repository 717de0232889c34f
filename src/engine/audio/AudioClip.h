#pragma once

#include <memory>
#include <string>

namespace engine {

// A sound of the resources folder ("Sounds/Flop" for Sounds/Flop.wav) and its length.
struct AudioClip {
    std::string path;
    float lengthSeconds = 0.0f;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
