#pragma once

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the game asked the speakers to play.
struct PlayedSound {
    std::string clip;
    double startTime = 0.0; // game seconds
    float volume = 1.0f;
    bool loop = false; // as it stands now: SetLoop on the voice updates it
    AudioBus bus = AudioBus::Effects;
};

// The audio device as the engine sees it. Implementations: the SDL_mixer backend, and the
// recorder used headless and in tests. Each voice belongs to one audio source.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The clip at a resource path with its length; null (and a logged reason) when it cannot be read.
    virtual AudioClipPtr LoadClip(const std::string& path) = 0;
    // Starts a clip on a bus and returns its voice (never 0).
    virtual std::uint64_t Play(const AudioClip& clip, float volume, bool loop, double gameTime,
                               AudioBus bus) = 0;
    // Turning the loop on keeps the current pass going and repeats it from its end; turning it off
    // lets the current pass finish. Neither restarts the sound.
    virtual void SetLoop(std::uint64_t voice, bool loop) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
    // Silences or resumes everything (minimised window, app in the background).
    virtual void SetPaused(bool paused) = 0;
    // Whether the voice is still sounding (paused counts) by the output's clock; false for an unknown voice.
    virtual bool IsPlaying(std::uint64_t voice) const = 0;
    // Once a frame, after the frame's game steps, with the frame's game time.
    virtual void Advance(double gameTime) = 0;
    // The sounds started lately, oldest first: entry i is voice FirstPlayedVoice() + i. Outputs
    // may let go of old sounds that have ended, so a long run keeps a bounded list.
    virtual const std::vector<PlayedSound>& Played() const = 0;
    virtual std::uint64_t FirstPlayedVoice() const { return 1; }

    // Mutes or unmutes a bus at once, its sounds under way included. Muted voices go on silently,
    // so music switched back on carries on where it is.
    void SetBusMuted(AudioBus bus, bool muted) {
        _busMuted[static_cast<std::size_t>(bus)] = muted;
        ApplyBusVolume(bus);
    }
    bool BusMuted(AudioBus bus) const { return _busMuted[static_cast<std::size_t>(bus)]; }
    // The volume a voice is heard at now: its own while it sounds, 0 once it has ended, while its
    // bus is muted, or for an unknown voice.
    float HeardVolume(std::uint64_t voice) const {
        const std::vector<PlayedSound>& played = Played();
        const std::uint64_t first = FirstPlayedVoice();
        if (!IsPlaying(voice) || voice < first || voice - first >= played.size()) {
            return 0.0f;
        }
        const PlayedSound& sound = played[voice - first];
        return BusMuted(sound.bus) ? 0.0f : sound.volume;
    }

protected:
    // Called after a bus was muted or unmuted, to change the volume of its voices under way.
    virtual void ApplyBusVolume(AudioBus /*bus*/) {}

private:
    std::array<bool, AudioBusCount> _busMuted{};
};

} // namespace engine
