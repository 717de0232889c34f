/*
 * Checks how one scene replaces another, how a screen fade wraps that switch, and what the trace
 * records about it. Each test builds its own engine, registers scenes as build functions under a
 * name, and steps frames by hand with fixed times, so expected frame numbers and fade values can
 * be worked out on paper. LoadSceneNow switches within the call, while LoadScene and FadeToScene
 * only ask for a switch that a later Frame carries out.
 */
#include "TestEngine.h"
#include "engine/render/RecordingRenderer.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Has a delayed call and an endless routine pending from its creation on, so the count keeps
// rising if either one outlives the scene.
class Counter : public engine::Component {
public:
    explicit Counter(int& fired) : _fired(fired) {}
    void Fire() { ++_fired; }

protected:
    void OnCreate() override {
        INVOKE(Fire, 1.0f);
        StartRoutine(Forever());
    }

private:
    engine::Routine Forever() {
        for (;;) {
            // Counted before the await: a routine runs at once up to its first await, so fired is
            // already 1 when LoadSceneNow returns.
            ++_fired;
            co_await engine::NextFrame{};
        }
    }
    int& _fired;
};

} // namespace

TEST(Scenes, LoadAtEndOfFrameDropsEverythingOfTheOldScene) {
    auto engine = MakeTestEngine();
    engine->GetTrace().SetCapture(true);
    int fired = 0;
    engine->Scenes().Register(
        "A", [&fired](engine::Scene& scene) { scene.CreateObject("a-object").AddComponent<Counter>(fired); });
    engine->Scenes().Register("B", [](engine::Scene& scene) { scene.CreateObject("b-object"); });
    ASSERT_TRUE(engine->LoadSceneNow("A"));
    engine::WeakRef<engine::SceneObject> old(engine->ActiveScene().FindOrNull("a-object"));
    ASSERT_TRUE(old);
    EXPECT_EQ(fired, 1);

    engine->LoadScene("B");
    EXPECT_EQ(engine->ActiveScene().Name(), "A");
    engine->Frame(0.1f);
    EXPECT_EQ(engine->ActiveScene().Name(), "B");
    EXPECT_FALSE(old);
    EXPECT_NE(engine->ActiveScene().FindOrNull("b-object"), nullptr);
    // Taken after the switching frame, which may still have stepped the old scene. The next 20
    // frames cover 2 s, past the 1 s delay of Fire, so a leftover call would show as well as a
    // leftover routine.
    const int firedAtSwitch = fired;
    engine->RunFrames(20, 0.1f);
    EXPECT_EQ(fired, firedAtSwitch);

    const auto loads = engine->GetTrace().Events("scene_loaded");
    ASSERT_EQ(loads.size(), 2u);
    // The load is stamped with the number and time of the frame that ended with it, but already
    // with the new scene's name.
    EXPECT_EQ(loads[1]["name"], "B");
    EXPECT_EQ(loads[1]["scene"], "B");
    EXPECT_EQ(loads[1]["frame"], 1);
    EXPECT_NEAR(loads[1]["t"].get<double>(), 0.1, 1e-6);
}

TEST(Scenes, MissingSceneIsAnErrorNotACrash) {
    auto engine = MakeTestEngine();
    engine->Scenes().Register("A", [](engine::Scene& scene) { scene.CreateObject("a"); });
    ASSERT_TRUE(engine->LoadSceneNow("A"));
    engine->LoadScene("Nowhere");
    engine->Frame(0.1f);
    EXPECT_EQ(engine->ActiveScene().Name(), "A");
    EXPECT_TRUE(engine->GetLog().Contains("Cannot load scene \"Nowhere\""));
    EXPECT_FALSE(engine->LoadSceneNow("Nowhere"));
}

TEST(ScreenFader, CoversThenLoadsThenUncovers) {
    auto engine = MakeTestEngine();
    engine->Scenes().Register("A", [](engine::Scene&) {});
    engine->Scenes().Register("B", [](engine::Scene&) {});
    ASSERT_TRUE(engine->LoadSceneNow("A"));

    // The 2 s split into 1 s of covering and 1 s of uncovering, so steps of 0.5 s give 0.5, 1, 0.5
    // and 0. B is active from the second frame, the one that reaches full cover.
    engine->Fader().FadeToScene("B", 2.0f, {0, 0, 0, 1});
    EXPECT_EQ(engine->ActiveScene().Name(), "A");
    std::vector<float> alpha;
    std::vector<std::string> scene;
    for (int i = 0; i < 5; ++i) {
        engine->Frame(0.5f);
        alpha.push_back(engine->Fader().Cover().a);
        scene.push_back(engine->ActiveScene().Name());
    }
    EXPECT_FLOAT_EQ(alpha[0], 0.5f);
    EXPECT_FLOAT_EQ(alpha[1], 1.0f);
    EXPECT_FLOAT_EQ(alpha[2], 0.5f);
    EXPECT_FLOAT_EQ(alpha[3], 0.0f);
    EXPECT_EQ(scene, (std::vector<std::string>{"A", "B", "B", "B", "B"}));
    EXPECT_FALSE(engine->Fader().Running());
}

// A pause during a fade (Escape, or the window losing focus) shows its menu over the frozen game,
// not under a cover that may be all but black; the fade goes on from where it was on resume.
TEST(ScreenFader, ThePauseMenuIsNotDrawnUnderTheCover) {
    auto engine = MakeTestEngine();
    auto& renderer = engine->SetRenderer(std::make_unique<engine::RecordingRenderer>());
    engine->Scenes().Register("B", [](engine::Scene&) {});
    engine->Fader().FadeToScene("B", 2.0f, {0, 0, 0, 1});
    engine->Frame(0.9f);
    EXPECT_FLOAT_EQ(renderer.LastCover().a, 0.9f);

    engine->SetGamePaused(true);
    engine->RunFrames(3, 0.5f);
    // The renderer is given an empty cover while the fader keeps its own value, which is why both
    // are checked.
    EXPECT_EQ(renderer.LastCover().a, 0.0f);
    EXPECT_FLOAT_EQ(engine->Fader().Cover().a, 0.9f) << "the fade stands still while paused";

    engine->SetGamePaused(false);
    engine->Frame(0.05f);
    EXPECT_FLOAT_EQ(renderer.LastCover().a, 0.95f);
}

TEST(Trace, RecordsCarryTimeFrameSceneAndFields) {
    TempFolder folder;
    auto engine = MakeTestEngine();
    std::string error;
    ASSERT_TRUE(engine->GetTrace().Open(folder.Path() / "trace.jsonl", error)) << error;
    engine->Scenes().Register("Start", [](engine::Scene&) {});
    engine->LoadSceneNow("Start");
    engine->RunFrames(3, 0.25f);
    engine->GetTrace().Write("banner", {{"text", "Zoë's"}});

    // Read while the engine still has the trace open, so a record must reach the file as it is
    // written, not only at shutdown.
    const auto records = ReadJsonLines(folder.Path() / "trace.jsonl");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["event"], "scene_loaded");
    EXPECT_EQ(records[1],
              (nlohmann::json{
                  {"t", 0.75}, {"frame", 3}, {"scene", "Start"}, {"event", "banner"}, {"text", "Zoë's"}}));
}
