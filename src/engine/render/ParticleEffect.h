#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"
#include "engine/core/Image.h"
#include "engine/core/Templates.h"

#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine {

// What a burst looks like. Each particle lives lifetimeSeconds (a random value in the range),
// starts at the object's position moving at a random speed within spreadDegrees of axis (in the
// object's own axes), falls with gravity, and blends from the start to the end colour and size.
struct ParticleSettings {
    int burstCount = 24;
    float minLifetimeSeconds = 0.6f;
    float maxLifetimeSeconds = 1.0f;
    float minSpeed = 2.0f; // metres per second
    float maxSpeed = 4.0f;
    float spreadDegrees = 45.0f; // 180: every direction
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.5f; // fraction of velocity lost per second
    Colour startColour{1.0f, 1.0f, 1.0f, 1.0f};
    Colour endColour{1.0f, 1.0f, 1.0f, 0.0f};
    float startSize = 0.2f; // metres across
    float endSize = 0.05f;
    ImagePtr image; // null: soft round dots
};

// A burst of camera-facing quads. It emits when created and removes its object once the last
// particle has died (particles keep their world positions if the object moves).
class ParticleEffect : public Component {
public:
    ParticleSettings settings;
    // A held effect emits nothing, moves nothing and never removes itself: its particles are
    // whatever SetParticles last gave it (a replay shows recorded ones). Set before creation.
    bool held = false;

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };
    const std::vector<Particle>& Particles() const { return _particles; }
    // Replaces the particles, reusing their memory once it is large enough.
    void SetParticles(std::span<const Particle> particles) {
        _particles.assign(particles.begin(), particles.end());
    }
    // Colour and size of a particle now.
    Colour ColourOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

    // A template whose copies are a bare object carrying this effect.
    static ObjectTemplate MakeTemplate(std::string name, ParticleSettings settings);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::vector<Particle> _particles;
    bool _finished = false;
};

} // namespace engine
