#include "arena/GatePlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {

constexpr float ArrivedDistance = 0.01f;
constexpr float PhaseDelaySeconds = 1.0f;

// Moves the half the fraction t of the way left to target; true once it is within reach of it.
bool EaseTowards(engine::SceneObject& half, glm::vec3 target, float t) {
    const glm::vec3 p = half.LocalPosition();
    half.SetLocalPosition(p + (target - p) * t);
    return glm::distance(half.LocalPosition(), target) < ArrivedDistance;
}

} // namespace

bool GatePlatform::HasHalves() {
    if (_gateLeft && _gateRight) {
        return true;
    }
    if (!_reportedMissingHalf) {
        _reportedMissingHalf = true;
        GetEngine().GetLog().Error("GatePlatform on '" + Object().Name() +
                                   "': a floor half is missing; the trapdoor stays shut");
    }
    return false;
}

void GatePlatform::OnStart() {
    if (!HasHalves()) {
        return;
    }
    _gateLeftInitPos = _gateLeft->LocalPosition();
    _gateRightInitPos = _gateRight->LocalPosition();
    _gateLeftTarget = _gateLeft->LocalPosition() - glm::vec3(-1.0f, 0.0f, 0.0f) * _distance;
    _gateRightTarget = _gateRight->LocalPosition() - glm::vec3(1.0f, 0.0f, 0.0f) * _distance;
}

void GatePlatform::OnUpdate() {
    if (!_gateOpen && !_closeAnimActive) {
        return;
    }
    if (!HasHalves()) {
        // A half went during the cycle: stop here, and still hand on once.
        _gateOpen = false;
        _closeAnimActive = false;
        INVOKE(RequestNextChallenger, PhaseDelaySeconds);
        return;
    }
    const float t = std::clamp(DeltaTime() * _gateSpeed, 0.0f, 1.0f);
    if (_gateOpen) {
        EaseTowards(*_gateLeft, _gateLeftTarget, t);
        // Only the right half decides: the left one moves the same way by the same factor.
        if (EaseTowards(*_gateRight, _gateRightTarget, t)) {
            _gateOpen = false;
            INVOKE(CloseGate, PhaseDelaySeconds);
        }
    } else {
        EaseTowards(*_gateLeft, _gateLeftInitPos, t);
        if (EaseTowards(*_gateRight, _gateRightInitPos, t)) {
            _closeAnimActive = false;
            INVOKE(RequestNextChallenger, PhaseDelaySeconds);
        }
    }
}

void GatePlatform::ActivatePlatform() {
    ReportActivated(Springs);
    // Sprung is sprung: the sound plays whether or not the floor can open.
    SoundManager::PlaySound(GetScene(), SoundType::Flop);
    if (!HasHalves()) {
        // Nothing opens, but the match must not stall on a broken trap: hand on after the two
        // waits of a cycle, as a trapdoor that opens and closes in no time would.
        INVOKE(RequestNextChallenger, 2.0f * PhaseDelaySeconds);
        return;
    }
    _gateOpen = true;
}

void GatePlatform::CloseGate() {
    _gateOpen = false;
    _closeAnimActive = true;
}
