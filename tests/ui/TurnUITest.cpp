/*
 * Follows the turn banner through a level with one opponent: a new turn rewrites the text and sets
 * the start triggers, until the level is decided.
 */
#include "ScreenLevel.h"

namespace {

using TurnUITest = ScreenLevel;

TEST_F(TurnUITest, EveryTurnNamesTheChallengerUntilTheLevelIsDecided) {
    world.Preferences().SetString("PlayerName", "");
    Build({0.0f, 4.0f, -8.0f}, 1);
    Step();
    // The player has no saved name: "'s" alone.
    EXPECT_EQ(bannerText->Text(), "'s");
    EXPECT_TRUE(turn->_text1Animator->IsTriggerSet("start"));
    EXPECT_TRUE(turn->_backgroundAnimator->IsTriggerSet("start"));
    // Cleared by hand, so that the next check sees a trigger set by the new turn and not one left
    // from this turn.
    turn->_text1Animator->ResetTrigger("start");

    level.manager->NextChallenger();
    EXPECT_EQ(bannerText->Text(), "Bot1's");
    EXPECT_TRUE(turn->_text1Animator->IsTriggerSet("start"));
    turn->_text1Animator->ResetTrigger("start");

    level.manager->EliminateChallenger(*level.challengers[1]);
    level.manager->NextChallenger(); // the player once more, with the level decided
    EXPECT_EQ(bannerText->Text(), "Bot1's");
    EXPECT_FALSE(turn->_text1Animator->IsTriggerSet("start"));

    const auto banners = Trace().Events("banner");
    // Three turns were shown or asked for, but the last adds no event.
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0]["text"], "'s");
    EXPECT_EQ(banners[1]["text"], "Bot1's");
}

} // namespace
