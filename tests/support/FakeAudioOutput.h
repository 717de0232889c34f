#pragma once

#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace test_support {

// An audio output that plays nothing: it records what was loaded and played, and gives every
// clip a fixed length (or the one set for its path). Paths in Missing load as absent.
class FakeAudioOutput : public engine::AudioOutput {
public:
    float DefaultLengthSeconds = 0.5f;
    std::map<std::string, float> LengthSeconds;
    std::set<std::string> Missing;

    std::vector<std::string> Loaded;
    std::vector<std::uint64_t> StoppedVoices;

    engine::AudioClipPtr LoadClip(const std::string& path) override;
    std::uint64_t Play(const engine::AudioClip& clip, float volume, bool loop, double gameTime,
                       engine::AudioBus bus) override;
    void SetLoop(std::uint64_t voice, bool loop) override;
    void Stop(std::uint64_t voice) override { StoppedVoices.push_back(voice); }
    void SetPaused(bool) override {}
    // Playing means started and not stopped: the fake keeps no clock.
    bool IsPlaying(std::uint64_t voice) const override {
        return voice >= 1 && voice <= _played.size() &&
               std::find(StoppedVoices.begin(), StoppedVoices.end(), voice) == StoppedVoices.end();
    }
    void Advance(double) override {}
    const std::vector<engine::PlayedSound>& Played() const override { return _played; }

    // How many times the clip at path has been started.
    int PlayCount(const std::string& path) const;
    // The loop flag of the n-th sound started, as it stands now.
    bool IsLooping(std::size_t n) const { return _loops.at(n); }

private:
    std::vector<engine::PlayedSound> _played;
    std::vector<bool> _loops;
};

} // namespace test_support
