/*
 * Does the whole springing in one call: the intact renderer, the broken copy and the splash are
 * each checked separately and logged if absent, so a missing one stops neither the others, the two
 * sounds nor the hand-on.
 */
#include "arena/IcePlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/EulerAngles.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "sound/SoundManager.h"

void IcePlatform::ActivatePlatform() {
    ReportActivated(Springs);
    engine::Scene& scene = GetScene();
    engine::Log& log = GetEngine().GetLog();
    const std::string where = "IcePlatform on \"" + Object().Name() + "\": ";

    if (auto* intact = Object().GetComponent<engine::MeshRenderer>()) {
        intact->SetEnabled(false);
    } else {
        log.Error(where + "no mesh renderer shows the intact ice");
    }
    SoundManager::PlaySound(scene, SoundType::Flop);

    engine::SceneObject* broken = _brokenIcePlatform.Get();
    if (broken != nullptr) {
        broken->SetActive(true);
        // Gathered only now, so the shards that just became active are pushed too.
        const glm::vec3 centre = Object().Position() - glm::vec3(0.0f, ExplosionDepth, 0.0f);
        // With the platform at y = 5 the centre lies at y = 4, so shards level with the slab are
        // thrown upwards as well as outwards.
        for (engine::RigidBody* shard : broken->GetComponentsInChildren<engine::RigidBody>()) {
            shard->AddExplosionForce(ExplosionStrength, centre, ExplosionRadius, 0.0f,
                                     engine::ForceMode::Force);
        }
    } else {
        log.Error(where + "no broken ice to show");
    }

    // The pointer is null until set, so it is tested before the template it points to.
    if (waterSplash != nullptr && *waterSplash) {
        scene.Instantiate(*waterSplash, nullptr, Object().Position(),
                          engine::QuatFromEuler({90.0f, 0.0f, 0.0f}));
    } else {
        log.Error(where + "no water splash to spawn");
    }

    // Whatever was missing above, the turn still moves on.
    INVOKE(RequestNextChallenger, HandOnSeconds);
    // Removal at 5 s comes 3 s after the hand-on at 2 s, so the shards outlast the turn.
    if (broken != nullptr) {
        scene.Destroy(*broken, RemoveBrokenSeconds);
    }
    SoundManager::PlaySound(scene, SoundType::IceBreak);
}
