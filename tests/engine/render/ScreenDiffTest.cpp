/*
 * Tests how rectangles of changed pixels are joined and how a frame is compared with the one
 * before it. Joining is checked first on small fixed sets, then on a thousand random ones against
 * a slow exhaustive search written here as the reference. Frame comparison runs on a fixture
 * holding a two-item view and one differ that remembers the last frame, so the order of calls
 * within a test matters: the first call takes in the whole view, and later ones report what
 * changed since.
 */
#include "engine/render/ScreenDiff.h"

#include "engine/core/Engine.h"

#include <array>
#include <gtest/gtest.h>
#include <random>

namespace {

using engine::FrameItem;
using engine::FrameView;
using engine::PixelRect;

// One rectangle must contain all of inner, shared edges included; two halves that only cover it
// together give false.
bool Covers(const std::vector<PixelRect>& rects, const PixelRect& inner) {
    for (const PixelRect& rect : rects) {
        if (rect.x0 <= inner.x0 && rect.y0 <= inner.y0 && rect.x1 >= inner.x1 && rect.y1 >= inner.y1) {
            return true;
        }
    }
    return false;
}

// Overlaps are counted once per rectangle, so the sum equals the pixels covered only when the
// rectangles are disjoint.
long long Area(const std::vector<PixelRect>& rects) {
    long long area = 0;
    for (const PixelRect& rect : rects) {
        area += rect.Area();
    }
    return area;
}

TEST(JoinNear, FarRectanglesStayApartNearAndOverlappingOnesJoin) {
    std::vector<PixelRect> rects = {
        {0, 0, 20, 20}, {22, 0, 40, 20}, {400, 500, 420, 530}, {405, 505, 430, 520}};
    // Joining the first pair wastes 40 * 20 - 400 - 360 = 40 pixels, within the slack of 1000. The
    // second pair overlaps. Joining the two results would waste 227900 - 800 - 900 = 226200, so
    // they stay apart.
    engine::JoinNear(rects, 1000, 4);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(Covers(rects, {0, 0, 40, 20})) << "a gap of two pixels: one rectangle";
    EXPECT_TRUE(Covers(rects, {400, 500, 430, 530}));
    EXPECT_LT(Area(rects), 40 * 20 + 30 * 30 + 1);

    std::vector<PixelRect> many;
    for (int i = 0; i < 10; ++i) {
        many.push_back({i * 100, i * 50, i * 100 + 10, i * 50 + 10});
    }
    // With no slack these separate squares would all stay apart; only the limit of 3 forces joins,
    // which stop once it is met.
    engine::JoinNear(many, 0, 3);
    EXPECT_EQ(many.size(), 3u) << "no more than asked for";
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Covers(many, {i * 100, i * 50, i * 100 + 10, i * 50 + 10})) << i;
    }
}

// Every pair searched on every join, the first of the cheapest taken: what JoinNear's kept
// partners must reproduce exactly, since the rectangles decide which pixels are drawn again.
std::vector<PixelRect> JoinedBySearchingEveryPair(std::vector<PixelRect> rects, long long slack,
                                                  std::size_t maxCount) {
    std::erase_if(rects, [](const PixelRect& rect) { return rect.Empty(); });
    while (rects.size() > 1) {
        std::size_t bestI = 0;
        std::size_t bestJ = 1;
        long long bestWaste = 0;
        bool found = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                PixelRect joined = rects[i];
                joined.Add(rects[j]);
                // Negative when the overlap outweighs the added corners, as with 900 - 600 - 375 =
                // -75, hence the found flag rather than a starting value of 0.
                const long long waste = joined.Area() - rects[i].Area() - rects[j].Area();
                // Strictly less, so on a tie the pair with the lowest i, then the lowest j, wins.
                if (!found || waste < bestWaste) {
                    bestI = i;
                    bestJ = j;
                    bestWaste = waste;
                    found = true;
                }
            }
        }
        if (!rects[bestI].Overlaps(rects[bestJ]) && bestWaste > slack && rects.size() <= maxCount) {
            break;
        }
        rects[bestI].Add(rects[bestJ]);
        // bestJ is above bestI, so the grown rectangle keeps its index, and erasing keeps the
        // order that later ties depend on.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
    // The loop above can stop on a cheapest pair that is apart while a costlier pair still
    // overlaps, such as a long thin row crossing a column. Those are joined here whatever the
    // waste, restarting after each join because the grown rectangle may now reach an earlier one.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
                if (rects[i].Overlaps(rects[j])) {
                    rects[i].Add(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        }
    }
    return rects;
}

TEST(JoinNear, TakesTheSamePairsAsSearchingEveryPair) {
    std::mt19937 random(7);
    // Coarse positions make equal costs common, so the order ties are broken in is tested too
    // (equal cells crowded together most of all); some sets are as many as shards bring,
    // overlapping and nested.
    for (int trial = 0; trial < 1000; ++trial) {
        // Trial 16, for example, puts up to 150 one-cell squares on a 4 by 4 grid of positions, so
        // duplicates and ties abound.
        const bool crowdedCells = trial % 5 == 1;
        const int count = std::uniform_int_distribution<int>(0, trial % 4 == 0 ? 150 : 40)(random);
        const int grid = trial % 2 == 0 ? 20 : 1;
        const int span = crowdedCells ? 3 + trial % 4 : (trial % 3 == 0 ? 6 : 27);
        std::vector<PixelRect> rects;
        for (int k = 0; k < count; ++k) {
            std::uniform_int_distribution<int> at(0, span);
            // A size of 0 yields empty rectangles, which must be dropped before joining.
            std::uniform_int_distribution<int> size(crowdedCells ? 1 : 0, crowdedCells ? 1 : 5);
            const int x = at(random) * grid;
            const int y = at(random) * grid;
            rects.push_back({x, y, x + size(random) * grid, y + size(random) * grid});
        }
        const long long slack = std::array<long long, 3>{0, 400, 16384}[static_cast<std::size_t>(trial % 3)];
        const std::size_t maxCount = 1 + static_cast<std::size_t>(trial % 5);
        std::vector<PixelRect> joined = rects;
        engine::JoinNear(joined, slack, maxCount);
        // Vector equality also compares order, so the same rectangles in another sequence fail.
        ASSERT_EQ(joined, JoinedBySearchingEveryPair(rects, slack, maxCount))
            << "trial " << trial << ", " << count << " rectangles";
    }
}

// Two fixed items in a 540 x 960 view, each keyed by its draw states alone.
class ScreenDiffTest : public testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().Register("Empty", [](engine::Scene&) {});
        ASSERT_TRUE(engine.LoadSceneNow("Empty"));
        view.state.hasCamera = 1;
        for (const PixelRect& screen : {PixelRect{10, 10, 60, 60}, PixelRect{400, 800, 480, 900}}) {
            FrameItem item;
            // The sizes are read before the push_back and emplace_back calls, giving item 0 the id
            // and material at index 0 and item 1 those at index 1. A third item would need a
            // larger ids array.
            item.id = &ids[view.opaque.size()];
            item.floorShape = &noFloor;
            item.screen = screen;
            item.firstMaterial = view.materials.size();
            item.materialCount = 1;
            view.materials.emplace_back();
            view.textures.emplace_back();
            view.opaque.push_back(item);
        }
    }
    // Each call also makes the current view the baseline for the next, so a second call without a
    // change returns nothing.
    std::vector<PixelRect> Find() { return diff.Find(view, {}, engine.ActiveScene(), {}, false); }

    // The member shares the namespace's name, but a name before :: is looked up only among
    // namespaces and types, so engine::FloorShape below still resolves.
    engine::Engine engine{[] {
        engine::EngineConfig config;
        config.echoLog = false;
        return config;
    }()};
    engine::FloorShape noFloor;
    int ids[2] = {};
    FrameView view;
    engine::ScreenDiff diff;
};

// Whatever a pass draws an item with is in its key: a change to any field of its draw states
// draws its rectangle again, and only that; an unchanged frame draws nothing.
TEST_F(ScreenDiffTest, AnyDrawStateFieldChangedDrawsItsItemAgain) {
    EXPECT_EQ(Find(), (std::vector<PixelRect>{{0, 0, 540, 960}})) << "the first frame is whole";
    EXPECT_TRUE(Find().empty());
    const auto changes = std::vector<std::function<void(FrameView&)>>{
        [](FrameView& v) { v.materials[1].colour.g = 0.5f; },
        [](FrameView& v) { v.materials[1].textureVersion = 3; },
        [](FrameView& v) { v.materials[1].unlit = 1; },
        [](FrameView& v) { v.materials[1].transparent = 1; },
        [](FrameView& v) { v.opaque[1].state.model[3].x = 0.25f; },
        [](FrameView& v) { v.opaque[1].state.meshVersion = 9; },
        [](FrameView& v) { v.opaque[1].state.castsShadows = 0; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Changes pile up, since the view is not reset. Each must therefore set a value the field
        // does not already hold, or no rectangle comes back.
        changes[i](view);
        const std::vector<PixelRect> drawn = Find();
        ASSERT_EQ(drawn.size(), 1u) << i;
        EXPECT_EQ(drawn[0], view.opaque[1].screen) << i;
        EXPECT_TRUE(Find().empty()) << i;
    }
}

// Two changes far apart are drawn as two rectangles, not one spanning the screen between them; a
// change of the view's draw state draws it all.
TEST_F(ScreenDiffTest, ChangesFarApartAreDrawnApartAndAViewChangeDrawsAll) {
    // Uses up the whole-view first frame, so that the next call reports only the two colour
    // changes.
    Find();
    view.materials[0].colour.r = 0.1f;
    view.materials[1].colour.r = 0.1f;
    const std::vector<PixelRect> drawn = Find();
    ASSERT_EQ(drawn.size(), 2u);
    // 2500 + 8000 = 10500 pixels, against 470 * 890 = 418300 for one rectangle spanning both.
    EXPECT_EQ(Area(drawn), view.opaque[0].screen.Area() + view.opaque[1].screen.Area());
    view.state.fogEnd = 90.0f;
    EXPECT_EQ(Find(), (std::vector<PixelRect>{{0, 0, 540, 960}}));
}

} // namespace
