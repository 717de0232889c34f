#include "MatchWorld.h"
#include "arena/PlatformManager.h"
#include "scenes/GatePlatformTemplate.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The showcase has no match: every gate must drop its opponent, and the show must start over
// before any gate asks for a next turn.
TEST(GateShowcase, EveryGateDropsItsOpponentAndTheShowRestartsBeforeAnyGateAsksForATurn) {
    test_support::MatchWorld world;
    engine::Engine& engine = world.Engine();
    RegisterGatePlatformTemplate(engine);
    ASSERT_TRUE(engine.LoadSceneNow(GateShowcaseSceneName));
    // 8 s: past the first gates' requests had the show gone on (about 6 s), and into the second show.
    engine.RunFrames(480, 1.0f / 60.0f);

    const engine::Trace& trace = engine.GetTrace();
    const auto sprung = trace.Events("platform_activated");
    ASSERT_EQ(sprung.size(), 18u) << "nine gates a show";
    std::set<std::string> dropped;
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(sprung[i]["kind"], "GatePlatform");
        dropped.insert(sprung[i]["character"].get<std::string>());
    }
    EXPECT_EQ(dropped.size(), 9u) << "one opponent on each gate";
    EXPECT_EQ(trace.Events("scene_loaded").size(), 2u);
    EXPECT_TRUE(trace.Events("next_challenger_requested").empty());
    EXPECT_FALSE(engine.GetLog().Contains("no game manager"));
    EXPECT_FALSE(engine.ActiveScene().FindComponents<PlatformManager>().empty());
}

} // namespace
