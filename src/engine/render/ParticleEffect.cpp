/*
 * Emits a burst of particles once, at creation, then moves and ages them each frame until the last
 * one dies and the object is destroyed. Directions are drawn around +y and turned onto the
 * configured axis, then by the object's rotation. Colour and size are not stored but worked out on
 * request from a particle's age.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace engine {

namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The shortest turn that takes +y onto axis (a half turn about x when axis points down).
glm::quat FromUp(glm::vec3 axis) {
    const float length = glm::length(axis);
    // Written as a negated test so that a NaN length also ends in the identity rotation.
    if (!(length > 1e-6f)) {
        return {1.0f, 0.0f, 0.0f, 0.0f};
    }
    const glm::vec3 to = axis / length;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float cosine = glm::dot(up, to);
    // Near straight down the cross product and 1 + cosine both approach zero, leaving nothing to
    // normalise, so a fixed half turn is returned.
    if (cosine < -0.99999f) {
        return {0.0f, 1.0f, 0.0f, 0.0f};
    }
    const glm::vec3 turn = glm::cross(up, to);
    // Normalising (1 + cosine, cross product) yields the half-angle quaternion without
    // trigonometry: for +x it is (1, 0, 0, -1) scaled, a quarter turn about -z.
    return glm::normalize(glm::quat(1.0f + cosine, turn.x, turn.y, turn.z));
}
} // namespace

void ParticleEffect::OnCreate() {
    if (held) {
        // A held effect's particles come from outside; drawing none from the engine's random
        // stream keeps every later draw of a seeded run as it was.
        return;
    }
    Random& random = GetEngine().GetRandom();
    const glm::vec3 origin = Object().Position();
    const glm::quat rotation = Object().Rotation() * FromUp(settings.axis);
    const float spread =
        std::clamp(settings.spreadDegrees, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
    const int count = std::max(0, settings.burstCount);
    _particles.reserve(static_cast<std::size_t>(count));
    // Each particle takes four random draws in a fixed order: height, phi, speed, lifetime.
    // Reordering them changes what a seeded run shows.
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around +y: cos(theta) uniform in [cos(spread), 1].
        const float cosTheta = random.Range(std::cos(spread), 1.0f);
        // Rounding could push the square past 1; the clamp keeps the root from becoming NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const glm::vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        const float speed = random.Range(settings.minSpeed, settings.maxSpeed);
        // The floor keeps the later division of age by lifetime away from zero.
        const float lifetime =
            std::max(0.01f, random.Range(settings.minLifetimeSeconds, settings.maxLifetimeSeconds));
        _particles.push_back({origin, rotation * direction * speed, 0.0f, lifetime});
    }
}

void ParticleEffect::OnFrame() {
    if (held) {
        return;
    }
    const float dt = DeltaTime();
    // With drag 0.5 and a 0.1 s step, 0.95 of the velocity stays; the clamp makes a very long step
    // stop particles rather than reverse them.
    const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + settings.gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // A burst count of zero also ends here, on the first frame.
    if (_particles.empty() && !_finished) {
        _finished = true;
        GetScene().Destroy(Object());
    }
}

Colour ParticleEffect::ColourOf(const Particle& particle) const {
    // Held particles are not aged or removed here, so their age may lie beyond their lifetime; the
    // clamp then holds the end colour.
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    const Colour& a = settings.startColour;
    const Colour& b = settings.endColour;
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

float ParticleEffect::SizeOf(const Particle& particle) const {
    return Lerp(settings.startSize, settings.endSize,
                std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f));
}

ObjectTemplate ParticleEffect::MakeTemplate(std::string name, ParticleSettings settings) {
    // Copied first because name is moved into the template before the lambda captures.
    std::string objectName = name;
    return {std::move(name), [objectName, settings](Scene& scene) -> SceneObject& {
                SceneObject& object = scene.CreateObject(objectName);
                object.AddComponent<ParticleEffect>().settings = settings;
                return object;
            }};
}

} // namespace engine
