#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

class Character;

namespace engine {
class Camera;
}

// The end cards' "Replay": the level's last fall (the player's own on a loss, the last opponent's
// on a win) shown again at half speed from the engine's scene record, a camera of its own
// following the one who fell; a tap or any key ends it early, and the card comes back. It starts
// the record with the level and stops it once the last fall is in it (a replay asked for sooner
// plays behind the record as it comes in). Watching only: the match,
// the physics and the live camera go on as they would, and the replay writes nothing but its
// own trace events ("replay_started" with the name, "replay_ended").
class FallReplay : public engine::Component {
public:
    // The stretch shown: from a moment before the trap springs to a few seconds after it.
    static constexpr double LeadSeconds = 0.5;
    static constexpr double FallSeconds = 3.5;
    // Game seconds of the record shown per second of replay.
    static constexpr double Speed = 0.5;
    // How fast the replay's camera closes on its framing, per second.
    static constexpr float CameraFollowRate = 3.0f;
    // The narrowest the replay's camera zooms to keep a far flight in view, of its own field.
    static constexpr float MinZoomFraction = 0.3f;

    // Set in the scene: the end pages, hidden while the replay plays.
    engine::WeakRef<engine::SceneObject> _winPage;
    engine::WeakRef<engine::SceneObject> _losePage;

    // Shows the last fall again while an end page shows and a fall was recorded; the pages'
    // "Replay" buttons and the R key call it. False when it cannot start.
    bool Play();
    bool Playing() const { return _playing; }
    // The game time of the record on show.
    double ReplayTime() const { return _playTime; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void WatchFalls();
    void StopRecordingOnceFallen();
    void End();
    void FollowFaller(float deltaSeconds);
    engine::SceneObject* ShownPage() const;

    double _fallAt = 0.0;
    double _focusFrom = 0.0;
    bool _fallSeen = false;
    bool _lastFall = false;
    std::string _fallerName;

    bool _playing = false;
    double _playTime = 0.0;
    double _playEnd = 0.0;
    std::uint64_t _startFrame = 0;
    engine::WeakRef<engine::SceneObject> _hiddenPage;
    engine::WeakRef<engine::Camera> _liveCamera;
    engine::WeakRef<engine::SceneObject> _camera;
    glm::vec3 _cameraAt{0.0f};
    glm::quat _cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _fieldOfView = 60.0f;
    glm::vec3 _focusAtFall{0.0f};
};
