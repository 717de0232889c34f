#include "engine/core/Resources.h"

#include "TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>

TEST(Resources, DataAssetsByPathWithTheirNames) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Questions");
    std::ofstream(folder.Path() / "Questions" / "7.json") << R"({"kind": "MathQuestion"})";
    std::ofstream(folder.Path() / "Questions" / "8.json") << R"({"kind": )";
    engine::Resources resources(folder.Path());

    auto seven = resources.LoadData("Questions/7");
    ASSERT_TRUE(seven.Ok());
    // The asset's name is the last part of its path, without folder or extension.
    EXPECT_EQ(seven.Value().name, "7");
    EXPECT_EQ(seven.Value().data["kind"], "MathQuestion");

    auto missing = resources.LoadData("Questions/9");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error().path, "Questions/9");
    EXPECT_NE(missing.Error().fault.find("no such asset"), std::string::npos);

    auto malformed = resources.LoadData("Questions/8");
    ASSERT_FALSE(malformed.Ok());
    EXPECT_NE(malformed.Error().Message().find("Questions/8: malformed JSON"), std::string::npos);
}

TEST(Resources, PathsCannotLeaveTheFolder) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "inner");
    std::ofstream(folder.Path() / "secret.json") << "{}";
    engine::Resources resources(folder.Path() / "inner");
    for (const char* path : {"../secret", "/etc/passwd", "a//b", "./x", "a\\b", "", "C:x"}) {
        SCOPED_TRACE(path);
        auto result = resources.LoadData(path);
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.Error().path, path);
    }
    EXPECT_FALSE(engine::Resources::PathFault("Puzzles/apples_2").has_value());
}

#include "engine/core/LruCache.h"

// The caches of pictures and text lines keep what was used lately within their budget, letting
// go of what was used longest ago, never of what was just put in.
TEST(LruCache, LetsGoOfWhatWasUsedLongestAgo) {
    engine::LruCache<int> cache(3, 100);
    cache.Put("a", 1, 10);
    cache.Put("b", 2, 10);
    cache.Put("c", 3, 10);
    ASSERT_NE(cache.Find("a"), nullptr); // a is now the most recent
    cache.Put("d", 4, 10);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(cache.Size(), 3u);
    // Past the bytes: everything older goes, the new one stays however large.
    cache.Put("big", 5, 95);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(*cache.Find("big"), 5);
    EXPECT_EQ(cache.Bytes(), 95u);
    cache.Put("big", 6, 20);
    EXPECT_EQ(cache.Bytes(), 20u);
}

// With periods (frames), what the current or the last period used stays past the budget, so a
// screen showing more than the budget never decodes its pictures again; older values go first.
TEST(LruCache, KeepsWhatTheLastTwoPeriodsUsedPastItsBudget) {
    engine::LruCache<int> cache(10, 30);
    cache.StartPeriod();
    cache.Put("old", 1, 10);
    cache.StartPeriod();
    cache.Put("a", 2, 10);
    cache.Put("b", 3, 10);
    cache.StartPeriod();
    cache.Put("c", 4, 10); // over: "old" is two periods back and goes; "a" and "b" are the last's
    EXPECT_EQ(cache.Find("old"), nullptr);
    EXPECT_NE(cache.Find("b"), nullptr);
    cache.Put("d", 5, 10); // over again, and everything is recent: all stay
    EXPECT_EQ(cache.Size(), 4u);
    EXPECT_EQ(cache.Bytes(), 40u);
    cache.StartPeriod();
    cache.StartPeriod();
    ASSERT_NE(cache.Find("c"), nullptr); // used again: "c" stays, the others are old now
    cache.Put("e", 6, 10);
    EXPECT_EQ(cache.Size(), 3u) << "down to the budget, the oldest first";
    EXPECT_EQ(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_NE(cache.Find("d"), nullptr);
    EXPECT_NE(cache.Find("c"), nullptr);
}
