/*
 * Checks how flags are looked up by name, by type and at random from a list that each test fills
 * itself. The helper adds a manager to the active scene and gives each entry a picture path made
 * from its type's name, so a test can tell which entry came back. A failed lookup yields the first
 * entry, or an empty flag if the list is empty.
 */
#include "contestants/FlagManager.h"

#include "MatchWorld.h"

#include <gtest/gtest.h>
#include <set>

using test_support::MatchWorld;

namespace {

class FlagManagerTest : public ::testing::Test {
protected:
    FlagManager& Make(std::vector<FlagType> types) {
        engine::Scene& scene = world.Engine().ActiveScene();
        engine::Scene::Assembly assembly(scene);
        auto& flags = scene.CreateObject("Flags").AddComponent<FlagManager>();
        for (FlagType type : types) {
            flags._flags.push_back({type, engine::Picture{"Flags/" + std::string(FlagTypeName(type))}});
        }
        return flags;
    }

    MatchWorld world;
};

TEST_F(FlagManagerTest, TheLastCreatedIsTheInstance) {
    FlagManager& first = Make({FlagType::UK});
    EXPECT_EQ(FlagManager::Instance.Get(), &first);
    FlagManager& second = Make({FlagType::USA});
    EXPECT_EQ(FlagManager::Instance.Get(), &second);
    // Comparing addresses shows that the list itself is handed out and not a copy.
    EXPECT_EQ(&second.GetFlags(), &second._flags);
}

TEST_F(FlagManagerTest, LookupByNameIsExactElseTheFirstEntry) {
    // UK first: a fallback that is not FRANCE tells a fallback from a match.
    FlagManager& flags =
        Make({FlagType::UK, FlagType::FRANCE, FlagType::GERMAN, FlagType::ITALY, FlagType::USA});
    EXPECT_EQ(flags.GetFlag("FRANCE").flagType, FlagType::FRANCE);
    EXPECT_EQ(flags.GetFlag("FRANCE").flagImage.path, "Flags/FRANCE");
    EXPECT_EQ(flags.GetFlag("USA").flagType, FlagType::USA);
    // Wrong case, an empty text, an unlisted country and a trailing space must each count as a
    // miss.
    for (const char* text : {"france", "France", "", "SPAIN", "FRANCE ", "Flag"}) {
        EXPECT_EQ(flags.GetFlag(text).flagType, FlagType::UK) << '"' << text << '"';
    }
}

TEST_F(FlagManagerTest, LookupByTypeFallsBackToTheFirstEntry) {
    FlagManager& flags = Make({FlagType::ITALY, FlagType::GERMAN});
    EXPECT_EQ(flags.GetFlag(FlagType::GERMAN).flagType, FlagType::GERMAN);
    EXPECT_EQ(flags.GetFlag(FlagType::USA).flagType, FlagType::ITALY);
    EXPECT_EQ(flags.GetFlag(FlagType::USA).flagImage.path, "Flags/ITALY");
}

TEST_F(FlagManagerTest, RandomFlagNeverGivesTheLastEntry) {
    FlagManager& five =
        Make({FlagType::FRANCE, FlagType::GERMAN, FlagType::ITALY, FlagType::UK, FlagType::USA});
    std::set<FlagType> seen;
    for (int i = 0; i < 400; ++i) {
        seen.insert(five.GetRandomFlag().flagType);
    }
    // Set equality checks both sides: USA, the last entry, must not turn up, and each of the other
    // four must within 400 draws.
    EXPECT_EQ(seen, (std::set<FlagType>{FlagType::FRANCE, FlagType::GERMAN, FlagType::ITALY, FlagType::UK}));

    FlagManager& one = Make({FlagType::USA});
    // With a single entry the last one is also the only choice, so it is given.
    EXPECT_EQ(one.GetRandomFlag().flagType, FlagType::USA);
}

TEST_F(FlagManagerTest, AnEmptyListGivesAnEmptyFlagInsteadOfReadingPastTheEnd) {
    FlagManager& flags = Make({});
    EXPECT_TRUE(flags.GetFlag("UK").flagImage.Empty());
    EXPECT_TRUE(flags.GetFlag(FlagType::UK).flagImage.Empty());
    EXPECT_TRUE(flags.GetRandomFlag().flagImage.Empty());
}

TEST(FlagTypeTest, NamesAreTheEnumeratorNames) {
    EXPECT_EQ(FlagTypeName(FlagType::FRANCE), "FRANCE");
    EXPECT_EQ(FlagTypeName(FlagType::GERMAN), "GERMAN");
    EXPECT_EQ(FlagTypeName(FlagType::ITALY), "ITALY");
    EXPECT_EQ(FlagTypeName(FlagType::UK), "UK");
    EXPECT_EQ(FlagTypeName(FlagType::USA), "USA");
    // A number outside the five named types gives an empty name.
    EXPECT_EQ(FlagTypeName(static_cast<FlagType>(5)), "");
}

} // namespace
