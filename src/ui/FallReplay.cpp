#include "ui/FallReplay.h"

#include "arena/BasePlatform.h"
#include "contestants/AI.h"
#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRecorder.h"
#include "match/GameManager.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace {

// Any key pressed this frame, or a touch that began: what ends a replay early.
bool AnyPressOrTap(const engine::Input& input) {
    for (const engine::InputEvent& event : input.FrameEvents()) {
        if (event.type == engine::InputEventType::KeyDown && !event.repeat) {
            return true;
        }
    }
    for (int i = 0; i < input.TouchCount(); ++i) {
        if (input.GetTouch(i).phase == engine::TouchPhase::Began) {
            return true;
        }
    }
    return false;
}

} // namespace

void FallReplay::OnCreate() {
    engine::SceneRecorder& recorder = GetEngine().Recorder();
    recorder.Clear();
    recorder.Start();
}

void FallReplay::OnDestroyed() {
    // The scene is going: the engine's record forgets its stand-ins with it.
    _playing = false;
}

engine::SceneObject* FallReplay::ShownPage() const {
    for (const engine::WeakRef<engine::SceneObject>* page : {&_winPage, &_losePage}) {
        if (engine::SceneObject* object = page->Get(); object != nullptr && object->ActiveInHierarchy()) {
            return object;
        }
    }
    return nullptr;
}

void FallReplay::WatchFalls() {
    engine::SceneRecorder& recorder = GetEngine().Recorder();
    for (BasePlatform* platform : GetScene().FindComponents<BasePlatform>()) {
        if (!platform->Sprung() || (_fallSeen && platform->SprungAt() <= _fallAt)) {
            continue;
        }
        _fallSeen = true;
        _fallAt = platform->SprungAt();
        const Character* faller = platform->character.Get();
        _fallerName = faller != nullptr ? faller->CharacterName : std::string();
        const engine::SceneObject* focus = nullptr;
        if (faller != nullptr) {
            const engine::RigidBody* body = faller->GetMainBody();
            focus = body != nullptr ? &body->Object() : &faller->Object();
        }
        recorder.SetFocus(focus);
        // Seen a frame after the spring at most; the samples before it follow someone else.
        _focusFrom = GetEngine().Time().time;
        // The player's fall ends the level, and so does the fall of the last opponent (taken
        // off the turn order as its trap springs): no fall can come after either.
        const GameManager* manager = GameManager::Instance.Get();
        const bool player = faller != nullptr && faller->Object().GetComponent<AI>() == nullptr;
        _lastFall = player || (manager != nullptr && manager->_challengerList.size() <= 1);
    }
    StopRecordingOnceFallen();
}

void FallReplay::StopRecordingOnceFallen() {
    // The record stops once it holds the whole of the last fall, so a replay asked for later
    // still finds it; the outcome decided counts as well, whatever led to it.
    engine::SceneRecorder& recorder = GetEngine().Recorder();
    const GameManager* manager = GameManager::Instance.Get();
    const bool decided = _lastFall || (manager != nullptr && manager->GameFinish);
    if (recorder.Recording() && _fallSeen && decided && GetEngine().Time().time >= _fallAt + FallSeconds) {
        recorder.Stop();
    }
}

bool FallReplay::Play() {
    engine::Engine& engine = GetEngine();
    engine::SceneRecorder& recorder = engine.Recorder();
    engine::SceneObject* page = ShownPage();
    if (_playing || page == nullptr) {
        return false;
    }
    if (!_fallSeen || recorder.Empty()) {
        engine.GetLog().Info("Replay: no fall was recorded");
        return false;
    }
    // Asked for before the fall is all recorded, the replay shows what comes in as it plays:
    // at half speed it never catches up with the record.
    const double start = std::max(recorder.OldestTime(), _fallAt - LeadSeconds);
    _playEnd =
        recorder.Recording() ? _fallAt + FallSeconds : std::min(recorder.NewestTime(), _fallAt + FallSeconds);
    if (!(_playEnd > start)) {
        engine.GetLog().Info("Replay: too little of the fall was recorded");
        return false;
    }
    _playTime = start;

    // A camera of the replay's own, so the live one (and whatever glides it) is left as it is.
    engine::Camera* live = engine::Camera::Main(GetScene());
    engine::SceneObject& cameraObject = GetScene().CreateObject("ReplayCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    if (live != nullptr) {
        camera.fieldOfViewDegrees = live->fieldOfViewDegrees;
        camera.nearPlane = live->nearPlane;
        camera.farPlane = live->farPlane;
        camera.worldCanvasScale = live->worldCanvasScale;
        camera.clearTop = live->clearTop;
        camera.clearBottom = live->clearBottom;
        camera.lensShift = live->lensShift;
        live->SetEnabled(false);
        _liveCamera = *live;
        cameraObject.SetPosition(live->Object().Position());
        cameraObject.SetRotation(live->Object().Rotation());
    }
    _camera = cameraObject;
    // The camera stood as it does for every turn, only along the row, on the one who fell.
    _cameraAt = cameraObject.Position();
    if (recorder.TryFocusAt(_focusFrom, _focusAtFall)) {
        _cameraAt.x = _focusAtFall.x;
    } else {
        _focusAtFall = _cameraAt + cameraObject.Rotation() * glm::vec3(0.0f, 0.0f, -10.0f);
    }
    cameraObject.SetPosition(_cameraAt);
    _cameraRotation = cameraObject.Rotation();
    _fieldOfView = camera.fieldOfViewDegrees;

    page->SetActive(false);
    _hiddenPage = *page;
    recorder.BeginPlayback(GetScene());
    recorder.ShowAt(_playTime);
    _playing = true;
    _startFrame = engine.Time().frame;
    engine.GetTrace().Write("replay_started", {{"name", _fallerName}});
    engine.GetLog().Info(
        "Replay of " + std::to_string(_playEnd - start) + " s: " + std::to_string(recorder.TrackCount()) +
        " moving meshes recorded" +
        (recorder.LeftOut() > 0 ? ", " + std::to_string(recorder.LeftOut()) + " left out" : ""));
    return true;
}

void FallReplay::End() {
    _playing = false;
    GetEngine().Recorder().EndPlayback();
    if (engine::SceneObject* camera = _camera.Get()) {
        GetScene().Destroy(*camera);
        camera->SetActive(false);
    }
    if (engine::Camera* live = _liveCamera.Get()) {
        live->SetEnabled(true);
    }
    if (engine::SceneObject* page = _hiddenPage.Get()) {
        page->SetActive(true);
    }
    GetEngine().GetTrace().Write("replay_ended");
}

void FallReplay::FollowFaller(float deltaSeconds) {
    engine::SceneObject* cameraObject = _camera.Get();
    auto* camera = cameraObject != nullptr ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    glm::vec3 focus;
    if (camera == nullptr || !GetEngine().Recorder().TryFocusAt(std::max(_playTime, _focusFrom), focus)) {
        return;
    }
    // Sideways along with the body, turned and zoomed after it as it flies off; a drop into the
    // water or the pit is seen as the turn's own camera saw it, from where it stood. Moving
    // after a flight would take the camera in among the contestants and their labels.
    const glm::vec3 aim{focus.x, std::max(focus.y, _focusAtFall.y), focus.z};
    const glm::vec3 at{_cameraAt.x + (focus.x - _focusAtFall.x), _cameraAt.y, _cameraAt.z};
    const glm::vec3 startLine = _focusAtFall - _cameraAt;
    const glm::vec3 line = aim - at;
    const float startDistance = glm::length(startLine);
    const float distance = glm::length(line);
    glm::quat rotation = _cameraRotation;
    float fieldOfView = _fieldOfView;
    if (startDistance > 1e-3f && distance > 1e-3f) {
        rotation = glm::rotation(startLine / startDistance, line / distance) * _cameraRotation;
        const float halfTan = std::tan(glm::radians(_fieldOfView * 0.5f)) * startDistance / distance;
        fieldOfView = std::max(_fieldOfView * MinZoomFraction, glm::degrees(2.0f * std::atan(halfTan)));
        fieldOfView = std::min(fieldOfView, _fieldOfView);
    }
    const float k = 1.0f - std::exp(-CameraFollowRate * deltaSeconds);
    cameraObject->SetPosition(glm::mix(cameraObject->Position(), at, k));
    cameraObject->SetRotation(glm::slerp(cameraObject->Rotation(), rotation, k));
    camera->fieldOfViewDegrees += (fieldOfView - camera->fieldOfViewDegrees) * k;
    if (const engine::Camera* live = _liveCamera.Get()) {
        camera->lensShift = live->lensShift; // a window turned meanwhile
    }
}

void FallReplay::OnFrame() {
    engine::Engine& engine = GetEngine();
    if (!_playing) {
        WatchFalls();
        if (engine.GetInput().KeyPressed(engine::Key::R)) {
            Play();
        }
        return;
    }
    StopRecordingOnceFallen();
    // The press that started it is not one that ends it.
    if (engine.Time().frame != _startFrame && AnyPressOrTap(engine.GetInput())) {
        End();
        return;
    }
    const float dt = DeltaTime();
    _playTime += static_cast<double>(dt) * Speed;
    if (_playTime >= _playEnd) {
        End();
        return;
    }
    engine.Recorder().ShowAt(_playTime);
    FollowFaller(dt);
}
