#include "engine/render/ShelfPacker.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::PackedRect;
using engine::ShelfPacker;

bool Overlap(const PackedRect& a, const PackedRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Size {
    int width;
    int height;
};

// Mixed sizes, as an interface's labels and icons come: every one placed lies inside the area and
// clear of every other.
TEST(ShelfPacker, PlacedRectanglesStayInsideAndNeverOverlap) {
    ShelfPacker packer(256, 128);
    const std::vector<Size> sizes = {{70, 20}, {16, 16}, {120, 30}, {8, 8},   {60, 20}, {100, 12},
                                     {40, 40}, {30, 10}, {90, 20},  {12, 30}, {50, 16}, {200, 8}};
    std::vector<PackedRect> placed;
    for (const Size& size : sizes) {
        const auto rect = packer.Place(size.width, size.height);
        ASSERT_TRUE(rect) << size.width << "x" << size.height;
        EXPECT_EQ(rect->width, size.width);
        EXPECT_EQ(rect->height, size.height);
        EXPECT_GE(rect->x, 0);
        EXPECT_GE(rect->y, 0);
        EXPECT_LE(rect->x + rect->width, 256);
        EXPECT_LE(rect->y + rect->height, 128);
        for (const PackedRect& other : placed) {
            EXPECT_FALSE(Overlap(*rect, other)) << rect->x << "," << rect->y;
        }
        placed.push_back(*rect);
    }
}

TEST(ShelfPacker, WhatDoesNotFitIsRefusedUntilCleared) {
    ShelfPacker packer(64, 32);
    EXPECT_FALSE(packer.Place(65, 1));
    EXPECT_FALSE(packer.Place(1, 33));
    EXPECT_FALSE(packer.Place(0, 4));
    ASSERT_TRUE(packer.Place(64, 16));
    ASSERT_TRUE(packer.Place(64, 16));
    EXPECT_FALSE(packer.Place(1, 1));
    packer.Clear();
    const auto again = packer.Place(64, 32);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->y, 0);
}

// Short rectangles get rows of their own while there is height left, then fill what the taller
// row left over: two rows of four, then the two slots beside the tall ones.
TEST(ShelfPacker, ShortRectanglesUseEverySlotLeft) {
    ShelfPacker packer(64, 20);
    ASSERT_TRUE(packer.Place(16, 10));
    ASSERT_TRUE(packer.Place(16, 10));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(packer.Place(16, 4)) << i;
    }
    EXPECT_FALSE(packer.Place(16, 4));
}

// Pictures come and go: whatever is freed can be taken again, by rectangles no taller than its
// row, and never over one still held.
TEST(ShelfPacker, FreedRoomIsTakenAgainWithoutOverlap) {
    ShelfPacker packer(64, 16);
    std::vector<PackedRect> held;
    for (int i = 0; i < 8; ++i) {
        const auto rect = packer.Place(16, 8);
        ASSERT_TRUE(rect) << i;
        held.push_back(*rect);
    }
    EXPECT_FALSE(packer.Place(16, 8));
    // Two side by side in one row make one gap wide enough for a wider one.
    packer.Free(held[1]);
    packer.Free(held[2]);
    const auto wide = packer.Place(32, 8);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->y, held[1].y);
    EXPECT_FALSE(packer.Place(1, 1));
    held.erase(held.begin() + 1, held.begin() + 3);
    for (const PackedRect& other : held) {
        EXPECT_FALSE(Overlap(*wide, other)) << other.x << "," << other.y;
    }
    // A freed rectangle is given back once; freeing it again or freeing one never placed is ignored.
    packer.Free(held[0]);
    packer.Free(held[0]);
    packer.Free(PackedRect{3, 0, 5, 8});
    ASSERT_TRUE(packer.Place(16, 8));
    EXPECT_FALSE(packer.Place(16, 8));
}

// The top rows, once empty, give back their height for a row of any height; a row below one
// still in use keeps its own.
TEST(ShelfPacker, EmptyTopRowsGiveBackTheirHeight) {
    ShelfPacker packer(64, 32);
    const auto bottom = packer.Place(64, 8);
    const auto middle = packer.Place(64, 8);
    const auto top = packer.Place(64, 16);
    ASSERT_TRUE(bottom && middle && top);
    packer.Free(*middle);
    EXPECT_FALSE(packer.Place(64, 9));
    EXPECT_TRUE(packer.Place(64, 8));
    packer.Free(*top);
    const auto tall = packer.Place(64, 16);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->y, 16);
    packer.Free(*tall);
    packer.Free(PackedRect{0, 8, 64, 8});
    const auto taller = packer.Place(64, 24);
    ASSERT_TRUE(taller);
    EXPECT_EQ(taller->y, 8);
}

} // namespace
