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
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(r.options.traceFile, std::filesystem::path("t.jsonl"));
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 10);
    EXPECT_FLOAT_EQ(*r.options.fixedDeltaSeconds, 0.02f);
    EXPECT_TRUE(Parse({"--help"}).options.help);
    EXPECT_TRUE(Parse({"--version"}).options.version);
}

TEST(LaunchOptions, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string_view error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed needs a non-negative integer"},
        {{"--seed", "12x"}, "--seed needs a non-negative integer"},
        {{"--frames", "-3"}, "--frames needs a non-negative integer"},
        {{"--fixed-dt", "0"}, "--fixed-dt needs a number of seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt needs a number of seconds"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir="}, "--data-dir needs a folder"},
    };
    for (const auto& c : cases) {
        const auto r = Parse(c.arguments);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
    }
}

TEST(LaunchOptions, UsageListsEveryOption) {
    const std::string usage = LaunchOptionsUsage();
    for (const char* option : {"--help", "--version", "--seed N", "--data-dir DIR", "--trace FILE",
                               "--headless", "--frames N", "--fixed-dt S"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}
