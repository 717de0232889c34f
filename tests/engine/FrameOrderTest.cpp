/*
 * Runs whole engine frames with backends that append a word to a shared journal, then compares
 * that journal with the expected order of calls. The Ordered component adds words from its own
 * lifecycle steps, and a full-screen button adds the click and destroys the component's object.
 * Backends and component hold the journal by reference, so each test declares it before the
 * engine. The second test flips the platform's pause flag between frames and checks which calls
 * remain and how far game time has moved.
 */
#include "JournalBackends.h"
#include "TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace journal_backends;

class Ordered : public engine::Component {
public:
    explicit Ordered(Journal& journal) : _journal(journal) {}
    void Fire() { _journal.push_back("delayed"); }

protected:
    void OnCreate() override {
        // A zero delay does not run the call on the spot: "delayed" is expected after "frame",
        // when the frame reaches its delayed calls.
        INVOKE(Fire, 0.0f);
        StartRoutine(Mark());
    }
    void OnFirstFrame() override { _journal.push_back("first"); }
    void OnFrame() override { _journal.push_back("frame"); }
    void OnDestroyed() override { _journal.push_back("destroyed"); }

private:
    engine::Routine Mark() {
        // The wait begins when the component is added, before the first Frame call, so that
        // frame's routine step already resumes it.
        co_await engine::NextFrame{};
        _journal.push_back("routine");
    }
    Journal& _journal;
};

// A full-screen button that destroys the object above when clicked.
void AddButton(engine::Scene& scene, Journal& journal, engine::SceneObject& destroyed) {
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& object = scene.CreateObject("Button", &canvas);
    auto& rect = object.AddComponent<engine::UiRect>();
    // Corner anchors with no extra size stretch the button over the whole canvas, so the press
    // from JournalSource hits it.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    object.AddComponent<engine::PictureWidget>();
    object.AddComponent<engine::Button>().onClick = [&journal, &scene, &destroyed] {
        journal.push_back("click");
        // Destroy is deferred: "destroyed" is expected at the end of the clicking frame, after
        // rendering, and the object still gets its "frame" step before that.
        scene.Destroy(destroyed);
    };
}

// The frame calls its slots and the scene's steps in its documented order: the platform's events,
// the input sources, the interface's routing of input (a click), first-frame steps, physics,
// per-frame steps, delayed calls, routines, audio, the renderer with the interface's draw list,
// and destruction last.
TEST(FrameOrder, SlotsAndStepsOfAFrameRunInTheDocumentedOrder) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    engine->SetPlatform(std::make_unique<JournalPlatform>(journal));
    engine->AddInputSource(std::make_unique<JournalSource>(journal));
    engine->SetPhysics(std::make_unique<JournalPhysics>(journal));
    engine->SetAudio(std::make_unique<JournalAudio>(journal));
    engine->SetRenderer(std::make_unique<JournalRenderer>(journal));
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& ordered = scene.CreateObject("o");
    ordered.AddComponent<Ordered>(journal);
    AddButton(scene, journal, ordered);

    engine->Frame(0.1f);
    // The source has only pressed so far, so there is no "click" yet.
    EXPECT_EQ(journal, (Journal{"platform", "source", "first", "physics", "frame", "delayed", "routine",
                                "audio", "render 1 quads"}));
    journal.clear();
    engine->Frame(0.1f);
    // The release completes the click. "first", "delayed" and "routine" do not come back, since
    // each belongs to the first frame alone.
    EXPECT_EQ(journal, (Journal{"platform", "source", "click", "physics", "frame", "audio", "render 1 quads",
                                "destroyed"}));
}

TEST(FrameOrder, APlatformInTheBackgroundStopsGameTimeAndSilencesTheSound) {
    Journal journal;
    auto engine = MakeTestEngine();
    // The engine takes ownership, and the returned reference lets the test change the pause flag
    // later.
    auto& platform = engine->SetPlatform(std::make_unique<JournalPlatform>(journal));
    engine->SetAudio(std::make_unique<JournalAudio>(journal));
    engine->ActiveScene().CreateObject("o").AddComponent<Ordered>(journal);
    // Uses up the one-time steps, so the journals below hold just what repeats.
    engine->Frame(0.1f);
    journal.clear();

    platform.paused = true;
    engine->RunFrames(3, 0.1f);
    EXPECT_TRUE(engine->InBackground());
    // Three frames give three "platform" entries but one "audio paused": the platform is still
    // polled, while the sound is told about the change once.
    EXPECT_EQ(journal, (Journal{"platform", "audio paused", "platform", "platform"}));
    EXPECT_NEAR(engine->Time().time, 0.1, 1e-6) << "no game time passes in the background";
    // Paused frames are not counted either: the number stays at 1 after four Frame calls.
    EXPECT_EQ(engine->Time().frame, 1u);

    journal.clear();
    platform.paused = false;
    engine->Frame(0.1f);
    EXPECT_EQ(journal, (Journal{"platform", "audio resumed", "frame", "audio"}));
    // 0.1 before the pause plus 0.1 after it; the 0.3 seconds spent in the background are not made
    // up.
    EXPECT_NEAR(engine->Time().time, 0.2, 1e-6);
}

} // namespace
