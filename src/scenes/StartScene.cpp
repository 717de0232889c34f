#include "scenes/StartScene.h"

#include "engine/core/Engine.h"

namespace {

// Waits out the title moment, then ends the run: there is no level to go on to yet.
class StartWait : public engine::Component {
public:
    float _time = 1.5f;

protected:
    void OnFrame() override {
        _timer += DeltaTime();
        if (_timer >= _time && !_done) {
            _done = true;
            GetEngine().GetLog().Info("Start scene done; no level to go on to yet");
            GetEngine().RequestQuit();
        }
    }

private:
    float _timer = 0.0f;
    bool _done = false;
};

} // namespace

void BuildStartScene(engine::Scene& scene) {
    scene.CreateObject("SceneTransition").AddComponent<StartWait>();
}
