#include "engine/render/InterfaceAtlas.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Image;
using engine::ImagePtr;
using engine::InterfaceAtlas;

// The atlas's texture as the uploads left it, and how many there were.
struct Texture {
    std::vector<std::uint8_t> texels =
        std::vector<std::uint8_t>(InterfaceAtlas::Size * InterfaceAtlas::Size * 4, 0);
    int uploads = 0;

    InterfaceAtlas::Upload Writer() {
        return [this](int x, int y, int width, int height, const std::uint8_t* pixels) {
            ++uploads;
            for (int row = 0; row < height; ++row) {
                std::copy(pixels + row * width * 4, pixels + (row + 1) * width * 4,
                          texels.begin() + ((y + row) * InterfaceAtlas::Size + x) * 4);
            }
        };
    }
    const std::uint8_t* At(int x, int y) const { return texels.data() + (y * InterfaceAtlas::Size + x) * 4; }
};

// A picture whose texels say where they are: red = x, green = y, blue = tag.
std::shared_ptr<Image> Picture(int width, int height, std::uint8_t tag) {
    auto image = std::make_shared<Image>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image->Pixels() + (y * width + x) * 4;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = tag;
            p[3] = 255;
        }
    }
    return image;
}

// Each picture's texels land where Map says, ringed by copies of its edge; the white patch stays.
TEST(InterfaceAtlas, PicturesLandWhereTheyAreMappedWithTheirEdgesRepeated) {
    Texture texture;
    InterfaceAtlas atlas(texture.Writer());
    atlas.Reset();
    const std::vector<ImagePtr> pictures = {Picture(30, 10, 1), Picture(12, 40, 2), Picture(50, 8, 3)};
    atlas.Hold(pictures);
    for (const ImagePtr& picture : pictures) {
        const InterfaceAtlas::Entry* entry = atlas.Find(picture);
        ASSERT_NE(entry, nullptr);
        for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {0.5f, 0.5f}, {0.99f, 0.99f}}) {
            const glm::vec2 at = atlas.Map(*entry, u, v, *picture) * static_cast<float>(InterfaceAtlas::Size);
            const int x = static_cast<int>(u * static_cast<float>(picture->Width()));
            const int y = static_cast<int>(v * static_cast<float>(picture->Height()));
            const std::uint8_t* texel = texture.At(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_EQ(texel[0], x);
            EXPECT_EQ(texel[1], y);
            EXPECT_EQ(texel[2], picture->Pixels()[2]);
        }
        // The border: the texel left of the picture's top left corner repeats it.
        const std::uint8_t* border = texture.At(entry->rect.x, entry->rect.y);
        EXPECT_EQ(border[0], 0);
        EXPECT_EQ(border[1], 0);
        EXPECT_EQ(border[2], picture->Pixels()[2]);
    }
    const glm::vec2 white = InterfaceAtlas::White() * static_cast<float>(InterfaceAtlas::Size);
    EXPECT_EQ(texture.At(static_cast<int>(white.x), static_cast<int>(white.y))[1], 255);
}

// A label redrawn at its size keeps its place, its new pixels sent there; one found again at its
// version is not sent at all.
TEST(InterfaceAtlas, APictureRedrawnAtItsSizeKeepsItsPlace) {
    Texture texture;
    InterfaceAtlas atlas(texture.Writer());
    atlas.Reset();
    const auto label = Picture(40, 12, 1);
    atlas.Hold({label});
    const engine::PackedRect first = atlas.Find(label)->rect;
    const int uploads = texture.uploads;
    atlas.Hold({label});
    EXPECT_EQ(texture.uploads, uploads);
    label->Pixels()[2] = 77;
    label->Touch();
    EXPECT_EQ(atlas.Find(label), nullptr) << "a changed picture is not found at its old version";
    atlas.Hold({label});
    ASSERT_NE(atlas.Find(label), nullptr);
    EXPECT_EQ(atlas.Find(label)->rect.x, first.x);
    EXPECT_EQ(atlas.Find(label)->rect.y, first.y);
    EXPECT_EQ(texture.At(first.x + 1, first.y + 1)[2], 77);
}

// Full, the atlas lets go of the pictures drawn longest ago, never one of this frame's; a frame
// whose own pictures do not fit leaves the rest out.
TEST(InterfaceAtlas, LetsGoOfTheLeastRecentlyDrawnPicturesOnly) {
    Texture texture;
    InterfaceAtlas atlas(texture.Writer());
    atlas.Reset();
    // 128 x 128 with the border: under the white patch's row, three rows of four fit.
    const auto pictures = [](int count, int tag) {
        std::vector<ImagePtr> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(Picture(126, 126, static_cast<std::uint8_t>(tag + i)));
        }
        return made;
    };
    const std::vector<ImagePtr> old = pictures(8, 0);
    atlas.Hold(old);                              // frame 1: all eight
    atlas.Hold({old[0], old[1], old[2], old[3]}); // frame 2: half of them again
    const std::vector<ImagePtr> fresh = pictures(6, 100);
    std::vector<ImagePtr> frame3 = fresh;
    frame3.push_back(old[0]);
    atlas.Hold(frame3); // four fit in the free row; two more take the places of frame 1's
    for (const ImagePtr& picture : frame3) {
        EXPECT_NE(atlas.Find(picture), nullptr);
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_NE(atlas.Find(old[static_cast<std::size_t>(i)]), nullptr) << "drawn in frame 2: kept";
    }
    int firstFrameOnly = 0;
    for (int i = 4; i < 8; ++i) {
        firstFrameOnly += atlas.Find(old[static_cast<std::size_t>(i)]) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(firstFrameOnly, 2);

    std::vector<ImagePtr> crowded = fresh;
    for (const ImagePtr& picture : pictures(7, 200)) {
        crowded.push_back(picture);
    }
    atlas.Hold(crowded); // thirteen: one more than the atlas holds
    int held = 0;
    for (const ImagePtr& picture : crowded) {
        held += atlas.Find(picture) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(held, 12);
    for (const ImagePtr& picture : fresh) {
        EXPECT_NE(atlas.Find(picture), nullptr) << "in already: kept where it was";
    }
}

// A picture growing frame by frame (a bubble springing up) stays out until its size holds.
TEST(InterfaceAtlas, APictureChangingSizeStaysOutUntilItsSizeHolds) {
    Texture texture;
    InterfaceAtlas atlas(texture.Writer());
    atlas.Reset();
    auto bubble = std::make_shared<Image>(20, 10);
    atlas.Hold({bubble});
    ASSERT_NE(atlas.Find(bubble), nullptr);
    for (int width = 22; width <= 30; width += 2) {
        *bubble = Image(width, 10);
        bubble->Touch();
        atlas.Hold({bubble});
        EXPECT_EQ(atlas.Find(bubble), nullptr) << width;
    }
    atlas.Hold({bubble}); // the same size as last frame
    EXPECT_NE(atlas.Find(bubble), nullptr);
}

} // namespace
