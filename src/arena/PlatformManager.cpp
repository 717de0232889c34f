/*
 * Fills a grid with platform and contestant pairs on the first frame, then drops them one by one
 * from a routine that OnFrame starts. The two lists are parallel: OnFirstFrame appends to both
 * together and Fall erases from both together, so a shared index is all that ties a contestant to
 * its platform there.
 */
#include "arena/PlatformManager.h"

#include "arena/BasePlatform.h"
#include "contestants/Character.h"
#include "engine/core/Engine.h"

#include <glm/gtc/quaternion.hpp>

void PlatformManager::OnFirstFrame() {
    engine::Scene& scene = GetScene();
    if (_platformTemplate == nullptr || _aiTemplate == nullptr) {
        GetEngine().GetLog().Error("PlatformManager: a template is not set; the arena stays empty");
        return;
    }
    engine::SceneObject& root = scene.CreateObject("Platforms");
    for (std::int32_t i = 0; i < _widthCount; ++i) {
        for (std::int32_t j = 0; j < _depthCount; ++j) {
            // With the default spacing of 5 and shift of 1, cell i = 2, j = 1 stands at x = 2 * 5
            // + 1 = 11 and z = 1 * 5 + 1 = 6.
            const glm::vec3 position{static_cast<float>(i) * _width + _widthSpace, 0.0f,
                                     static_cast<float>(j) * _depth + _depthSpace};
            const glm::quat upright{1.0f, 0.0f, 0.0f, 0.0f};
            engine::SceneObject& platformObject =
                scene.Instantiate(*_platformTemplate, &root, position, upright);
            BasePlatform* platform = platformObject.GetComponentInChildren<BasePlatform>();
            engine::SceneObject& aiObject = scene.Instantiate(*_aiTemplate, &root, position, upright);
            Character* contestant = aiObject.GetComponentInChildren<Character>();
            if (platform == nullptr || contestant == nullptr) {
                // Every cell comes from the same two templates, so the first shows the fault.
                GetEngine().GetLog().Error(platform == nullptr
                                               ? "PlatformManager: the platform template has no platform; "
                                                 "the arena stays empty"
                                               : "PlatformManager: the opponent template has no Character; "
                                                 "the arena stays empty");
                // Both new objects were created under the root, so they go with it. The lists are
                // still empty, and Fall then ends at once.
                scene.Destroy(root);
                return;
            }
            platform->SetCharacter(*contestant);
            contestant->CharacterPlatform = platform;
            contestant->SetRagdollMode(_ragdollActive);
            _platformList.emplace_back(platform);
            _characterList.emplace_back(contestant);
        }
    }
}

void PlatformManager::OnFrame() {
    _timer += DeltaTime();
    // The timer keeps growing after this, so the flag is what keeps a second Fall from starting.
    if (_timer > 2.0f && !_isFalled) {
        _isFalled = true;
        StartRoutine(Fall());
    }
}

engine::Routine PlatformManager::Fall() {
    while (!_platformList.empty()) {
        // The index is valid only because Range leaves out its upper bound.
        const int k = GetEngine().GetRandom().Range(0, static_cast<int>(_platformList.size()));
        const auto index = static_cast<std::size_t>(k);
        // Something else may have destroyed a platform or its contestant meanwhile.
        if (BasePlatform* platform = _platformList[index].Get()) {
            platform->ActivatePlatform();
        }
        if (Character* contestant = _characterList[index].Get()) {
            contestant->PlayFallingAnim(true);
        }
        // Erased even when the object behind the entry is gone; otherwise the loop would not end,
        // and erasing from one list alone would shift the pairs.
        _platformList.erase(_platformList.begin() + k);
        _characterList.erase(_characterList.begin() + k);
        co_await engine::NextFrame{};
    }
}
