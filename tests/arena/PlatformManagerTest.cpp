#include "arena/PlatformManager.h"

#include "MatchWorld.h"
#include "arena/BasePlatform.h"
#include "contestants/Character.h"
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using test_support::MatchWorld;

namespace {

// A trap that only records its springing and, like every kind, later asks for the next challenger.
class TestPlatform : public BasePlatform {
public:
    // The first string is the kind that goes into the trace, where the fall test looks for it.
    static constexpr Springing Springs{"TestPlatform", "the test trap springs", "you fall", "falls"};
    int Activations = 0;

    // Counts every call, so a trap sprung twice shows as 2 and is not hidden.
    void ActivatePlatform() override {
        ++Activations;
        ReportActivated(Springs);
        // The request comes half a second after the springing, so a test that counts requests must
        // run further frames after the last trap.
        INVOKE(RequestNextChallenger, 0.5f);
    }
};

// Cases fill this by position, so the order of the fields matters: {2, 1} sets only the two counts
// and leaves the cell size at 5 and the offset at 1.
struct GridSettings {
    int widthCount = 3;
    int depthCount = 3;
    float width = 5.0f;
    float depth = 5.0f;
    float widthSpace = 1.0f;
    float depthSpace = 1.0f;
    bool ragdoll = false;
};

class ArenaTest : public ::testing::Test {
protected:
    ArenaTest() {
        auto& templates = world.Engine().GetTemplates();
        templates.Register("TestPlatform", [](engine::Scene& scene) -> engine::SceneObject& {
            engine::SceneObject& object = scene.CreateObject("Platform");
            object.AddComponent<TestPlatform>();
            return object;
        });
        // An object with no component at all: it serves as the broken template for either role,
        // platform or opponent.
        templates.Register(
            "Bare", [](engine::Scene& scene) -> engine::SceneObject& { return scene.CreateObject("Bare"); });
        templates.Register("TestOpponent", [this](engine::Scene& scene) -> engine::SceneObject& {
            // The running number gives each contestant's object a name of its own, which the fall
            // test later copies into CharacterName.
            engine::SceneObject& object = scene.CreateObject("Opponent" + std::to_string(++_opponentsMade));
            auto& character = object.AddComponent<Character>();
            character._animator = object.AddComponent<engine::Animator>();
            return object;
        });
    }

    // Loads a scene holding only the builder; its first frame has not run.
    PlatformManager& Load(const GridSettings& grid, const char* platformTemplate = "TestPlatform",
                          const char* opponentTemplate = "TestOpponent") {
        PlatformManager* made = nullptr;
        auto& templates = world.Engine().GetTemplates();
        // The lambda holds Load's locals by reference, so it may run only while Load is still on
        // the stack.
        world.Engine().Scenes().Register("Arena", [&](engine::Scene& scene) {
            auto& manager = scene.CreateObject("Builder").AddComponent<PlatformManager>();
            // A name nobody registered gives null here, and that is how the case with the template
            // "Missing" leaves the builder without one.
            manager._platformTemplate = templates.FindOrNull(platformTemplate);
            manager._aiTemplate = templates.FindOrNull(opponentTemplate);
            manager._widthCount = grid.widthCount;
            manager._depthCount = grid.depthCount;
            manager._width = grid.width;
            manager._depth = grid.depth;
            manager._widthSpace = grid.widthSpace;
            manager._depthSpace = grid.depthSpace;
            manager._ragdollActive = grid.ragdoll;
            made = &manager;
        });
        // Runs the lambda above before it returns; the return below relies on that, since made is
        // null until then.
        world.Engine().LoadSceneNow("Arena");
        return *made;
    }

    // Asks for the active scene at each call, because every Load replaces it; pointers to
    // platforms from before a Load must not be used after it.
    engine::Scene& Scene() { return world.Engine().ActiveScene(); }
    std::vector<TestPlatform*> AllPlatforms() { return Scene().FindComponents<TestPlatform>(); }
    // Adds up activations, not platforms, so one trap sprung twice counts the same as two sprung
    // once.
    int Sprung() {
        int n = 0;
        for (TestPlatform* platform : AllPlatforms()) {
            n += platform->Activations;
        }
        return n;
    }

    MatchWorld world;

private:
    int _opponentsMade = 0;
};

struct LayoutCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters and digits.
    const char* name;
    GridSettings grid;
    std::vector<glm::vec3> positions; // in the order of making
};

class GridLayout : public ArenaTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GridLayout, PlatformsAndOpponentsStandColumnByColumn) {
    Load(GetParam().grid);
    // One frame is enough to build the grid, and 0.1 s is far too short for the fall to begin.
    world.Engine().Frame(0.1f);

    engine::SceneObject* root = Scene().FindOrNull("Platforms");
    ASSERT_NE(root, nullptr) << "made even for an empty grid";
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(root->Position(), glm::vec3(0.0f));

    const auto& expected = GetParam().positions;
    const std::vector<TestPlatform*> platforms = AllPlatforms();
    const std::vector<Character*> contestants = Scene().FindComponents<Character>();
    // The sizes are asserted, not just expected, because the loop below indexes all three lists by
    // the same k.
    ASSERT_EQ(platforms.size(), expected.size());
    ASSERT_EQ(contestants.size(), expected.size());
    // Each cell puts two objects directly under the root, its platform and its contestant.
    EXPECT_EQ(root->Children().size(), 2 * expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("entry " + std::to_string(k));
        EXPECT_EQ(platforms[k]->Object().Position(), expected[k]);
        EXPECT_EQ(contestants[k]->Object().Position(), expected[k]);
        EXPECT_EQ(platforms[k]->Object().Parent(), root);
        EXPECT_EQ(contestants[k]->Object().Parent(), root);
        EXPECT_EQ(platforms[k]->character.Get(), contestants[k]);
        EXPECT_EQ(contestants[k]->CharacterPlatform.Get(), platforms[k]);
        EXPECT_EQ(contestants[k]->_ragdollMode, GetParam().grid.ragdoll);
    }
}

// A cell stands at x = widthSpace + column * width and z = depthSpace + row * depth, with rows
// counting fastest. In the shifted case, column 1 and row 1 give x = -4 + 1 * 3 = -1 and z = 0.5 +
// 1 * 2 = 2.5. A count of zero or below gives no cells.
INSTANTIATE_TEST_SUITE_P(
    Arena, GridLayout,
    ::testing::Values(LayoutCase{"TwoByOneWithDefaults", {2, 1}, {{1, 0, 1}, {6, 0, 1}}},
                      LayoutCase{"DefaultGridIsColumnMajor",
                                 {},
                                 {{1, 0, 1},
                                  {1, 0, 6},
                                  {1, 0, 11},
                                  {6, 0, 1},
                                  {6, 0, 6},
                                  {6, 0, 11},
                                  {11, 0, 1},
                                  {11, 0, 6},
                                  {11, 0, 11}}},
                      LayoutCase{"SpacesShiftTheGridAndGapsStay",
                                 {2, 2, 3.0f, 2.0f, -4.0f, 0.5f, true},
                                 {{-4, 0, 0.5f}, {-4, 0, 2.5f}, {-1, 0, 0.5f}, {-1, 0, 2.5f}}},
                      LayoutCase{"NoColumns", {0, 3}, {}}, LayoutCase{"NegativeColumns", {-2, 3}, {}},
                      LayoutCase{"NegativeRows", {3, -1}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ArenaTest, FallBeginsOnlyAfterMoreThanTwoSecondsThenOnePerFrame) {
    Load({});
    // 0.5 s frames add up exactly: after four the builder has waited 2.0 s, not more.
    world.Engine().RunFrames(4, 0.5f);
    EXPECT_EQ(Sprung(), 0);
    // Without an AI component a contestant takes the player's stored name; tell them apart.
    for (Character* contestant : Scene().FindComponents<Character>()) {
        // Has to happen before the next frame, since springing writes the contestant's name into
        // the trace.
        contestant->CharacterName = contestant->Object().Name();
    }
    // The fifth frame brings the wait to 2.5 s, so the first trap springs there and the ninth in
    // the thirteenth.
    for (int frame = 1; frame <= 9; ++frame) {
        world.Engine().Frame(0.5f);
        EXPECT_EQ(Sprung(), frame) << "in the " << frame << "th frame of the fall";
    }
    // The last trap's request is still half a second away; these frames let it arrive and the
    // fall's routine end.
    world.Engine().RunFrames(4, 0.5f);
    EXPECT_EQ(Scene().RunningRoutines(), 0u);

    std::set<std::string> fallen;
    for (TestPlatform* platform : AllPlatforms()) {
        // The running total alone could not tell nine traps from one that sprang twice while
        // another was left out.
        EXPECT_EQ(platform->Activations, 1);
        EXPECT_TRUE(platform->character->_animator->GetBool("Fall"));
        fallen.insert(platform->character->CharacterName);
    }
    // A set drops duplicates, so nine entries prove the names differ; only then does comparing it
    // with the traced names show that each contestant was reported.
    EXPECT_EQ(fallen.size(), 9u);

    // The trace names the kind and the contestant of each, and every platform asked for the next turn.
    std::set<std::string> traced;
    for (const auto& event : world.Engine().GetTrace().Events("platform_activated")) {
        EXPECT_EQ(event["kind"], "TestPlatform");
        traced.insert(event["character"].get<std::string>());
    }
    EXPECT_EQ(traced, fallen);
    EXPECT_EQ(world.Engine().GetTrace().Events("next_challenger_requested").size(), 9u);
}

TEST_F(ArenaTest, EveryEntryCanBeSprungFirst) {
    std::set<std::size_t> first; // index in the order of making
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // Seeded before the load, so the whole scene, its first draw included, runs from this
        // seed.
        world.Engine().GetRandom().Seed(seed);
        Load({2, 1});
        // Exactly five frames: four end at 2.0 s with nothing sprung, and a sixth would spring the
        // second trap and hide which came first.
        world.Engine().RunFrames(5, 0.5f);
        const std::vector<TestPlatform*> platforms = AllPlatforms();
        ASSERT_EQ(Sprung(), 1);
        // With two platforms and one activation in all, looking at the first platform settles
        // which one it was.
        first.insert(platforms[0]->Activations == 1 ? 0u : 1u);
    }
    EXPECT_EQ(first.size(), 2u) << "the last entry of the list must be drawable too";
}

TEST_F(ArenaTest, AnEmptyGridsFallEndsAtOnce) {
    Load({0, 0});
    // Runs to 2.5 s, past the wait, so the fall does start and must finish without drawing from an
    // empty list.
    world.Engine().RunFrames(5, 0.5f);
    EXPECT_EQ(Scene().RunningRoutines(), 0u);
    EXPECT_TRUE(world.Engine().GetTrace().Events("platform_activated").empty());
}

struct BrokenArenaCase {
    const char* name;
    const char* platformTemplate;
    const char* opponentTemplate;
};

class BrokenArena : public ArenaTest, public ::testing::WithParamInterface<BrokenArenaCase> {};

TEST_P(BrokenArena, StaysEmptyAndSaysWhyOnce) {
    Load({}, GetParam().platformTemplate, GetParam().opponentTemplate);
    // Ten frames make 5 s, long enough for a fall to show if anything had been built, and for a
    // message repeated each frame to be counted more than once.
    world.Engine().RunFrames(10, 0.5f);
    EXPECT_EQ(world.Engine().GetLog().Count("the arena stays empty"), 1u);
    EXPECT_TRUE(AllPlatforms().empty());
    EXPECT_TRUE(Scene().FindComponents<Character>().empty());
    EXPECT_TRUE(world.Engine().GetTrace().Events("platform_activated").empty());
}

// Each case breaks one template and keeps the other good, so a half-built arena, with platforms
// but no contestants or the reverse, would fail the test.
INSTANTIATE_TEST_SUITE_P(
    Arena, BrokenArena,
    ::testing::Values(BrokenArenaCase{"PlatformTemplateWithoutPlatform", "Bare", "TestOpponent"},
                      BrokenArenaCase{"OpponentTemplateWithoutCharacter", "TestPlatform", "Bare"},
                      BrokenArenaCase{"NoPlatformTemplate", "Missing", "TestOpponent"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
