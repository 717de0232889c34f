/*
 * Forwards an object's sounds to the engine's audio output and keeps the returned voice ids, so
 * that a later loop change or destruction reaches sounds already started. Without an output
 * nothing plays, but the loop flag is still kept for later sounds.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    AudioOutput* output = GetEngine().AudioOrNull();
    if (clip == nullptr || output == nullptr) {
        return;
    }
    _voices.push_back(output->Play(*clip, volumeScale, _loop, GetEngine().Time().time, _bus));
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (AudioOutput* output = GetEngine().AudioOrNull()) {
        for (std::uint64_t voice : _voices) {
            output->SetLoop(voice, loop);
        }
    }
}

void AudioSource::OnDestroyed() {
    if (AudioOutput* output = GetEngine().AudioOrNull()) {
        for (std::uint64_t voice : _voices) {
            output->Stop(voice);
        }
    }
    _voices.clear();
}

} // namespace engine
