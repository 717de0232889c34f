#pragma once

#include "engine/core/Colour.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Loads scenes behind a cover: over the first half of the duration the cover colour fades in,
// then the scene loads, and over the second half it fades out. Callers return at once.
class ScreenFader {
public:
    explicit ScreenFader(std::function<void(const std::string&)> loadScene)
        : _loadScene(std::move(loadScene)) {}

    void FadeToScene(std::string scene, float durationSeconds, Colour colour);
    // Advances every running fade by deltaSeconds; a fade at its midpoint loads its scene.
    void Advance(float deltaSeconds);
    // The colour drawn over the screen now; alpha 0 when nothing covers it.
    Colour Cover() const;
    bool Running() const { return !_fades.empty(); }

private:
    struct Fade {
        std::string scene;
        float duration;
        Colour colour;
        float elapsed = 0.0f;
        bool loaded = false;
    };
    std::function<void(const std::string&)> _loadScene;
    std::vector<Fade> _fades;
};

} // namespace engine
