#include "app/LaunchOptions.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

LaunchOptionsResult Parse(std::vector<std::string_view> arguments) {
    return ParseLaunchOptions(arguments);
}

TEST(LaunchOptions, ScreenshotsAreRepeatableAndKeepTheirOrder) {
    const auto result =
        Parse({"--screenshot-at", "1.5:a.png", "--screenshot-at=0:dir/b.png", "--scene", "Showcase"});
    ASSERT_TRUE(result.Ok()) << result.error;
    const std::vector<ScreenshotRequest> expected = {{1.5, "a.png"}, {0.0, "dir/b.png"}};
    EXPECT_EQ(result.options.screenshots, expected);
    EXPECT_EQ(result.options.scene, "Showcase");
}

TEST(LaunchOptions, BadDrawingOptionValuesAreRefusedWithTheOptionNamed) {
    const std::vector<std::vector<std::string_view>> bad = {
        {"--screenshot-at", "a.png"},
        {"--screenshot-at", "-1:a.png"},
        {"--screenshot-at", "2:"},
        {"--screenshot-at", "x:a.png"},
        {"--bench-frames", "0"},
        {"--bench-frames", "ten"},
        {"--scene", ""},
        {"--scene"},
    };
    for (const auto& arguments : bad) {
        const auto result = Parse(arguments);
        EXPECT_FALSE(result.Ok()) << arguments[0] << " " << (arguments.size() > 1 ? arguments[1] : "");
        EXPECT_NE(result.error.find(arguments[0]), std::string::npos) << result.error;
    }
    const auto bench = Parse({"--bench-frames", "500"});
    ASSERT_TRUE(bench.Ok());
    EXPECT_EQ(bench.options.benchFrames, 500);
}

} // namespace
