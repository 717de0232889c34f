/*
 * Checks two pieces of window handling: fitting a wanted size into the screen's usable area, and
 * remembering the size a player settles on. The first is a table of sizes in and sizes out. The
 * second runs a real engine, reports a window size before each frame and tells the memory after
 * it, then reads the preferences back.
 */
#include "app/WindowSizeMemory.h"
#include "engine/core/Engine.h"
#include "engine/platform/WindowFit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* name;
    glm::ivec2 wanted;
    engine::ScreenRoom room;
    glm::ivec2 fitted;
};

// The laptop case, worked through: 741 less 37 and 1 of frame leaves 703 high, and 703 * 540 / 960
// gives 395 wide. The tiny screen has only 150 - 40 = 110 left, so both sides go up to 120 and the
// shape is lost.
class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, KeepsTheShapeAndFitsTheFrameInTheUsableArea) {
    const FitCase& c = GetParam();
    const glm::ivec2 size = engine::FitWindow(c.wanted, c.room);
    EXPECT_EQ(size, c.fitted);
    // Where the minimum holds, the window is as small as it may be and no longer fits.
    if (c.room.usable.y > 0 && size != c.wanted && size.x > 120 && size.y > 120) {
        EXPECT_LE(size.y + c.room.frameTop + c.room.frameBottom, c.room.usable.y);
        EXPECT_LE(size.x + c.room.frameLeft + c.room.frameRight, c.room.usable.x);
        EXPECT_NEAR(static_cast<double>(size.x) / size.y, static_cast<double>(c.wanted.x) / c.wanted.y, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowFitTest,
    ::testing::Values(
        // A 1366 x 768 laptop with a 27-point panel and a 37-point title bar.
        FitCase{"Laptop", {540, 960}, {{1366, 741}, 37, 1, 1, 1}, {395, 703}},
        FitCase{"RoomyScreen", {540, 960}, {{1920, 1050}, 37, 1, 1, 1}, {540, 960}},
        FitCase{"WideWindowOnANarrowScreen", {1600, 900}, {{1280, 1000}, 30, 0, 0, 0}, {1280, 720}},
        FitCase{"UnknownScreen", {540, 960}, {}, {540, 960}},
        FitCase{"TinyScreenKeepsTheMinimum", {540, 960}, {{200, 150}, 40, 0, 0, 0}, {120, 120}}),
    [](const auto& param) { return std::string(param.param.name); });

class WindowSizeMemoryTest : public ::testing::Test {
protected:
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.echoLog = false;
        return config;
    }
    // The window as the platform reports it, for this many seconds of frames.
    void Hold(glm::ivec2 size, double seconds, bool fullscreen = false) {
        for (double t = 0.0; t < seconds; t += 0.1) {
            engine.Events().SetWindow(size.x, size.y, 1.0f);
            engine.Frame(0.1f);
            memory.AfterFrame(fullscreen);
        }
    }
    std::optional<glm::ivec2> Stored() { return WindowSizeMemory::Stored(engine.Preferences()); }

    // The memory is built on the engine, so the engine has to be declared first; it is then also
    // destroyed last.
    engine::Engine engine{Config()};
    WindowSizeMemory memory{engine};
};

TEST_F(WindowSizeMemoryTest, KeepsTheSizeThePlayerGaveOnceItSettles) {
    Hold({393, 699}, 1.0); // as it opened
    EXPECT_FALSE(Stored()) << "the size the game chose is not the player's";
    Hold({500, 800}, 0.2); // a drag under way
    // 0.3 s at this size is not enough to store it; with the 0.4 s added below, 0.7 s in all, it
    // is.
    Hold({600, 900}, 0.3);
    EXPECT_FALSE(Stored());
    Hold({600, 900}, 0.4);
    EXPECT_EQ(Stored(), glm::ivec2(600, 900));
    Hold({1366, 768}, 2.0, true); // fullscreen is the screen's size
    EXPECT_EQ(Stored(), glm::ivec2(600, 900));
}

// A width of 40 spoils the pair even though the height of 900 is good: with 700 beside it, the
// same height is returned.
TEST_F(WindowSizeMemoryTest, AStoredSizeAWindowCannotHaveIsIgnored) {
    engine.Preferences().SetInt(WindowSizeMemory::WidthKey, 40);
    engine.Preferences().SetInt(WindowSizeMemory::HeightKey, 900);
    EXPECT_FALSE(Stored());
    engine.Preferences().SetInt(WindowSizeMemory::WidthKey, 700);
    EXPECT_EQ(Stored(), glm::ivec2(700, 900));
}

} // namespace
