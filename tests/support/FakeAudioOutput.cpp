/*
 * Answers audio calls from the tables a test fills in, and records each start under a voice number
 * that is its position counted from 1.
 */
#include "FakeAudioOutput.h"

#include <algorithm>

namespace test_support {

engine::AudioClipPtr FakeAudioOutput::LoadClip(const std::string& path) {
    // Noted before the lookup in Missing, so failed loads are listed too.
    Loaded.push_back(path);
    if (Missing.contains(path)) {
        return nullptr;
    }
    auto it = LengthSeconds.find(path);
    return std::make_shared<engine::AudioClip>(
        engine::AudioClip{path, it != LengthSeconds.end() ? it->second : DefaultLengthSeconds});
}

std::uint64_t FakeAudioOutput::Play(const engine::AudioClip& clip, float volume, bool loop, double gameTime,
                                    engine::AudioBus bus) {
    _played.push_back({clip.path, gameTime, volume, loop, bus});
    _loops.push_back(loop);
    return _played.size();
}

void FakeAudioOutput::SetLoop(std::uint64_t voice, bool loop) {
    // Voice 1 is element 0. Voice 0 or an unknown voice makes at() throw.
    _loops.at(voice - 1) = loop;
    _played.at(voice - 1).loop = loop;
}

int FakeAudioOutput::PlayCount(const std::string& path) const {
    return static_cast<int>(
        std::count_if(_played.begin(), _played.end(), [&path](const auto& p) { return p.clip == path; }));
}

} // namespace test_support
