/*
 * Checks a fixed-size ring of sample times. Each push returns the slot it used, and a separate
 * sequence number keeps counting through wraps and clears, so it names one sample for good.
 * Lookups by time return the sequence numbers on either side and a blend fraction.
 */
#include "engine/core/TimedRing.h"

#include <gtest/gtest.h>

namespace {

TEST(TimedRingTest, WrapsOverTheOldestAndKeepsSequencesInOrder) {
    engine::TimedRing ring(4);
    EXPECT_TRUE(ring.Empty());
    std::vector<std::size_t> slots;
    for (int i = 0; i < 6; ++i) {
        slots.push_back(ring.Push(i * 0.5));
    }
    // Slots go round: the fifth and sixth samples took the first two's.
    EXPECT_EQ(slots, (std::vector<std::size_t>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(ring.Size(), 4u);
    EXPECT_EQ(ring.Oldest(), 2u);
    EXPECT_EQ(ring.NextSequence(), 6u);
    EXPECT_FALSE(ring.Holds(1));
    EXPECT_TRUE(ring.Holds(2));
    EXPECT_TRUE(ring.Holds(5));
    EXPECT_FALSE(ring.Holds(6));
    // Sequence 2 was pushed at 2 * 0.5 = 1.0 and sequence 5 at 5 * 0.5 = 2.5.
    EXPECT_DOUBLE_EQ(ring.OldestTime(), 1.0);
    EXPECT_DOUBLE_EQ(ring.NewestTime(), 2.5);
    EXPECT_EQ(ring.SlotOf(5), 1u);
}

TEST(TimedRingTest, ClearForgetsWhatWasKeptButNotTheSequence) {
    engine::TimedRing ring(3);
    ring.Push(0.0);
    ring.Push(1.0);
    ring.Clear();
    EXPECT_TRUE(ring.Empty());
    engine::TimedRing::Bracket bracket;
    EXPECT_FALSE(ring.TryBracket(0.5, bracket));
    ring.Push(2.0);
    EXPECT_EQ(ring.Size(), 1u);
    // The two pushes before Clear took sequences 0 and 1, so a number remembered from before the
    // clear cannot match a newer sample.
    EXPECT_EQ(ring.Oldest(), 2u);
    EXPECT_DOUBLE_EQ(ring.OldestTime(), 2.0);
}

TEST(TimedRingTest, BracketFindsTheSamplesAroundATimeAndClampsOutside) {
    engine::TimedRing ring(5);
    // Uneven steps, and wrapped: 0.0 and 0.1 are overwritten.
    for (double t : {0.0, 0.1, 0.2, 0.3, 0.6, 0.7, 1.0}) {
        ring.Push(t);
    }
    struct Case {
        double time;
        std::uint64_t before;
        std::uint64_t after;
        float fraction;
    };
    // The kept sequences are 2 to 6, at 0.2, 0.3, 0.6, 0.7 and 1.0. For 0.775 the gap runs from
    // 0.7 to 1.0, and 0.075 / 0.3 gives 0.25.
    const Case cases[] = {
        {-1.0, 2, 2, 0.0f},                      // before the oldest kept
        {0.2, 2, 2, 0.0f},                       // on the oldest
        {0.25, 2, 3, 0.5f},                      // between two
        {0.45, 3, 4, 0.5f},                      // a wide gap
        {0.6, 4, 5, 0.0f},                       // on a sample
        {0.775, 5, 6, 0.25f}, {1.0, 6, 6, 0.0f}, // on the newest
        {9.0, 6, 6, 0.0f},                       // after it
    };
    for (const Case& c : cases) {
        engine::TimedRing::Bracket bracket;
        ASSERT_TRUE(ring.TryBracket(c.time, bracket)) << c.time;
        EXPECT_EQ(bracket.before, c.before) << c.time;
        EXPECT_EQ(bracket.after, c.after) << c.time;
        EXPECT_NEAR(bracket.fraction, c.fraction, 1e-5f) << c.time;
    }
}

TEST(TimedRingTest, SamplesAtOneTimeGiveNoDivisionByZero) {
    engine::TimedRing ring(4);
    ring.Push(1.0);
    ring.Push(1.0);
    ring.Push(2.0);
    engine::TimedRing::Bracket bracket;
    // Sequences 0 and 1 share the time 1.0, a gap of zero length, so the answer must be a single
    // sample.
    ASSERT_TRUE(ring.TryBracket(1.0, bracket));
    EXPECT_EQ(bracket.before, bracket.after);
    ASSERT_TRUE(ring.TryBracket(1.5, bracket));
    EXPECT_EQ(bracket.before, 1u);
    EXPECT_EQ(bracket.after, 2u);
    EXPECT_NEAR(bracket.fraction, 0.5f, 1e-6f);
}

} // namespace
