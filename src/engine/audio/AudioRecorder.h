#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoiceList.h"

#include <limits>
#include <map>

namespace engine {

class Log;
class Resources;

// An audio output that plays nothing and records everything: headless runs and tests. Clips
// are read from the resources folder as WAV files, so their lengths are the real ones.
class AudioRecorder : public AudioOutput {
public:
    // Both must outlive the recorder.
    AudioRecorder(const Resources& resources, Log& log);

    // Cached per path; a clip that cannot be read is logged once and stays null.
    AudioClipPtr LoadClip(const std::string& path) override;
    std::uint64_t Play(const AudioClip& clip, float volume, bool loop, double gameTime,
                       AudioBus bus) override;
    void SetLoop(std::uint64_t voice, bool loop) override;
    // Ends the voice at the recorder's clock.
    void Stop(std::uint64_t voice) override;
    void SetPaused(bool paused) override { _paused = paused; }
    bool IsPlaying(std::uint64_t voice) const override { return IsPlaying(voice, _now); }
    // Moves the clock to gameTime; it never runs backwards. Play moves it to its start time.
    void Advance(double gameTime) override;
    const std::vector<PlayedSound>& Played() const override { return _voices.Played(); }
    std::uint64_t FirstPlayedVoice() const override { return _voices.FirstVoice(); }

    // Whether the voice sounds at game time t, as things stand now (later stops are not foreseen).
    bool IsPlaying(std::uint64_t voice, double t) const;
    // Voices sounding at the clock.
    std::size_t PlayingCount() const;
    double Now() const { return _now; }
    bool Paused() const { return _paused; }

private:
    struct Voice {
        double lengthSeconds = 0.0;
        double endTime = std::numeric_limits<double>::infinity();
    };

    const Resources& _resources;
    Log& _log;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;
    VoiceList<Voice> _voices;
    double _now = 0.0;
    bool _paused = false;
};

} // namespace engine
