#pragma once

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

// Plays sounds from its object through the engine's AudioOutput. Its voices stop when it is
// destroyed, so a sound ends with its object (and with its scene).
class AudioSource : public Component {
public:
    // Starts clip at volume scale (1 = as recorded), without stopping earlier sounds.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    bool Loop() const { return _loop; }
    // Applies to the sounds playing now and to later ones.
    void SetLoop(bool loop);
    AudioBus Bus() const { return _bus; }
    // Applies to sounds started later.
    void SetBus(AudioBus bus) { _bus = bus; }

protected:
    void OnDestroyed() override;

private:
    std::vector<std::uint64_t> _voices;
    bool _loop = false;
    AudioBus _bus = AudioBus::Effects;
};

} // namespace engine
