/*
 * Builds a stage of three contestants on pedestals with a question panel and a banner, then walks
 * it through one turn on a timer. BuildTurnPreviewScene creates the managers first, then the
 * contestants and the panel, and finally a script component that receives weak references to them.
 * From its first frame the script runs a coroutine that sends challenger and question changes
 * through GameManager and calls the loser and the viewer directly. The turn templates must be
 * registered before the build, since it dereferences every lookup.
 */
#include "scenes/TurnPreviewScene.h"

#include "contestants/AI.h"
#include "contestants/Character.h"
#include "contestants/FlagManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SunLight.h"
#include "engine/ui/UiSystem.h"
#include "match/GameManager.h"
#include "match/QuestionObject.h"
#include "scenes/GameFlags.h"
#include "scenes/TurnTemplates.h"
#include "ui/QuestionViewer.h"

namespace {

// Questions of the game's own bank, or a stand-in if the resources folder lacks them.
QuestionPtr Question(engine::Engine& engine, const char* path) {
    if (auto loaded = LoadQuestion(engine.GetResources(), path)) {
        return loaded.Value();
    }
    auto math = std::make_shared<MathQuestion>();
    math->QuestionStr = "7 + 5 = ?";
    math->Answer1Str = "11";
    math->Answer2Str = "12";
    math->Answer3Str = "13";
    // Answers are numbered from 1, so 2 picks Answer2Str, the "12" that 7 + 5 makes.
    math->RightAnswerNo = 2;
    return math;
}

// Plays a turn's moments on a timetable, through the same notifications a match sends. The
// preview's game manager has no challengers, so it opens no match and only relays these.
class TurnPreviewScript : public engine::Component {
public:
    engine::WeakRef<Character> _player;
    engine::WeakRef<Character> _thinker;
    engine::WeakRef<Character> _loser;
    engine::WeakRef<QuestionViewer> _viewer;

protected:
    void OnCreate() override {
        // An empty name is the condition for both fields, so a player who already has a name keeps
        // its flag too.
        if (Character* player = _player.Get(); player != nullptr && player->CharacterName.empty()) {
            player->CharacterName = "You";
            player->CharacterFlag = "UK";
        }
        if (Character* thinker = _thinker.Get()) {
            // Thinks through the whole preview.
            thinker->Object().GetComponent<AI>()->_thinkingTime = 1000.0f;
        }
    }
    void OnFirstFrame() override { StartRoutine(Play()); }

private:
    // Counted from the start of the routine, the challenger changes at 0.1 s, the first question
    // comes at 0.5, the sad pose and OpenViewer(false) at 1.9, the second question at 2.3 and the
    // answer at 2.6. The references are used again after the waits, so the contestants, the viewer
    // and the game manager must stay alive until the last step.
    engine::Routine Play() {
        GameManager& manager = *GameManager::Instance;
        // Both questions are fetched before the first wait, so loading them does not stretch the
        // gaps between the later steps.
        const QuestionPtr math = Question(GetEngine(), "Questions/40");
        const QuestionPtr picture = Question(GetEngine(), "Questions/12");
        co_await engine::WaitSeconds{0.1f};
        manager.DispatchChallengerChanged(*_player);
        // The thinking opponent takes the question too, as if it were its turn.
        _thinker->Object().GetComponent<AI>()->ChallengerChanged(*_thinker);
        co_await engine::WaitSeconds{0.4f};
        manager.DispatchQuestionChanged(math);
        co_await engine::WaitSeconds{1.4f};
        _loser->PlaySadAnim(true);
        _viewer->OpenViewer(false);
        co_await engine::WaitSeconds{0.4f};
        manager.DispatchQuestionChanged(picture);
        co_await engine::WaitSeconds{0.3f};
        _viewer->OnAnwerClicked(picture->RightAnswerNo);
    }
};

// Returns the new object so that the caller can go on adjusting it, as the floor does to stop
// casting shadows.
engine::SceneObject& Shape(engine::Scene& scene, const char* name, engine::MeshPtr mesh,
                           engine::Colour colour, glm::vec3 position) {
    engine::SceneObject& object = scene.CreateObject(name);
    object.SetLocalPosition(position);
    object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
    object.AddComponent<engine::MeshRenderer>().SetMaterial(engine::MakeMaterial(colour));
    return object;
}

} // namespace

void BuildTurnPreviewScene(engine::Scene& scene) {
    engine::Engine& engine = scene.GetEngine();

    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    // From a height of 4.6, looking 26 degrees down meets the floor about 9.4 ahead, which is
    // close to the origin where the contestants stand.
    cameraObject.SetLocalPosition({0.0f, 4.6f, 9.4f});
    cameraObject.SetLocalEulerAngles({-26.0f, 0.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfViewDegrees = 50.0f;
    camera.clearTop = {0.55f, 0.78f, 1.0f, 1.0f};
    camera.clearBottom = {0.98f, 0.90f, 0.96f, 1.0f};
    engine::SceneObject& sun = scene.CreateObject("Sun");
    sun.SetLocalEulerAngles({-50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::SunLight>();
    Shape(scene, "Floor", engine::MakePlane(80.0f, 80.0f), {0.70f, 0.88f, 0.62f, 1.0f}, {0.0f, 0.0f, 0.0f})
        .GetComponent<engine::MeshRenderer>()
        ->castShadows = false;

    // Before the contestants: they register with the game manager and take flags at creation.
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("FlagManager").AddComponent<FlagManager>()._flags = GameFlags();

    const engine::Templates& templates = engine.GetTemplates();
    const glm::vec3 places[] = {{0.0f, 0.5f, 0.5f}, {-1.65f, 0.5f, -0.6f}, {1.55f, 0.5f, -0.6f}};
    const engine::Colour pedestals[] = {
        {1.0f, 0.92f, 0.80f, 1.0f}, {0.86f, 0.90f, 1.0f, 1.0f}, {0.92f, 0.86f, 1.0f, 1.0f}};
    // The order counts: index 0 is the player, and the script below takes 1 as the thinker and 2
    // as the loser.
    std::vector<Character*> contestants;
    for (int i = 0; i < 3; ++i) {
        // The pedestal is 0.5 high and placed by its middle, so lowering it 0.25 from the
        // contestant's y of 0.5 makes it reach from the floor at 0 up to the feet at 0.5.
        Shape(scene, "Pedestal", engine::MakeCylinder(0.75f, 0.5f, 32), pedestals[i],
              places[i] - glm::vec3(0.0f, 0.25f, 0.0f));
        const std::string_view name = i == 0 ? PlayerContestantTemplate : OpponentContestantTemplate;
        engine::SceneObject& body = scene.Instantiate(*templates.FindOrNull(name));
        body.SetPosition(places[i]);
        // Turned a little towards the middle, where the camera looks from.
        body.SetEulerAngles({0.0f, i == 1 ? 14.0f : i == 2 ? -14.0f : 0.0f, 0.0f});
        contestants.push_back(body.GetComponent<Character>());
    }

    engine::SceneObject& panel = scene.Instantiate(*templates.FindOrNull(std::string(QuestionPanelTemplate)));
    scene.Instantiate(*templates.FindOrNull(std::string(TurnBannerTemplate)));

    // Comes last because it refers to objects made above; the four references have to be set
    // before OnFirstFrame starts the routine.
    auto& script = scene.CreateObject("PreviewScript").AddComponent<TurnPreviewScript>();
    script._player = contestants[0];
    script._thinker = contestants[1];
    script._loser = contestants[2];
    script._viewer = panel.GetComponent<QuestionViewer>();
}
