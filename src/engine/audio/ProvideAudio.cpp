#include "engine/audio/ProvideAudio.h"

#include "engine/core/Engine.h"

namespace engine {

AudioOutput& ProvideAudio(Engine& engine, std::unique_ptr<AudioOutput> output) {
    AudioOutput& provided = engine.Provide<AudioOutput>(std::move(output));
    // Looked up each frame rather than captured: a later Provide replaces the service.
    engine.AddSystem(FramePhase::Draw, [&engine](float) {
        if (AudioOutput* audio = engine.ServiceOrNull<AudioOutput>()) {
            audio->Advance(engine.Time().time);
        }
    });
    return provided;
}

} // namespace engine
