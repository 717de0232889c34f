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

} // namespace
