#include "TestEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

class Timed : public engine::Component {
public:
    explicit Timed(Journal& journal) : _journal(journal) {}

    void ScheduleFire(float seconds) { INVOKE(Fire, seconds); }
    void ScheduleChain() { INVOKE(Chain, 0.0f); }
    void BeginCounting() { StartRoutine(CountFrames()); }
    void BeginWaiting(float seconds) { StartRoutine(WaitThenMark(seconds)); }

    void Fire() { _journal.push_back("fire@" + std::to_string(GetEngine().Time().frame)); }
    void Chain() {
        _journal.push_back("chain@" + std::to_string(GetEngine().Time().frame));
        INVOKE(Fire, 0.0f);
    }

protected:
    void OnFrame() override { _journal.push_back("frame"); }

private:
    engine::Routine CountFrames() {
        for (int i = 0; i < 3; ++i) {
            _journal.push_back("routine" + std::to_string(i) + "@" +
                               std::to_string(GetEngine().Time().frame));
            co_await engine::NextFrame{};
        }
    }
    engine::Routine WaitThenMark(float seconds) {
        co_await engine::WaitSeconds{seconds};
        _journal.push_back("waited@" + std::to_string(GetEngine().Time().frame));
    }

    Journal& _journal;
};

std::vector<std::string> Only(const Journal& journal, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : journal) {
        if (entry.rfind(prefix, 0) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

} // namespace

// Both sides of the boundary, at two frame steps.
TEST(DelayedCalls, FireInFirstFrameAtOrPastTheDelay) {
    struct Case {
        float step;
        float delay;
        std::string expected;
    };
    const Case cases[] = {
        {0.05f, 1.0f, "fire@20"}, {0.2f, 1.0f, "fire@5"},          {0.2f, 0.9f, "fire@5"},
        {0.05f, 0.0f, "fire@1"},  {1.0f / 60.0f, 1.0f, "fire@60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " delay " << c.delay);
        Journal journal;
        auto engine = MakeTestEngine();
        auto& timed = engine->ActiveScene().CreateObject("t").AddComponent<Timed>(journal);
        timed.ScheduleFire(c.delay);
        engine->RunFrames(100, c.step);
        EXPECT_EQ(Only(journal, "fire"), (std::vector<std::string>{c.expected}));
    }
}

TEST(DelayedCalls, CallScheduledByACallRunsNextFrame) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    auto& timed = engine->ActiveScene().CreateObject("t").AddComponent<Timed>(journal);
    timed.ScheduleChain();
    engine->RunFrames(3, 0.1f);
    EXPECT_EQ(Only(journal, "chain"), (std::vector<std::string>{"chain@1"}));
    EXPECT_EQ(Only(journal, "fire"), (std::vector<std::string>{"fire@2"}));
}

TEST(DelayedCalls, DieWithTheirComponent) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    engine::SceneObject& object = engine->ActiveScene().CreateObject("t");
    auto& timed = object.AddComponent<Timed>(journal);
    timed.ScheduleFire(0.5f);
    timed.BeginCounting();
    engine->Frame(0.1f);
    engine->ActiveScene().DestroyImmediate(object);
    engine->RunFrames(10, 0.1f);
    EXPECT_TRUE(Only(journal, "fire").empty());
    EXPECT_EQ(Only(journal, "routine"), (std::vector<std::string>{"routine0@0", "routine1@1"}));
    EXPECT_EQ(engine->ActiveScene().PendingDelayedCalls(), 0u);
    EXPECT_EQ(engine->ActiveScene().RunningRoutines(), 0u);
}

TEST(Routines, RunAtOnceThenResumeOncePerFrame) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    auto& timed = engine->ActiveScene().CreateObject("t").AddComponent<Timed>(journal);
    timed.BeginCounting();
    EXPECT_EQ(journal, (Journal{"routine0@0"}));
    engine->RunFrames(5, 0.1f);
    EXPECT_EQ(Only(journal, "routine"), (std::vector<std::string>{"routine0@0", "routine1@1", "routine2@2"}));
    EXPECT_EQ(engine->ActiveScene().RunningRoutines(), 0u);

    timed.BeginWaiting(0.3f);
    engine->RunFrames(5, 0.1f);
    // Started at frame 5 (t = 0.5): due at t = 0.8, frame 8.
    EXPECT_EQ(Only(journal, "waited"), (std::vector<std::string>{"waited@8"}));
}
