#include "engine/core/EulerAngles.h"
#include "scenes/TurnTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace {

using engine::AnimProperty;

// The drawn pieces a pose moves, each turning about its joint (in its body part's units): the
// physics parts are left alone, so a falling body flails without fighting the physics.
struct Joint {
    std::string path;
    glm::vec3 pivot;
};
const std::array<Joint, 6> Joints{{{"Body/BodyVisual", {0.0f, -0.45f, 0.0f}},
                                   {"Head/HeadVisual", {0.0f, -0.26f, 0.0f}},
                                   {"ArmLeft/ArmLeftVisual", {0.0f, 0.175f, 0.0f}},
                                   {"ArmRight/ArmRightVisual", {0.0f, 0.175f, 0.0f}},
                                   {"LegLeft/LegLeftVisual", {0.0f, 0.12f, 0.0f}},
                                   {"LegRight/LegRightVisual", {0.0f, 0.12f, 0.0f}}}};
enum { Body, Head, ArmLeft, ArmRight, LegLeft, LegRight };

struct Pose {
    std::array<glm::vec3, 6> euler{}; // degrees per joint
    float lift = 0.0f;                // the whole figure, upwards
};
using PoseAt = std::function<Pose(float seconds)>;

float Smooth(float u) {
    u = glm::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

// A clip sampled from a pose function: rotation and position keys per joint, so each piece
// swings about its joint rather than its centre.
engine::AnimClip Sampled(float duration, bool loop, const PoseAt& at) {
    constexpr float Step = 1.0f / 30.0f;
    engine::AnimClip clip{duration, loop, {}};
    std::array<engine::AnimTrack, 6> rotations;
    std::array<engine::AnimTrack, 6> positions;
    for (std::size_t j = 0; j < Joints.size(); ++j) {
        rotations[j] = {Joints[j].path, AnimProperty::LocalRotation, {}, engine::Ease::Linear};
        positions[j] = {Joints[j].path, AnimProperty::LocalPosition, {}, engine::Ease::Linear};
    }
    const int steps = std::max(1, static_cast<int>(std::ceil(duration / Step)));
    for (int i = 0; i <= steps; ++i) {
        const float t = std::min(duration, static_cast<float>(i) * Step);
        const Pose pose = at(t);
        for (std::size_t j = 0; j < Joints.size(); ++j) {
            const glm::vec3 p = Joints[j].pivot;
            const glm::vec3 centre =
                p + engine::QuatFromEuler(pose.euler[j]) * -p + glm::vec3(0.0f, pose.lift, 0.0f);
            rotations[j].keys.push_back({t, glm::vec4(pose.euler[j], 0.0f)});
            positions[j].keys.push_back({t, glm::vec4(centre, 0.0f)});
        }
    }
    for (std::size_t j = 0; j < Joints.size(); ++j) {
        clip.tracks.push_back(std::move(rotations[j]));
        clip.tracks.push_back(std::move(positions[j]));
    }
    return clip;
}

Pose Rest() {
    return {};
}

// Arms up in a V, shaken a little, and a hop every 0.6 s.
Pose CheerUp(float u) {
    Pose pose;
    pose.euler[ArmLeft] = {0.0f, 0.0f, -150.0f * Smooth(u)};
    pose.euler[ArmRight] = {0.0f, 0.0f, 150.0f * Smooth(u)};
    pose.euler[Head] = {-10.0f * Smooth(u), 0.0f, 0.0f};
    return pose;
}
Pose CheerHop(float t) {
    Pose pose = CheerUp(1.0f);
    const float phase = std::fmod(t, 0.6f) / 0.6f;
    pose.lift = 0.22f * std::sin(phase * glm::pi<float>());
    // Knees tuck on the way up.
    pose.euler[LegLeft].x = -18.0f * std::sin(phase * glm::pi<float>());
    pose.euler[LegRight].x = -18.0f * std::sin(phase * glm::pi<float>());
    return pose;
}

// Head down, shoulders forward, arms hanging close.
Pose Slump(float t) {
    const float u = Smooth(t / 0.5f);
    Pose pose;
    pose.euler[Body] = {14.0f * u, 0.0f, 0.0f};
    pose.euler[Head] = {32.0f * u, 0.0f, 0.0f};
    pose.euler[ArmLeft] = {10.0f * u, 0.0f, 6.0f * u};
    pose.euler[ArmRight] = {10.0f * u, 0.0f, -6.0f * u};
    pose.lift = -0.05f * u;
    return pose;
}

// Arms windmilling out of phase, legs kicking.
Pose Flail(float t) {
    const float w = 2.0f * glm::pi<float>() * t / 0.5f;
    Pose pose;
    pose.euler[ArmLeft] = {40.0f * std::sin(w), 0.0f, -110.0f + 45.0f * std::cos(w)};
    pose.euler[ArmRight] = {-40.0f * std::sin(w), 0.0f, 110.0f - 45.0f * std::cos(w + 1.0f)};
    pose.euler[LegLeft] = {35.0f * std::sin(w), 0.0f, -12.0f};
    pose.euler[LegRight] = {-35.0f * std::sin(w), 0.0f, 12.0f};
    pose.euler[Head] = {0.0f, 0.0f, 10.0f * std::sin(w * 0.5f)};
    return pose;
}

} // namespace

engine::AnimatorGraphPtr ContestantPoseGraph() {
    static const engine::AnimatorGraphPtr graph = [] {
        auto g = std::make_shared<engine::AnimatorGraph>();
        g->states = {{"Idle", Sampled(0.0f, false, [](float) { return Rest(); })},
                     {"Cheer", Sampled(0.3f, false, [](float t) { return CheerUp(t / 0.3f); })},
                     {"CheerLoop", Sampled(0.6f, true, CheerHop)},
                     {"Slump", Sampled(0.5f, false, Slump)},
                     {"Flail", Sampled(0.5f, true, Flail)}};
        using engine::IfBool;
        struct PoseState {
            const char* state;
            const char* parameter;
        };
        const PoseState poses[] = {
            {"Cheer", "Happy"}, {"CheerLoop", "Happy"}, {"Slump", "Sad"}, {"Flail", "Fall"}};
        // The character sets at most one of the three; a pose ends when its bool is cleared, and a
        // new pose takes over from another directly.
        for (const PoseState& from : {PoseState{"Idle", ""}, poses[0], poses[1], poses[2], poses[3]}) {
            for (const char* to : {"Flail", "Slump", "Cheer"}) {
                const PoseState& target =
                    *std::find_if(std::begin(poses), std::end(poses),
                                  [to](const PoseState& p) { return std::string(p.state) == to; });
                if (std::string(from.parameter) != target.parameter) {
                    g->transitions.push_back({from.state, to, {IfBool(target.parameter)}});
                }
            }
            if (*from.parameter != '\0') {
                g->transitions.push_back({from.state, "Idle", {IfBool(from.parameter, false)}});
            }
        }
        g->transitions.push_back({"Cheer", "CheerLoop", {}, true});
        return g;
    }();
    return graph;
}
