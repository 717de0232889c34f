/*
 * Checks the command line parser from both sides: what well-formed arguments set in the options,
 * and what the error says when some are refused. An option's value may be the next argument or be
 * joined to it by "=", and a screenshot is asked for as seconds and file, with an event in front
 * if wanted. Refusals are compared by a piece of the message, so its wording is part of what is
 * fixed here.
 */
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

LaunchOptionsResult Parse(std::vector<std::string_view> arguments) {
    return ParseLaunchOptions(arguments);
}

} // namespace

TEST(LaunchOptions, ReadsEveryOptionInBothForms) {
    const auto r = Parse({"--seed", "42", "--data-dir=/tmp/d", "--trace", "t.jsonl", "--headless", "--frames",
                          "10", "--fixed-dt=0.02"});
    // A refusal ends the test here with the parser's message, before the optional values below are
    // read.
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(r.options.traceFile, std::filesystem::path("t.jsonl"));
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 10);
    EXPECT_FLOAT_EQ(*r.options.fixedDeltaSeconds, 0.02f);
    const auto play = Parse({"--autoplay=0.8", "--until", "level-end", "--transcript"});
    ASSERT_TRUE(play.Ok()) << play.error;
    EXPECT_DOUBLE_EQ(*play.options.autoplay, 0.8);
    EXPECT_TRUE(play.options.untilLevelEnd);
    EXPECT_TRUE(play.options.transcript);
    EXPECT_EQ(Parse({"--input=play.txt"}).options.inputScript, std::filesystem::path("play.txt"));
    EXPECT_EQ(Parse({"--window", "960x540"}).options.window, (WindowSize{960, 540}));
    EXPECT_TRUE(Parse({"--list-levels"}).options.listLevels);
    EXPECT_EQ(Parse({"--lang=de"}).options.language, "de");
    EXPECT_TRUE(Parse({"--help"}).options.help);
    EXPECT_TRUE(Parse({"--version"}).options.version);
}

TEST(LaunchOptions, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string_view> arguments;
        // A part of the expected message, not all of it: "from 0.001" also matches a text that
        // goes on "to 10".
        std::string_view error;
    };
    // Values just outside a limit stand beside malformed ones: 0.0009 lies under the shortest step
    // of 0.001 s and 11 over the longest of 10 s, while "nan" has to be refused although it
    // compares as neither too small nor too large. An empty value, as in "--data-dir=", is told
    // what the option needs; a missing one, as after "--seed", that it "needs a value".
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed needs a non-negative integer"},
        {{"--seed", "12x"}, "--seed needs a non-negative integer"},
        {{"--frames", "-3"}, "--frames needs a non-negative integer"},
        {{"--fixed-dt", "0"}, "--fixed-dt needs a number of seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt needs a number of seconds"},
        {{"--fixed-dt", "1e-30"}, "--fixed-dt needs a number of seconds from 0.001"},
        {{"--fixed-dt", "0.0009"}, "--fixed-dt needs a number of seconds from 0.001"},
        {{"--fixed-dt", "11"}, "--fixed-dt needs a number of seconds from 0.001 to 10"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--autoplay", "1.5"}, "--autoplay needs a probability from 0 to 1"},
        {{"--autoplay", "-0.1"}, "--autoplay needs a probability from 0 to 1"},
        {{"--autoplay", "nan"}, "--autoplay needs a probability from 0 to 1"},
        {{"--until", "level-start"}, "--until knows only level-end"},
        {{"--until", ""}, "--until knows only level-end"},
        {{"--window", "960"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "960x"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "100x960"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "540x5000"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "-540x960"}, "--window needs WIDTHxHEIGHT"},
        {{"--lang", "es"}, "--lang needs en, fr, de or it"},
        {{"--lang", "FR"}, "--lang needs en, fr, de or it"},
        {{"--lang", "fr-FR"}, "--lang needs en, fr, de or it"},
        {{"--lang", ""}, "--lang needs en, fr, de or it"},
    };
    for (const auto& c : cases) {
        const auto r = Parse(c.arguments);
        // An accepted line fails as well, since an empty error contains none of these texts.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
    }
}

TEST(LaunchOptions, UsageListsEveryOption) {
    const std::string usage = LaunchOptionsUsage();
    // Options that take a value are looked up with its placeholder, so "--frames" without its "N"
    // would not be found.
    for (const char* option : {"--help", "--version", "--seed N", "--data-dir DIR", "--trace FILE",
                               "--headless", "--frames N", "--fixed-dt S"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(LaunchOptions, ScreenshotsAreRepeatableAndKeepTheirOrder) {
    const auto result = Parse({"--screenshot-at", "1.5:a.png", "--screenshot-at=0:dir/b.png", "--scene",
                               "Showcase", "--screenshot-at", "platform_activated+0.5:c.png"});
    ASSERT_TRUE(result.Ok()) << result.error;
    // Seconds, file, event. The list keeps the order of the arguments, not of the times, so 1.5 s
    // stands before 0. In the third, the name before "+" is the event and 0.5 the seconds.
    const std::vector<ScreenshotRequest> expected = {
        {1.5, "a.png", ""}, {0.0, "dir/b.png", ""}, {0.5, "c.png", "platform_activated"}};
    EXPECT_EQ(result.options.screenshots, expected);
    EXPECT_EQ(result.options.scene, "Showcase");
}

TEST(LaunchOptions, BadDrawingOptionValuesAreRefusedWithTheOptionNamed) {
    // The event form needs both halves and a name the parser takes: "+1" lacks the event,
    // "level_win+" lacks the seconds, and "level-win" is refused for its name.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--screenshot-at", "a.png"},
        {"--screenshot-at", "-1:a.png"},
        {"--screenshot-at", "2:"},
        {"--screenshot-at", "x:a.png"},
        {"--screenshot-at", "+1:a.png"},
        {"--screenshot-at", "level-win+1:a.png"},
        {"--screenshot-at", "level_win+:a.png"},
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
    // A good value has to pass, or a parser that refused the option outright would satisfy the
    // loop.
    const auto bench = Parse({"--bench-frames", "500"});
    ASSERT_TRUE(bench.Ok());
    EXPECT_EQ(bench.options.benchFrames, 500);
}
