#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoiceList.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

struct Mix_Chunk;

namespace engine {

class Log;
class Resources;

// Real playback on SDL2_mixer: 44100 Hz stereo, one mixer channel per voice, more channels
// whenever all are busy, one decoded chunk per clip path. It records what it plays as the
// recorder does. SDL_mixer has one device per process, so only one of these can be open.
//
// Sounds asked for during a frame start at Advance, after the frame's game steps, so that a
// loop flag set just after Play (as the game does for its music) starts a seamless loop.
// Turning the loop on for a voice already heard keeps its pass and repeats it from the first
// Advance after the pass ended (a gap of at most a frame, once); turning it off lets the pass
// finish, timed by the wall clock, so a pause during that pass can cut it short.
class MixerAudioOutput : public AudioOutput {
public:
    // The mixer when the sound device opens; otherwise a recorder, and one log line saying why.
    // resources and log must outlive the output.
    static std::unique_ptr<AudioOutput> Create(const Resources& resources, Log& log);
    // The mixer, or null and the reason in error.
    static std::unique_ptr<MixerAudioOutput> TryOpen(const Resources& resources, Log& log,
                                                     std::string& error);

    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    // Cached per path; a clip that cannot be read is logged once and stays null.
    AudioClipPtr LoadClip(const std::string& path) override;
    // Volume 0..1 (the mixer cannot amplify; more is played as 1).
    std::uint64_t Play(const AudioClip& clip, float volume, bool loop, double gameTime,
                       AudioBus bus) override;
    void SetLoop(std::uint64_t voice, bool loop) override;
    void Stop(std::uint64_t voice) override;
    void SetPaused(bool paused) override;
    bool IsPlaying(std::uint64_t voice) const override;
    void Advance(double gameTime) override;
    const std::vector<PlayedSound>& Played() const override { return _voices.Played(); }
    std::uint64_t FirstPlayedVoice() const override { return _voices.FirstVoice(); }

    // Mixer channels allocated so far.
    int ChannelCount() const { return static_cast<int>(_channelOwner.size()); }
    // The mixer's volume (0..128) of the channel a voice plays on; -1 once it plays on none.
    int MixerVolume(std::uint64_t voice) const;

protected:
    void ApplyBusVolume(AudioBus bus) override;

private:
    MixerAudioOutput(const Resources& resources, Log& log);

    enum class VoiceState { Queued, Started, Ended };
    struct Voice {
        Mix_Chunk* chunk = nullptr;
        double lengthSeconds = 0.0;
        VoiceState state = VoiceState::Queued;
        int channel = -1;
        bool looping = false;         // started with endless repeats
        std::uint32_t startTicks = 0; // SDL ticks of the current start
    };
    // A clip is known by its WAV header when it is loaded and decoded when it is first played:
    // a level loads every sound of the game and plays one of the three musics.
    struct LoadedClip {
        AudioClipPtr clip;
        std::filesystem::path file; // empty: nothing to decode (missing, or no samples)
        Mix_Chunk* chunk = nullptr;
        bool decoded = false;
    };
    // The clip's samples, decoded on first use; null (said once) when they cannot be.
    Mix_Chunk* ChunkOf(LoadedClip& loaded);

    bool OwnsChannel(std::uint64_t voice, const Voice& state) const;
    int FreeChannel();
    void Start(std::uint64_t voice, Voice& state, int channel, bool loop);
    // The voice's volume on the mixer's scale, 0 while its bus is muted.
    int ChannelVolume(std::uint64_t voice) const;

    const Resources& _resources;
    Log& _log;
    std::map<std::string, LoadedClip, std::less<>> _clips;
    std::set<std::string> _unplayable; // clips the mixer refused to play, reported once
    VoiceList<Voice> _voices;
    std::vector<std::uint64_t> _queued;       // voices to start at the next Advance
    std::vector<std::uint64_t> _started;      // voices that may still sound
    std::vector<std::uint64_t> _channelOwner; // the voice last started on each channel
    int _frameBytes = 4;
    int _frequency = 44100;
    bool _paused = false;
};

} // namespace engine
