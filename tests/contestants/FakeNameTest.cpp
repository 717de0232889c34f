#include "contestants/FakeName.h"

#include "contestants/FakeNameTable.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// The pool lives for the whole process, so this binary holds this one test: it starts fresh.
TEST(FakeNameTest, FirstPassHoldsBackTheLastEntryThenTheRefillBringsItToTheFront) {
    const auto table = FakeNameTable();
    ASSERT_EQ(table.size(), 440u);
    ASSERT_EQ(FakeName::Names().size(), 440u);
    EXPECT_TRUE(FakeName::UsedNames().empty());

    // Names stand in the table once or twice: a pass may hand a name out at most that often.
    std::map<std::string, int> inTable;
    for (std::string_view name : table) {
        ++inTable[std::string(name)];
    }
    const std::string last(table.back());
    ASSERT_EQ(inTable[last], 1);

    engine::Random random(3);
    std::map<std::string, int> handedOut;
    for (int i = 0; i < 439; ++i) {
        const std::string name = FakeName::GetRandomFakeName(random);
        ASSERT_NE(name, last) << "call " << i + 1;
        ASSERT_LE(++handedOut[name], inTable[name]) << name;
    }
    EXPECT_EQ(FakeName::Names().size(), 1u);
    EXPECT_EQ(FakeName::Names().front(), last);
    EXPECT_EQ(FakeName::UsedNames().size(), 439u);

    // The 440th refills: the held-back entry first, then every name handed out, in order.
    const std::vector<std::string> usedBefore = FakeName::UsedNames();
    const std::string name = FakeName::GetRandomFakeName(random);
    EXPECT_EQ(FakeName::Names().size(), 439u);
    EXPECT_EQ(FakeName::UsedNames().size(), 440u);
    EXPECT_EQ(FakeName::UsedNames().back(), name);
    std::vector<std::string> refilled{last};
    refilled.insert(refilled.end(), usedBefore.begin(), usedBefore.end());
    auto drawn = std::find(refilled.begin(), refilled.end(), name);
    ASSERT_NE(drawn, refilled.end());
    refilled.erase(drawn);
    EXPECT_EQ(FakeName::Names(), refilled);

    // The used list is never emptied, so the pool keeps growing with every refill.
    for (int i = 0; i < 438; ++i) {
        FakeName::GetRandomFakeName(random);
    }
    EXPECT_EQ(FakeName::Names().size(), 1u);
    FakeName::GetRandomFakeName(random);
    EXPECT_EQ(FakeName::UsedNames().size(), 879u);
    EXPECT_EQ(FakeName::Names().size(), 878u) << "refilled with all 878 handed out, one drawn";
}

} // namespace
