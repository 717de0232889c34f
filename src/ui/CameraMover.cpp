#include "ui/CameraMover.h"

#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "match/GameManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {

constexpr float kZeroLength = 0.00001f;
constexpr float kArrivalDistance = 0.1f;
// Two unit directions count as the same when their difference is this short, squared.
constexpr float kSameDirection = 9.9999994e-11f;

glm::vec3 DirectionOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > kZeroLength ? v / length : glm::vec3(0.0f);
}

} // namespace

void CameraMover::OnCreate() {
    if (GameManager* manager = GameManager::FindOrNull(*this, "RegisterListener")) {
        manager->RegisterListener(*this);
    }
}

void CameraMover::OnDestroyed() {
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->UnregisterListener(*this);
    }
}

void CameraMover::ChallengerChanged(Character& character) {
    const glm::vec3 camera = Object().Position();
    // Only the sideways coordinate changes: height, depth and rotation stay.
    _targetPos = {character.Object().Position().x, camera.y, camera.z};
    _move = true;
    _targetDirection = DirectionOrZero(camera - _targetPos);
}

void CameraMover::QuestionChanged(QuestionPtr) {}

void CameraMover::OnFrame() {
    if (!_move) {
        return;
    }
    const float t = std::clamp(DeltaTime() * _speed, 0.0f, 1.0f);
    const glm::vec3 camera = Object().Position();
    const glm::vec3 moved = camera + (_targetPos - camera) * t;
    Object().SetPosition(moved);
    const glm::vec3 d = moved - _targetPos;
    if (glm::length(d) >= kArrivalDistance) {
        const glm::vec3 difference = DirectionOrZero(d) - _targetDirection;
        if (glm::dot(difference, difference) < kSameDirection) {
            return;
        }
        // Past the target, or the glide began on it: arrived all the same.
    }
    _move = false;
    GetEngine().GetTrace().Write("camera_arrived", {{"x", moved.x}});
    if (GameManager* manager = GameManager::FindOrNull(*this, "NextQuestion")) {
        manager->NextQuestion();
    }
}
