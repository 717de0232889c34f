/*
 * Simulates playback with arithmetic alone: each voice has a start and an end on a clock that
 * moves only in Play and Advance, and it sounds while the clock lies between them. Loop changes
 * and stops work by rewriting the end time, and queries compare against it. Pausing sets a flag
 * and leaves this clock alone.
 */
#include "engine/audio/AudioRecorder.h"

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cmath>

namespace engine {

AudioRecorder::AudioRecorder(const Resources& resources, Log& log) : _resources(resources), _log(log) {}

AudioClipPtr AudioRecorder::LoadClip(const std::string& path) {
    if (auto it = _clips.find(path); it != _clips.end()) {
        return it->second;
    }
    AudioClipPtr clip;
    if (auto sound = FindSoundFile(_resources, path); !sound) {
        _log.Warning("Cannot load sound " + sound.Error().Message());
    } else {
        clip = std::make_shared<AudioClip>(AudioClip{path, static_cast<float>(sound.Value().lengthSeconds)});
    }
    // Failures are kept too, so a missing sound is reported once, not at every request.
    _clips.emplace(path, clip);
    return clip;
}

std::uint64_t AudioRecorder::Play(const AudioClip& clip, float volume, bool loop, double gameTime,
                                  AudioBus bus) {
    // The clock moves first, so the ended test passed below judges older voices at this sound's
    // start time.
    Advance(gameTime);
    const double length = std::max(0.0, static_cast<double>(clip.lengthSeconds));
    // A 2 s clip started at 10 ends at 12, while a loop has an end the clock can't reach.
    Voice voice{length, loop ? std::numeric_limits<double>::infinity() : gameTime + length};
    // A voice has ended for good once the clock has passed its end: the clock never runs back.
    return _voices.Add(PlayedSound{clip.path, gameTime, volume, loop, bus}, voice,
                       [this](std::uint64_t, const Voice& v) { return v.endTime <= _now; });
}

void AudioRecorder::SetLoop(std::uint64_t voice, bool loop) {
    Voice* found = _voices.Find(voice);
    if (found == nullptr || !IsPlaying(voice, _now)) {
        // A sound that has ended stays ended: the flag is only noted.
        if (found != nullptr) {
            _voices.PlayedOf(voice).loop = loop;
        }
        return;
    }
    PlayedSound& played = _voices.PlayedOf(voice);
    played.loop = loop;
    if (loop) {
        found->endTime = std::numeric_limits<double>::infinity();
    } else if (found->lengthSeconds <= 0.0) {
        // Without a length there is no pass to finish, and the division below would be by zero.
        found->endTime = _now;
    } else {
        // The pass under way finishes.
        const double passes = std::ceil((_now - played.startTime) / found->lengthSeconds);
        // With a 2 s clip started at 10 and the clock at 13, ceil(1.5) gives 2 passes and an end
        // at 14. The minimum of one pass matters at the very start, where ceil gives 0 and the
        // sound would end at once.
        found->endTime = played.startTime + std::max(1.0, passes) * found->lengthSeconds;
    }
}

void AudioRecorder::Stop(std::uint64_t voice) {
    if (Voice* found = _voices.Find(voice)) {
        // The minimum keeps a voice that has already ended at its earlier end.
        found->endTime = std::min(found->endTime, _now);
    }
}

void AudioRecorder::Advance(double gameTime) {
    _now = std::max(_now, gameTime);
}

bool AudioRecorder::IsPlaying(std::uint64_t voice, double t) const {
    const Voice* found = _voices.Find(voice);
    // The end itself is excluded, so a stopped voice is silent at once, without waiting for the
    // clock to move.
    return found != nullptr && _voices.PlayedOf(voice).startTime <= t && t < found->endTime;
}

std::size_t AudioRecorder::PlayingCount() const {
    std::size_t count = 0;
    for (std::uint64_t voice = _voices.FirstVoice(); voice < _voices.EndVoice(); ++voice) {
        count += IsPlaying(voice) ? 1 : 0;
    }
    return count;
}

} // namespace engine
