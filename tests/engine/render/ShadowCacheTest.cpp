/*
 * Drives the shadow cache frame by frame with hand-built casters and sun matrices, and checks
 * which parts of the map it says must be cleared, copied, slid or drawn. Each Update returns work,
 * the drawing to do on the layers, and changes, what differs for users of the map. The cache
 * remembers earlier frames, so the order and number of Update calls matter: a caster has to be
 * shown unchanged for enough frames before it counts as still. The first two tests check the texel
 * helpers alone, without a cache.
 */
#include "engine/render/ShadowCache.h"

#include "engine/render/ShadowTexels.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using engine::FrameItem;
using engine::ShadowCache;
using engine::ShadowMapSize;
using engine::ShadowUpdate;
using engine::TexelRect;

// A sun straight down over a 20 m square: one texel is 20/768 m across.
glm::mat4 Sun(glm::vec2 slide = {0.0f, 0.0f}) {
    // The sun looks along -y, so up has to be another axis; z is used, since a y up would be
    // parallel to the view and give no valid basis. With this view, light x runs against world x
    // and light y follows world z. The slide moves the box in metres of the light's plane.
    return glm::ortho(-10.0f + slide.x, 10.0f + slide.x, -10.0f + slide.y, 10.0f + slide.y, -20.0f, 20.0f) *
           glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
}
constexpr float Texel = 20.0f / ShadowMapSize;

// Half a metre to each side of the centre: at 768 texels over 20 m a caster is about 38 texels
// wide. Items keep a pointer to it, so it must outlive them.
const engine::Bounds UnitBox{{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}};

// The id is just an address that tells casters apart, so tests pass pointers to their own distinct
// locals. Stamp and model stay equal from frame to frame unless a test changes them, which is how
// a caster stands still here.
FrameItem Caster(const void* id, glm::vec3 at) {
    FrameItem item;
    item.id = id;
    item.bounds = &UnitBox;
    item.stamp = 1;
    item.state.model = glm::translate(glm::mat4(1.0f), at);
    item.state.meshVersion = 1;
    return item;
}

// One rectangle has to contain the whole of inner, shared edges included; several that cover it
// only together do not count.
bool Holds(const std::vector<TexelRect>& rects, const TexelRect& inner) {
    for (const TexelRect& rect : rects) {
        if (rect.x0 <= inner.x0 && rect.y0 <= inner.y0 && rect.x1 >= inner.x1 && rect.y1 >= inner.y1) {
            return true;
        }
    }
    return false;
}

TEST(ShadowTexels, ASlideOfWholeTexelsIsFoundAndAnythingElseIsNot) {
    int x = 0;
    int y = 0;
    ASSERT_TRUE(engine::TexelShift(Sun(), Sun({3 * Texel, -96 * Texel}), x, y));
    EXPECT_EQ(x, -3) << "the box moving right moves what it holds left";
    EXPECT_EQ(y, 96);
    EXPECT_FALSE(engine::TexelShift(Sun(), Sun({0.5f * Texel, 0.0f}), x, y)) << "half a texel";
    // Turning about the sun's own axis spins the picture within the map, which no shift of whole
    // texels can reproduce.
    const glm::mat4 turned = Sun() * glm::rotate(glm::mat4(1.0f), 0.1f, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(engine::TexelShift(Sun(), turned, x, y));
    EXPECT_FALSE(engine::TexelShift(Sun(), Sun({21.0f, 0.0f}), x, y)) << "past the whole map";
}

TEST(ShadowTexels, OverlappingRectanglesAreJoinedUntilNoneOverlap) {
    // The first and third join into {0, 0, 20, 20}, and only that result reaches the fourth,
    // giving {0, 0, 52, 20}. A single pass over the original pairs would miss this. The second
    // starts at y 50, clear of it, and the last has no width.
    std::vector<TexelRect> rects = {
        {0, 0, 10, 10}, {50, 50, 60, 60}, {8, 8, 20, 20}, {18, 0, 52, 4}, {5, 5, 5, 9}};
    engine::JoinOverlapping(rects);
    ASSERT_EQ(rects.size(), 2u) << "a chain joins in one, the empty one goes";
    EXPECT_EQ(rects[0], (TexelRect{0, 0, 52, 20}));
    EXPECT_EQ(rects[1], (TexelRect{50, 50, 60, 60}));
}

// A caster is moving until it keeps its place for a while, then joins the still layer once; from
// then on a frame draws nothing, and surfaces sample the still layer.
TEST(ShadowCache, ACasterJoinsTheStillLayerOnceItKeepsItsPlace) {
    ShadowCache cache;
    int id = 0;
    const std::vector<FrameItem> casters = {Caster(&id, {1.0f, 0.0f, 2.0f})};
    ShadowUpdate first = cache.Update(casters, Sun());
    EXPECT_TRUE(first.work.drawnWhole);
    EXPECT_TRUE(first.changes.redrawnWhole);
    EXPECT_EQ(first.work.cleared, (std::vector<TexelRect>{{0, 0, ShadowMapSize, ShadowMapSize}}));
    ASSERT_EQ(first.changes.moving.size(), 1u);
    // Moving entries point into the caller's vector rather than at copies, so that vector has to
    // stay alive and unresized while the update is read.
    EXPECT_EQ(first.changes.moving[0], &casters[0]);
    EXPECT_NE(first.work.sampledLayer, first.work.stillLayer);
    // The call above was frame 1, so this runs through frame StillAfterFrames with the caster
    // still moving; the next call is the one that joins it.
    for (std::uint64_t frame = 2; frame < ShadowCache::StillAfterFrames + 1; ++frame) {
        const ShadowUpdate update = cache.Update(casters, Sun());
        ASSERT_EQ(update.changes.moving.size(), 1u) << frame;
        EXPECT_FALSE(update.changes.redrawnWhole);
        // Only where it was drawn last frame is copied back from the still layer.
        ASSERT_EQ(update.work.copied.size(), 1u);
        EXPECT_LT(update.work.copied[0].Area(), 64L * 64L);
    }
    const ShadowUpdate joined = cache.Update(casters, Sun());
    EXPECT_TRUE(joined.changes.moving.empty());
    ASSERT_EQ(joined.work.joining.size(), 1u);
    EXPECT_TRUE(joined.work.cleared.empty());
    EXPECT_EQ(joined.work.sampledLayer, joined.work.stillLayer);
    const ShadowUpdate kept = cache.Update(casters, Sun());
    EXPECT_TRUE(kept.work.joining.empty());
    EXPECT_TRUE(kept.work.cleared.empty());
    EXPECT_TRUE(kept.changes.patched.empty());
    EXPECT_FALSE(kept.changes.redrawnWhole);
}

// A still caster that starts moving, or goes, leaves its footprint in the still layer to be
// cleared and drawn again, and names the box its lost shadow came from.
TEST(ShadowCache, ACasterLeavingTheStillLayerPatchesWhereItWas) {
    for (const bool goes : {false, true}) {
        ShadowCache cache;
        int a = 0;
        int b = 0;
        std::vector<FrameItem> casters = {Caster(&a, {-3.0f, 0.0f, 0.0f}), Caster(&b, {4.0f, 0.0f, 1.0f})};
        // Starting at 0 and including the bound makes StillAfterFrames + 2 updates: one more than
        // joining takes, so both casters are settled in the still layer.
        for (std::uint64_t frame = 0; frame <= ShadowCache::StillAfterFrames + 1; ++frame) {
            cache.Update(casters, Sun());
        }
        // Taken before the caster is changed or removed, because the old place is what must be
        // cleared.
        const TexelRect footprint = engine::Footprint(Sun() * casters[1].state.model, UnitBox);
        if (goes) {
            casters.pop_back();
        } else {
            casters[1].stamp = 2;
            casters[1].state.model = glm::translate(glm::mat4(1.0f), glm::vec3(4.5f, 0.0f, 1.0f));
        }
        const ShadowUpdate update = cache.Update(casters, Sun());
        EXPECT_TRUE(Holds(update.work.cleared, footprint)) << goes;
        EXPECT_FALSE(Holds(update.work.cleared, engine::Footprint(Sun() * casters[0].state.model, UnitBox)))
            << "the other caster's place is left alone";
        ASSERT_EQ(update.changes.patched.size(), 1u);
        // Corner 7 has the old box's highest x: 4 + 0.5 = 4.5. The moved box would give 5.0, so
        // this tells the lost place from the new one.
        EXPECT_NEAR(update.changes.patched[0][7].x, 4.5f, 1e-5f);
        EXPECT_EQ(update.changes.moving.size(), goes ? 0u : 1u);
        ASSERT_EQ(update.work.still.size(), 1u) << "the still caster is drawn back where it reaches in";
        EXPECT_FALSE(update.changes.redrawnWhole);
        if (!goes) {
            EXPECT_EQ(update.work.copied, (std::vector<TexelRect>{{0, 0, ShadowMapSize, ShadowMapSize}}))
                << "the still layer changed: the moving one is copied whole";
        }
    }
}

// The camera crossing a focus step slides the map: the layers swap, the strip uncovered is drawn,
// and the still casters' footprints move with it (one gone in that frame patches where it is now).
TEST(ShadowCache, ASlideSwapsTheLayersAndDrawsTheUncoveredStrip) {
    for (const bool goes : {false, true}) {
        ShadowCache cache;
        int kept = 0;
        int leaving = 0;
        std::vector<FrameItem> casters = {Caster(&kept, {-6.0f, 0.0f, 0.0f}),
                                          Caster(&leaving, {0.0f, 0.0f, 0.0f})};
        for (std::uint64_t frame = 0; frame <= ShadowCache::StillAfterFrames + 1; ++frame) {
            cache.Update(casters, Sun());
        }
        const int before = cache.Update(casters, Sun()).work.stillLayer;
        if (goes) {
            casters.pop_back();
        }
        // 96 texels are 2.5 m, and the box moves right, so the contents shift by -96 and the strip
        // uncovered is the last 96 columns.
        const glm::mat4 slid = Sun({96 * Texel, 0.0f});
        const ShadowUpdate update = cache.Update(casters, slid);
        EXPECT_TRUE(update.work.slid);
        EXPECT_EQ(update.work.shiftX, -96);
        EXPECT_EQ(update.work.shiftY, 0);
        EXPECT_NE(update.work.stillLayer, before);
        // Every texel's content has moved, so users are told the whole map changed, although the
        // drawing itself is limited to the cleared parts.
        EXPECT_TRUE(update.changes.redrawnWhole);
        EXPECT_FALSE(update.work.drawnWhole);
        EXPECT_TRUE(Holds(update.work.cleared, {ShadowMapSize - 96, 0, ShadowMapSize, ShadowMapSize}));
        // The leaving caster stood at the origin, so the slid matrix alone places it: centred near
        // column 384 - 96 = 288. That is far from the strip at 672, hence two separate rectangles
        // when it goes.
        const TexelRect there = engine::Footprint(slid, UnitBox);
        EXPECT_EQ(Holds(update.work.cleared, there), goes);
        EXPECT_EQ(update.work.cleared.size(), goes ? 2u : 1u);
    }
}

} // namespace
