/*
 * Runs overlapping fades that each cover the screen, load their scene halfway through and uncover
 * it again; Advance moves them on and Cover gives the colour to draw.
 */
#include "engine/core/ScreenFader.h"

#include <algorithm>

namespace engine {

void ScreenFader::FadeToScene(std::string scene, float durationSeconds, Colour colour) {
    _fades.push_back({std::move(scene), std::max(0.0f, durationSeconds), colour});
}

void ScreenFader::Advance(float deltaSeconds) {
    // Loading may start another fade; advance only the ones running before this step.
    const std::size_t count = _fades.size();
    for (std::size_t i = 0; i < count; ++i) {
        _fades[i].elapsed += deltaSeconds;
        if (!_fades[i].loaded && _fades[i].elapsed >= _fades[i].duration * 0.5f) {
            _fades[i].loaded = true;
            // Copied because the callback may add a fade, and the growing vector could move the
            // original string.
            const std::string scene = _fades[i].scene;
            _loadScene(scene);
        }
    }
    _fades.erase(std::remove_if(_fades.begin(), _fades.end(),
                                [](const Fade& f) { return f.loaded && f.elapsed >= f.duration; }),
                 _fades.end());
}

// For a 2 second fade, coverage is 0.5 at both 0.5 and 1.5 seconds. Colours aren't blended: the
// highest alpha wins, and the later fade on a tie.
Colour ScreenFader::Cover() const {
    Colour cover{0.0f, 0.0f, 0.0f, 0.0f};
    for (const Fade& fade : _fades) {
        const float half = fade.duration * 0.5f;
        const float coverage = half <= 0.0f ? 1.0f
                                            : std::clamp(fade.loaded ? (fade.duration - fade.elapsed) / half
                                                                     : fade.elapsed / half,
                                                         0.0f, 1.0f);
        const float alpha = coverage * fade.colour.a;
        if (alpha >= cover.a) {
            cover = {fade.colour.r, fade.colour.g, fade.colour.b, alpha};
        }
    }
    return cover;
}

} // namespace engine
