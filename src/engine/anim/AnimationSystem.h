#pragma once

namespace engine {

class Scene;

// The animation slot of the engine's frame: advances every active, enabled animator of the scene
// by the frame's step, in creation order, after the game's own steps of the frame.
class AnimationSystem {
public:
    void Advance(Scene& scene, float deltaSeconds);
};

} // namespace engine
