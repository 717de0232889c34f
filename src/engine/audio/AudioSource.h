#pragma once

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

protected:
    void OnDestroyed() override;

private:
    std::vector<std::uint64_t> _voices;
    bool _loop = false;
};

} // namespace engine
