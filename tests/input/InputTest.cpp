/*
 * Feeds hand-made events to Input frame by frame and checks the touches, keys and text it then
 * reports. Pushed events show once BeginFrame is called, so each check follows such a call. The
 * touch tests with several steps run tables of frames through RunFrames, with the mouse or fingers
 * as the source. Positions go in with y counted down from the window's top and come out with y
 * counted up from its bottom.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>
#include <vector>

using engine::Input;
using engine::InputEvent;
using engine::InputEventType;
using engine::Key;
using engine::TouchPhase;

namespace {

// One row of a table: the events pushed before a frame, and what the first touch must look like in
// it. Rows build on each other, since a single Input runs through the whole table.
struct FrameCase {
    std::vector<InputEvent> events;
    int touchCount;
    TouchPhase phase; // checked when touchCount > 0
    glm::vec2 position;
};

// An empty row still starts a frame, which is how a table shows Began turning into Stationary, or
// an ended touch going away. Only touch 0 has its phase and position checked.
void RunFrames(Input& input, const std::vector<FrameCase>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (const InputEvent& event : frames[i].events) {
            input.Push(event);
        }
        input.BeginFrame();
        SCOPED_TRACE("frame " + std::to_string(i));
        // A failed ASSERT leaves this function only, not the test that called it. It also keeps
        // GetTouch(0) from being asked for when the count is wrong.
        ASSERT_EQ(input.TouchCount(), frames[i].touchCount);
        if (frames[i].touchCount > 0) {
            EXPECT_EQ(input.GetTouch(0).phase, frames[i].phase);
            EXPECT_EQ(input.GetTouch(0).position, frames[i].position);
        }
    }
}

InputEvent Mouse(InputEventType type, float x, float y) {
    return InputEvent::Mouse(type, x, y);
}

} // namespace

// Window 540 x 960: window y 20 is screen y 940.
TEST(InputTouch, MouseHeldIsOneTouchThroughEveryPhase) {
    // The release also moves x from 15 to 16, yet its frame reports just Ended, at the release
    // point. An ended touch still counts in that frame and is gone in the next.
    Input input;
    RunFrames(input, {
                         {{Mouse(InputEventType::MouseMove, 5, 5)}, 0, {}, {}},
                         {{Mouse(InputEventType::MouseDown, 10, 20)}, 1, TouchPhase::Began, {10, 940}},
                         {{}, 1, TouchPhase::Stationary, {10, 940}},
                         {{Mouse(InputEventType::MouseMove, 15, 30)}, 1, TouchPhase::Moved, {15, 930}},
                         {{}, 1, TouchPhase::Stationary, {15, 930}},
                         {{Mouse(InputEventType::MouseUp, 16, 30)}, 1, TouchPhase::Ended, {16, 930}},
                         {{}, 0, {}, {}},
                     });
}

// Began and Ended take a frame each, so a press and release in one batch are spread over two. The
// first frame says Began but already at the latest x, 12 rather than 10, with y 960 - 60 = 900.
TEST(InputTouch, ClickWithinOneFrameStillShowsBeganThenEnded) {
    Input input;
    RunFrames(input, {
                         {{Mouse(InputEventType::MouseDown, 10, 60), Mouse(InputEventType::MouseMove, 12, 60),
                           Mouse(InputEventType::MouseUp, 12, 60), Mouse(InputEventType::MouseDown, 40, 60)},
                          1,
                          TouchPhase::Began,
                          {12, 900}},
                         {{}, 1, TouchPhase::Ended, {12, 900}},
                         // The second press waited for the first to be gone.
                         {{}, 1, TouchPhase::Began, {40, 900}},
                     });
}

// Fingers are told apart by id but indexed by order of contact. In the third row finger 7 has
// lifted yet keeps index 0 as Ended, so the count stays 2; a frame later finger 9 moves up to
// index 0. An index is therefore no lasting name for a finger.
TEST(InputTouch, CancelEndsEveryTouchAndFingersKeepContactOrder) {
    Input input;
    using engine::InputEvent;
    RunFrames(
        input,
        {
            {{InputEvent::Finger(InputEventType::FingerDown, 7, 100, 100)}, 1, TouchPhase::Began, {100, 860}},
            {{InputEvent::Finger(InputEventType::FingerDown, 9, 200, 100)},
             2,
             TouchPhase::Stationary,
             {100, 860}},
            {{InputEvent::Finger(InputEventType::FingerUp, 7, 100, 100)}, 2, TouchPhase::Ended, {100, 860}},
            // The second finger is now the first touch.
            {{InputEvent::Finger(InputEventType::FingerMove, 9, 210, 100)}, 1, TouchPhase::Moved, {210, 860}},
            {{InputEvent::Cancel()}, 1, TouchPhase::Canceled, {210, 860}},
            {{}, 0, {}, {}},
        });
}

// The resize is queued ahead of the press and counts for it within the same frame: 1920 - 20 =
// 1900, where the height of 960 would give 940.
TEST(InputTouch, ResizeChangesTheFlipOfLaterEvents) {
    Input input;
    input.Push(InputEvent::Resize(1080, 1920));
    input.Push(Mouse(InputEventType::MouseDown, 0, 20));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(0, 1900));
    EXPECT_EQ(input.WindowSize(), glm::ivec2(1080, 1920));
}

TEST(InputKeys, PressedOnlyInTheFrameOfTheFirstDown) {
    Input input;
    input.Push(InputEvent::KeyEvent(InputEventType::KeyDown, Key::Return));
    input.BeginFrame();
    EXPECT_TRUE(input.KeyPressed(Key::Return));
    EXPECT_TRUE(input.KeyDown(Key::Return));

    input.Push(InputEvent::KeyEvent(InputEventType::KeyDown, Key::Return, true));
    input.BeginFrame();
    EXPECT_FALSE(input.KeyPressed(Key::Return)) << "an auto-repeat is not a new press";
    EXPECT_TRUE(input.KeyDown(Key::Return));

    input.Push(InputEvent::KeyEvent(InputEventType::KeyUp, Key::Return));
    input.Push(InputEvent::Text(InputEventType::TextInput, "\u00eb"));
    input.BeginFrame();
    EXPECT_FALSE(input.KeyDown(Key::Return));
    EXPECT_TRUE(input.KeyReleased(Key::Return));
    EXPECT_EQ(input.TypedText(), "\u00eb");

    // A release and typed text last one frame: a BeginFrame with nothing queued clears both.
    input.BeginFrame();
    EXPECT_FALSE(input.KeyReleased(Key::Return));
    EXPECT_EQ(input.TypedText(), "");
}

// Minimising or losing focus is reported for one frame; a minimised window also takes the touches.
TEST(InputFocus, MinimisingOrLosingFocusIsSeenForOneFrame) {
    for (engine::PlatformEventType type :
         {engine::PlatformEventType::WindowMinimised, engine::PlatformEventType::FocusLost}) {
        SCOPED_TRACE(static_cast<int>(type));
        Input input;
        input.Push(Mouse(InputEventType::MouseDown, 100, 100));
        input.BeginFrame();
        engine::PlatformEvents events;
        engine::PlatformEvent event;
        event.type = type;
        events.Push(event);
        engine::QueuePlatformEvents(input, events);
        input.BeginFrame();
        EXPECT_TRUE(input.FocusLost());
        // The touch began in the frame before and has not moved, so a mere loss of focus leaves it
        // Stationary.
        EXPECT_EQ(input.GetTouch(0).phase, type == engine::PlatformEventType::WindowMinimised
                                               ? TouchPhase::Canceled
                                               : TouchPhase::Stationary);
        input.BeginFrame();
        EXPECT_FALSE(input.FocusLost());
    }
}
