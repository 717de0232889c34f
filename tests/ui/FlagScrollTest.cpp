#include "ui/FlagScroll.h"

#include "UiFixture.h"
#include "engine/ui/TextLabel.h"
#include "ui/Logger.h"

#include <gtest/gtest.h>

namespace {

// Turns screen y, which grows upwards, into window y: screen 500 is sent as 460.
constexpr float WindowHeight = 960.0f;
// The limit marker sits at screen height 100: touches must be above 150.
constexpr float LimitY = 100.0f;

class FlagScrollTest : public UiFixture {
protected:
    FlagScrollTest() {
        strip = &Scene().CreateObject("Strip", canvasObject);
        // The x of index 0. Index i rests at 270 - 150 * i, so the last one, 4, is at -330.
        strip->SetLocalPosition({270.0f, 600.0f, 0.0f});
        engine::SceneObject& limit = Scene().CreateObject("Limit", canvasObject);
        limit.SetLocalPosition({0.0f, LimitY, 0.0f});
        scroll = &Scene().CreateObject("Scroll").AddComponent<FlagScroll>();
        scroll->_panel = *strip;
        scroll->_limitTransform = limit;
    }

    // Mouse events in window points (y down), as the platform delivers them; one frame each.
    void Press(float x, float screenY) { Frame(engine::InputEventType::MouseDown, x, screenY); }
    void MoveTo(float x, float screenY) { Frame(engine::InputEventType::MouseMove, x, screenY); }
    void Release(float x, float screenY) { Frame(engine::InputEventType::MouseUp, x, screenY); }
    void Frame(engine::InputEventType type, float x, float screenY) {
        input.Push(engine::InputEvent::Mouse(type, x, WindowHeight - screenY));
        engine.Frame(step);
    }
    // The release is only queued here and arrives with whichever frame runs next, so the key is
    // still down when this returns.
    void Key(engine::Key key) {
        input.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, key));
        engine.Frame(step);
        input.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp, key));
    }
    // A whole swipe of dx pixels, then frames until the glide is over.
    void Swipe(float dx) {
        Press(200.0f, 500.0f);
        MoveTo(200.0f + dx, 500.0f);
        Release(200.0f + dx, 500.0f);
        Settle();
    }
    // The cap keeps a glide that never ends from hanging the run; the caller's checks on index and
    // position then fail instead.
    void Settle() {
        for (int i = 0; i < 100 && scroll->Moving(); ++i) {
            engine.Frame(step);
        }
    }
    float StripX() const { return strip->LocalPosition().x; }
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        for (const auto& line : engine.GetLog().Lines()) {
            lines.push_back(line.text);
        }
        return lines;
    }

    // A quarter second is exact in binary, so four frames add up to exactly the one second a glide
    // lasts.
    float step = 0.25f;
    engine::SceneObject* strip = nullptr;
    FlagScroll* scroll = nullptr;
};

// A negative dx is a movement to the left, which asks for the next flag.
struct ThresholdCase {
    float dx;
    bool glides;
};

class SwipeThresholdTest : public FlagScrollTest, public ::testing::WithParamInterface<ThresholdCase> {};

// The limit itself counts: -5.0 glides. The case of -4.9 shows that the offset is not rounded
// before it is compared.
TEST_P(SwipeThresholdTest, FivePixelsSidewaysStartAGlideFourDoNot) {
    Press(200.0f, 500.0f);
    MoveTo(200.0f + GetParam().dx, 500.0f);
    EXPECT_EQ(scroll->Moving(), GetParam().glides);
    EXPECT_EQ(scroll->Index(), GetParam().glides ? 1 : 0);
    ASSERT_FALSE(LogLines().empty());
    // Not an exact comparison, because 200 - 4.9 is rounded in float and subtracting 200 again
    // does not give back the same number.
    EXPECT_NEAR(std::stof(LogLines().front()), GetParam().dx, 1e-3f) << "the offset is logged either way";
    EXPECT_EQ(LogLines().size(), GetParam().glides ? 2u : 1u);
    if (GetParam().glides) {
        EXPECT_EQ(LogLines().back(), "1");
    }
}

INSTANTIATE_TEST_SUITE_P(FlagScroll, SwipeThresholdTest,
                         ::testing::Values(ThresholdCase{-4.0f, false}, ThresholdCase{-4.9f, false},
                                           ThresholdCase{-5.0f, true}, ThresholdCase{-80.0f, true}));

// The log holds the index asked for, not the one reached: -1 and 5 appear in it while Index()
// stays at 0 and 4 and the strip does not move.
TEST_F(FlagScrollTest, FivePositionsAreReachableAndBothEndsHold) {
    Swipe(60.0f); // rightwards at the first flag: nothing to go back to
    EXPECT_EQ(scroll->Index(), 0);
    EXPECT_EQ(StripX(), 270.0f);
    EXPECT_EQ(LogLines().back(), "-1");
    for (int i = 1; i <= 4; ++i) {
        Swipe(-60.0f);
        EXPECT_EQ(scroll->Index(), i);
        EXPECT_EQ(StripX(), 270.0f - 150.0f * static_cast<float>(i));
    }
    Swipe(-60.0f); // leftwards at the last flag
    EXPECT_EQ(scroll->Index(), 4);
    EXPECT_EQ(StripX(), 270.0f - 600.0f);
    EXPECT_EQ(LogLines().back(), "5");
    Swipe(60.0f);
    EXPECT_EQ(scroll->Index(), 3);
    EXPECT_EQ(StripX(), 270.0f - 450.0f);
}

struct GlideCase {
    float step;
    float xAfterThreeFrames;
};

class GlideTest : public FlagScrollTest, public ::testing::WithParamInterface<GlideCase> {};

// The glide's first step comes in the swipe's own frame; the fourth reaches or passes the target.
TEST_P(GlideTest, EndsExactlyOnTheTargetAfterOneSecondOrTheFrameThatPassesIt) {
    step = GetParam().step;
    Press(200.0f, 500.0f);
    MoveTo(100.0f, 500.0f);
    engine.Frame(step);
    engine.Frame(step);
    EXPECT_TRUE(scroll->Moving());
    EXPECT_FLOAT_EQ(StripX(), GetParam().xAfterThreeFrames);
    engine.Frame(step);
    EXPECT_FALSE(scroll->Moving());
    EXPECT_EQ(StripX(), 270.0f - 150.0f);
    EXPECT_EQ(strip->LocalPosition().y, 600.0f);
}

// Three frames of 0.25 s cover 0.75 of 150, which is 112.5; three of 0.3 s cover 135. A fourth
// frame of 0.3 s would make 1.2 s and 180, so the second case fails unless the glide is cut off at
// its target.
INSTANTIATE_TEST_SUITE_P(FlagScroll, GlideTest,
                         ::testing::Values(GlideCase{0.25f, 270.0f - 112.5f},
                                           GlideCase{0.3f, 270.0f - 135.0f}));

// At 0.1 s a frame the glide is far from over when the second movement comes. That one ends 200 to
// the right of the press and, if read, would ask for index 0 again.
TEST_F(FlagScrollTest, NoSwipeIsReadDuringAGlide) {
    step = 0.1f;
    Press(200.0f, 500.0f);
    MoveTo(150.0f, 500.0f);
    MoveTo(400.0f, 500.0f); // moved back the other way while gliding
    EXPECT_TRUE(scroll->Moving());
    EXPECT_EQ(scroll->Index(), 1);
}

struct HeightCase {
    float pressScreenY;
    float loggedOffset; // where the later movement is measured from shows in the log
};

class HeightTest : public FlagScrollTest, public ::testing::WithParamInterface<HeightCase> {};

// The press and the movement are only 2 apart, too little for a swipe, so a counted press logs one
// line. An ignored press leaves the start at (0, 0): the offset is then 302, a swipe to the right,
// and the refused index adds a second line.
TEST_P(HeightTest, APressNotMoreThanFiftyAboveTheLimitKeepsThePreviousStart) {
    Press(300.0f, GetParam().pressScreenY);
    MoveTo(302.0f, 500.0f); // now well above the limit
    ASSERT_EQ(LogLines().size(), GetParam().loggedOffset == 2.0f ? 1u : 2u);
    EXPECT_EQ(std::stof(LogLines().front()), GetParam().loggedOffset);
}

INSTANTIATE_TEST_SUITE_P(FlagScroll, HeightTest,
                         ::testing::Values(HeightCase{LimitY + 51.0f, 2.0f},   // counted: measured from 300
                                           HeightCase{LimitY + 50.0f, 302.0f}, // ignored: from (0, 0)
                                           HeightCase{20.0f, 302.0f}));

// The press counts here, but the movement ends at exactly 150, which is not above the line. It is
// dropped before it is measured: unlike a movement that is too short, it leaves no offset in the
// log.
TEST_F(FlagScrollTest, MovementBelowTheLineIsIgnored) {
    Press(300.0f, 500.0f);
    MoveTo(200.0f, LimitY + 50.0f);
    EXPECT_FALSE(scroll->Moving());
    EXPECT_TRUE(LogLines().empty());
}

// A glide does not move the start point. The second movement is 1 pixel from the last position,
// which would be too little, but 279 - 300 = -21 from the press.
TEST_F(FlagScrollTest, AHeldFingerStartsAnotherGlideFromWhereItFirstTouched) {
    Press(300.0f, 500.0f);
    MoveTo(280.0f, 500.0f);
    Settle();
    EXPECT_EQ(scroll->Index(), 1);
    MoveTo(279.0f, 500.0f); // still held: 21 pixels left of the press
    Settle();
    EXPECT_EQ(scroll->Index(), 2);
    EXPECT_EQ(StripX(), 270.0f - 300.0f);
}

// Right raises the index, as a swipe to the left does, and the same end stop holds for Left at
// index 0.
TEST_F(FlagScrollTest, ArrowKeysStepLikeSwipes) {
    Key(engine::Key::Left); // the previous flag: there is none
    EXPECT_FALSE(scroll->Moving());
    Key(engine::Key::Right);
    EXPECT_TRUE(scroll->Moving());
    Settle();
    EXPECT_EQ(scroll->Index(), 1);
    EXPECT_EQ(StripX(), 270.0f - 150.0f);
    Key(engine::Key::Left);
    Settle();
    EXPECT_EQ(scroll->Index(), 0);
    EXPECT_EQ(StripX(), 270.0f);
}

// A screen opening on a flag chosen before rests there at once, and glides on from it as from
// any resting place; an index past either end rests on that end.
TEST_F(FlagScrollTest, RestingOnAStoredFlagGlidesOnFromThere) {
    scroll->RestAt(3);
    EXPECT_FALSE(scroll->Moving());
    EXPECT_EQ(scroll->Index(), 3);
    EXPECT_EQ(StripX(), 270.0f - 3.0f * 150.0f);
    Swipe(40.0f); // right: back one flag
    EXPECT_EQ(scroll->Index(), 2);
    EXPECT_EQ(StripX(), 270.0f - 2.0f * 150.0f);
    scroll->RestAt(9);
    EXPECT_EQ(scroll->Index(), FlagScroll::LastIndex);
    EXPECT_EQ(StripX(), 270.0f - 4.0f * 150.0f);
    Key(engine::Key::Right);
    EXPECT_FALSE(scroll->Moving()) << "no flag after the last";
    scroll->RestAt(0);
    EXPECT_EQ(StripX(), 270.0f);
}

// Presses during a glide are kept for after it: three presses 0.3 s apart move three flags.
TEST_F(FlagScrollTest, ArrowPressesDuringAGlideAreQueued) {
    step = 0.1f;
    for (int press = 0; press < 3; ++press) {
        Key(engine::Key::Right);
        engine.Frame(step);
        engine.Frame(step);
    }
    EXPECT_EQ(scroll->Destination(), 3);
    Settle();
    EXPECT_EQ(scroll->Index(), 3);
    EXPECT_EQ(StripX(), 270.0f - 450.0f);
    // Queued past the last flag, the strip stops at it.
    for (int press = 0; press < 3; ++press) {
        Key(engine::Key::Right);
    }
    Settle();
    EXPECT_EQ(scroll->Index(), 4);
    EXPECT_EQ(StripX(), 270.0f - 600.0f);
}

struct FlingCase {
    float dx;
    std::int32_t index;
};

class FlingTest : public FlagScrollTest, public ::testing::WithParamInterface<FlingCase> {};

// A fling carries as many flags as the finger travelled flags' widths (150 pixels here).
TEST_P(FlingTest, CarriesAsFarAsTheFingerWent) {
    Swipe(-150.0f); // to the second flag, so a fling either way has room
    ASSERT_EQ(scroll->Index(), 1);
    Press(300.0f, 500.0f);
    MoveTo(300.0f + GetParam().dx, 500.0f);
    Release(300.0f + GetParam().dx, 500.0f);
    Settle();
    EXPECT_EQ(scroll->Index(), GetParam().index);
    EXPECT_EQ(StripX(), 270.0f - 150.0f * static_cast<float>(GetParam().index));
}

INSTANTIATE_TEST_SUITE_P(FlagScroll, FlingTest,
                         ::testing::Values(FlingCase{-60.0f, 2}, FlingCase{-200.0f, 2}, FlingCase{-300.0f, 3},
                                           FlingCase{-460.0f, 4}, FlingCase{-900.0f, 4}, FlingCase{60.0f, 0},
                                           FlingCase{300.0f, 0}));

TEST_F(FlagScrollTest, ATapOnAFlagGlidesToIt) {
    // Five flags 150 apart along the strip, as the name screen lays them out.
    for (int i = 0; i < 5; ++i) {
        Add("Flag" + std::to_string(i), strip, {0.5f, 0.5f}, {0.5f, 0.5f},
            {150.0f * static_cast<float>(i), 0.0f}, {138.0f, 92.0f});
    }
    Press(270.0f + 300.0f, 600.0f); // the third flag, two to the right of the slot
    Release(270.0f + 300.0f, 600.0f);
    Settle();
    EXPECT_EQ(scroll->Index(), 2);
    EXPECT_EQ(StripX(), 270.0f - 300.0f);
    Press(270.0f - 150.0f, 600.0f); // the one to the left of it
    Release(270.0f - 150.0f, 600.0f);
    Settle();
    EXPECT_EQ(scroll->Index(), 1);
    Press(270.0f + 700.0f, 600.0f); // no flag there
    Release(270.0f + 700.0f, 600.0f);
    Settle();
    EXPECT_EQ(scroll->Index(), 1);
}

// A repeated key changes its value in place instead of moving to the end, and an empty value still
// keeps its line, with the colon and the space.
TEST(LoggerTest, LinesKeepTheOrderKeysFirstCameInAndEachEndsWithABreak) {
    engine::EngineConfig config;
    config.echoLog = false;
    engine::Engine eng(config);
    engine::SceneObject& object = eng.ActiveScene().CreateObject("Log");
    auto& label = object.AddComponent<engine::TextLabel>();
    auto& logger = object.AddComponent<Logger>();
    logger._logLabel = label;
    logger.AddLog("RayCount", "3");
    logger.AddLog("Flag", "USA");
    EXPECT_EQ(label.Text(), "RayCount: 3\nFlag: USA\n");
    logger.AddLog("RayCount", "0");
    EXPECT_EQ(label.Text(), "RayCount: 0\nFlag: USA\n");
    logger.AddLog("Alpha", "");
    EXPECT_EQ(label.Text(), "RayCount: 0\nFlag: USA\nAlpha: \n");
}

} // namespace
