#include "arena/CatapultMast.h"

#include "arena/CatapulPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/EulerAngles.h"
#include "engine/core/SceneObject.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

constexpr float ArrivedDegrees = 1.0f;
constexpr float ReleaseDelaySeconds = 0.1f;
// Below this the arm stands upright (or upside down) and there is no axis to turn about.
constexpr float MinAxisLength = 1e-6f;

} // namespace

float CatapultMast::AngleDifference(float angle1, float angle2) {
    // fmod truncates towards zero and keeps the dividend's sign, hence the second wrap.
    float r = std::fmod(angle2 - angle1 + 180.0f, 360.0f) - 180.0f;
    if (r < -180.0f) {
        r += 360.0f;
    }
    return r;
}

glm::vec3 CatapultMast::SwingVelocityAt(glm::vec3 worldPosition) const {
    return glm::cross(_swingAngularVelocity, worldPosition - _swingPivot);
}

void CatapultMast::OnCreate() {
    if (!_rotationPoint) {
        GetEngine().GetLog().Error("Catapult arm \"" + Object().Name() +
                                   "\" has no pivot; it will not swing");
    }
    engine::SceneObject* rope = _rope.Get();
    if (rope == nullptr) {
        GetEngine().GetLog().Error("Catapult arm \"" + Object().Name() + "\" has no rope");
        return;
    }
    const auto& links = rope->Children();
    // The last child is the anchor: it stays with the arm.
    for (std::size_t i = 0; i + 1 < links.size(); ++i) {
        if (engine::RigidBody* body = links[i]->GetComponent<engine::RigidBody>()) {
            _ropeChainList.emplace_back(*body);
        } else {
            GetEngine().GetLog().Error("Rope link \"" + links[i]->Name() + "\" of \"" + Object().Name() +
                                       "\" has no rigid body");
        }
    }
}

void CatapultMast::OnFrame() {
    if (!_trigger) {
        return;
    }
    if (!_ropeActive) {
        _ropeActive = true;
        for (const auto& link : _ropeChainList) {
            if (engine::RigidBody* body = link.Get()) {
                body->SetKinematic(false);
            }
        }
    }
    engine::SceneObject& arm = Object();
    const float d = AngleDifference(arm.EulerAngles().z, _targetAngle);
    if (std::abs(d) <= ArrivedDegrees) {
        // Repeats while the arm rests; only the first call still finds a joint to remove.
        INVOKE(BreakConnection, ReleaseDelaySeconds);
        return;
    }
    engine::SceneObject* pivot = _rotationPoint.Get();
    if (pivot == nullptr) {
        return;
    }
    // The axis tilts the arm's up direction towards the world's up, whatever the sign of d.
    const glm::quat rotation = arm.Rotation();
    const glm::vec3 axis = glm::cross(glm::vec3(0.0f, -1.0f, 0.0f), rotation * glm::vec3(0.0f, 1.0f, 0.0f));
    const float length = glm::length(axis);
    if (length < MinAxisLength) {
        return;
    }
    const glm::vec3 unit = axis / length;
    float degrees = _speed * DeltaTime();
    // A long frame (or a fast arm) would carry the arm over the 1° window and on to upright with
    // the body still tied on; the step that would pass the target ends on it instead.
    const float moved = AngleDifference(
        arm.EulerAngles().z, engine::EulerFromQuat(glm::angleAxis(glm::radians(degrees), unit) * rotation).z);
    if (moved * d > 0.0f && std::abs(d) < std::abs(moved)) {
        degrees *= d / moved;
    }
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), unit);
    const glm::vec3 centre = pivot->Position();
    arm.SetPosition(centre + turn * (arm.Position() - centre));
    arm.SetRotation(turn * rotation);
    _swingAngularVelocity = unit * glm::radians(_speed);
    _swingPivot = centre;
}

void CatapultMast::BreakConnection() {
    if (::CatapulPlatform* platform = CatapulPlatform.Get()) {
        platform->BreakConnectionPoint();
    }
}
