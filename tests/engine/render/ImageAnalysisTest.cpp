#include "engine/render/ImageAnalysis.h"

#include "engine/render/DrawList2D.h"

#include <gtest/gtest.h>

namespace {

using engine::Image;

std::shared_ptr<Image> Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                              std::uint8_t a) {
    auto image = std::make_shared<Image>(width, height);
    for (int i = 0; i < width * height; ++i) {
        std::uint8_t* p = image->Pixels() + i * 4;
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
    return image;
}

void Set(Image& image, int x, int y, std::uint8_t r, std::uint8_t a) {
    std::uint8_t* p = image.Pixels() + (y * image.Width() + x) * 4;
    p[0] = r;
    p[3] = a;
}

// A panel with cut corners: the core found is opaque throughout and reaches close to the edges; a
// picture with no opaque pixel has none, a wholly opaque one is its own core.
TEST(OpaqueCore, FindsTheOpaqueMiddleOfARoundedPanel) {
    auto panel = Filled(64, 32, 255, 255, 255, 255);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3 - y; ++x) {
            Set(*panel, x, y, 255, 0);
            Set(*panel, 63 - x, 31 - y, 255, 100);
        }
    }
    const engine::OpaqueCore core = engine::FindOpaqueCore(*panel);
    ASSERT_FALSE(core.Empty(*panel));
    EXPECT_GT(core.insetX, 0);
    EXPECT_LE(core.insetX, 64 / 8);
    for (int y = core.insetY; y < 32 - core.insetY; ++y) {
        for (int x = core.insetX; x < 64 - core.insetX; ++x) {
            ASSERT_EQ(panel->Pixels()[(y * 64 + x) * 4 + 3], 255) << x << "," << y;
        }
    }
    const auto seeThrough = Filled(16, 16, 0, 0, 0, 254);
    EXPECT_TRUE(engine::FindOpaqueCore(*seeThrough).Empty(*seeThrough));
    const engine::OpaqueCore whole = engine::FindOpaqueCore(*Filled(16, 16, 0, 0, 0, 255));
    EXPECT_EQ(whole.insetX, 0);
    EXPECT_EQ(whole.insetY, 0);
}

// Filtering reaches half a texel past the part a quad shows: a part one texel clear of a
// different texel is uniform, one that ends within half a texel of it is not.
TEST(UniformPatch, CountsTheTexelsFilteringReachesPastThePart) {
    auto image = Filled(10, 10, 40, 80, 120, 255);
    Set(*image, 9, 5, 200, 255);
    const auto middle = engine::FindUniformPatch(*image, {0.1f, 0.1f, 0.8f, 0.9f});
    ASSERT_TRUE(middle);
    EXPECT_FLOAT_EQ(middle->r, 40 / 255.0f);
    EXPECT_FLOAT_EQ(middle->b, 120 / 255.0f);
    EXPECT_FALSE(engine::FindUniformPatch(*image, {0.1f, 0.1f, 0.86f, 0.9f}));
    EXPECT_FALSE(engine::FindUniformPatch(Image(), {0.0f, 0.0f, 1.0f, 1.0f}));
}

// Each level texel is the mean of what it covers: 2 x 2 blocks for even sizes, a share of the cut
// texels for odd ones, so a level keeps the mean of the one above.
TEST(Mipmap, HalvingAveragesWhatEachTexelCovers) {
    Image even(2, 2);
    for (int i = 0; i < 4; ++i) {
        std::uint8_t* p = even.Pixels() + i * 4;
        p[0] = static_cast<std::uint8_t>(i * 40); // 0, 40, 80, 120
        p[3] = 255;
    }
    const Image one = engine::HalveForMipmap(even);
    ASSERT_EQ(one.Width(), 1);
    ASSERT_EQ(one.Height(), 1);
    EXPECT_EQ(one.Pixels()[0], 60);
    EXPECT_EQ(one.Pixels()[3], 255);

    Image odd(3, 1);
    const std::uint8_t reds[3] = {30, 90, 150};
    for (int i = 0; i < 3; ++i) {
        odd.Pixels()[i * 4] = reds[i];
    }
    const Image half = engine::HalveForMipmap(odd);
    ASSERT_EQ(half.Width(), 1);
    EXPECT_EQ(half.Pixels()[0], 90) << "all three texels, a third each, not the middle one sampled";

    Image wide(5, 2);
    double sum = 0.0;
    for (int i = 0; i < 10; ++i) {
        wide.Pixels()[i * 4] = static_cast<std::uint8_t>(i * 25);
        sum += i * 25.0;
    }
    const Image level = engine::HalveForMipmap(wide);
    ASSERT_EQ(level.Width(), 2);
    ASSERT_EQ(level.Height(), 1);
    EXPECT_NEAR((level.Pixels()[0] + level.Pixels()[4]) / 2.0, sum / 10.0, 1.0);
}

// What it knows of an image is worked out again once the image's pixels change.
TEST(ImageFacts, LooksAgainAtAChangedImage) {
    engine::ImageFacts facts;
    auto image = Filled(8, 8, 10, 10, 10, 255);
    engine::Quad2D quad;
    quad.image = image;
    quad.colour = {0.5f, 1.0f, 1.0f, 1.0f};
    ASSERT_TRUE(facts.UniformColourOf(quad));
    EXPECT_FLOAT_EQ(facts.UniformColourOf(quad)->r, 0.5f * 10 / 255.0f) << "times the quad's colour";
    EXPECT_EQ(facts.CoreOf(image).insetX, 0);
    Set(*image, 4, 4, 99, 0);
    image->Touch();
    EXPECT_FALSE(facts.UniformColourOf(quad));
    EXPECT_TRUE(facts.CoreOf(image).Empty(*image));
}

} // namespace
