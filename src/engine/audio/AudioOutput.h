#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the game asked the speakers to play.
struct PlayedSound {
    std::string clip;
    double startTime = 0.0; // game seconds
    float volume = 1.0f;
    bool loop = false;
};

// The audio device as the engine sees it. Implementations: the SDL_mixer backend, and the
// recorder used headless and in tests. Each voice belongs to one audio source.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The clip at a resource path with its length; null (and a logged reason) when it cannot be read.
    virtual AudioClipPtr LoadClip(const std::string& path) = 0;
    // Starts a clip and returns its voice (never 0).
    virtual std::uint64_t Play(const AudioClip& clip, float volume, bool loop, double gameTime) = 0;
    virtual void SetLoop(std::uint64_t voice, bool loop) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
    // Silences or resumes everything (minimised window, app in the background).
    virtual void SetPaused(bool paused) = 0;
    // Every sound started so far, oldest first.
    virtual const std::vector<PlayedSound>& Played() const = 0;
};

} // namespace engine
