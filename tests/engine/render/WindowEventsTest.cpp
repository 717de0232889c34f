/*
 * Pushes hand-made SDL events into SDL's queue and checks what the window's PumpEvents turns them
 * into, along with the paused state they leave behind. Each test opens a window and pumps once
 * first, so that events from opening it are not counted among its own. After a pump the event list
 * holds that pump's events alone, in the order they were pushed. The queue, clipboard and text
 * input state belong to SDL and not to the window, so the tests set them explicitly. The last test
 * covers loading the window icon.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Real SDL events pushed into the queue come out as platform events, window points and all.
TEST(WindowEvents, SdlEventsArriveAsPlatformEventsAndMinimisingPauses) {
    engine::Window window(engine::WindowSettings{"test", 120, 200, false});
    ASSERT_TRUE(window.Ok()) << window.Error();
    engine::PlatformEvents events;
    window.PumpEvents(events); // whatever the window's opening produced

    // SDL_PushEvent copies the event, so one variable serves them all. It is zeroed before each
    // reuse because SDL_Event is a union, and fields of the previous kind would otherwise show
    // through.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 40;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERMOTION;
    // SDL gives finger positions as fractions of the window, not points, and they are expected to
    // come through unscaled. 0.25 and 0.75 are exact in binary, so plain equality works.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    e.tfinger.fingerId = 9;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_3;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "\xE2\x80\x99", sizeof e.text.text); // U+2019
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);

    window.PumpEvents(events);
    ASSERT_EQ(events.Events().size(), 5u);
    const auto& down = events.Events()[0];
    EXPECT_EQ(down.type, engine::PlatformEventType::MouseDown);
    EXPECT_EQ(down.button, 1);
    EXPECT_EQ(down.x, 30.0f);
    EXPECT_EQ(down.y, 40.0f);
    const auto& finger = events.Events()[1];
    EXPECT_EQ(finger.type, engine::PlatformEventType::FingerMotion);
    EXPECT_EQ(finger.x, 0.25f);
    EXPECT_EQ(finger.fingerId, 9);
    EXPECT_EQ(events.Events()[2].key, engine::Key::Num3);
    EXPECT_EQ(events.Events()[2].keycode, '3');
    EXPECT_EQ(events.Events()[3].text, "\xE2\x80\x99");
    EXPECT_EQ(events.Events()[4].type, engine::PlatformEventType::WindowMinimised);
    EXPECT_TRUE(window.Paused());
    EXPECT_EQ(events.WindowWidth(), 120);
    EXPECT_EQ(events.WindowHeight(), 200);

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    window.PumpEvents(events);
    // One event, not six: the earlier five are gone once the window is pumped again.
    ASSERT_EQ(events.Events().size(), 1u);
    EXPECT_FALSE(window.Paused());
}

// What pauses the game: the window losing focus, the app sent to the background, the back key.
TEST(WindowEvents, FocusLossBackgroundAndTheBackKeyArrive) {
    engine::Window window(engine::WindowSettings{"test", 120, 200, false});
    ASSERT_TRUE(window.Ok()) << window.Error();
    engine::PlatformEvents events;
    window.PumpEvents(events);

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);

    window.PumpEvents(events);
    ASSERT_EQ(events.Events().size(), 3u);
    EXPECT_EQ(events.Events()[0].type, engine::PlatformEventType::FocusLost);
    // Going to the background has no type of its own; it arrives as a second FocusLost, so a game
    // handles both in one place.
    EXPECT_EQ(events.Events()[1].type, engine::PlatformEventType::FocusLost);
    EXPECT_EQ(events.Events()[2].key, engine::Key::Back);
    EXPECT_FALSE(window.Paused()) << "only minimising stops the frames";
}

// A desktop paste (Ctrl+V, Shift+Insert) while a field takes text arrives as typed text; with no
// field taking text it stays a key.
TEST(WindowEvents, PasteArrivesAsTypedTextWhileAFieldTakesText) {
    engine::Window window(engine::WindowSettings{"test", 120, 200, false});
    ASSERT_TRUE(window.Ok()) << window.Error();
    engine::PlatformEvents events;
    window.PumpEvents(events);
    // SDL's clipboard needs the video subsystem, so this has to come after the window is open. The
    // non-ASCII letter shows that UTF-8 survives the paste.
    ASSERT_EQ(SDL_SetClipboardText("Zo\u00eb"), 0) << SDL_GetError();

    const auto press = [](SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    // The third row is a plain v: a pushed key press brings no SDL_TEXTINPUT with it, so no text
    // is expected. The fourth has the right keys but no field taking text.
    const struct {
        SDL_Keycode sym;
        Uint16 mod;
        bool textInput;
        bool pastes;
    } cases[] = {{SDLK_v, KMOD_LCTRL, true, true},
                 {SDLK_INSERT, KMOD_RSHIFT, true, true},
                 {SDLK_v, KMOD_NONE, true, false},
                 {SDLK_v, KMOD_LCTRL, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << c.sym << " mod " << c.mod << " text input " << c.textInput);
        // Set for every row, since the state carries over from the row before.
        c.textInput ? SDL_StartTextInput() : SDL_StopTextInput();
        press(c.sym, c.mod);
        window.PumpEvents(events);
        // Text is gathered over all events, so the check does not depend on how many pieces a
        // paste arrives in.
        std::string pasted;
        for (const engine::PlatformEvent& event : events.Events()) {
            if (event.type == engine::PlatformEventType::TextInput) {
                pasted += event.text;
            }
        }
        EXPECT_EQ(pasted, c.pastes ? "Zo\u00eb" : "");
        ASSERT_FALSE(events.Events().empty());
        // The key press is reported whether or not it pastes, and comes ahead of the text.
        EXPECT_EQ(events.Events()[0].type, engine::PlatformEventType::KeyDown);
    }
    SDL_StopTextInput();
}

// The window shows the game's icon (the build draws it into the assets folder); a file that is
// not a picture is refused with the reason.
TEST(WindowIcon, TheAssetsIconIsTakenAndABrokenOneRefused) {
    engine::Window window(engine::WindowSettings{"test", 120, 200, false});
    ASSERT_TRUE(window.Ok()) << window.Error();
    const char* assets = std::getenv("BRAINFALL_ASSETS_DIR");
    // Stops here when the variable is unset, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(assets, nullptr) << "the test runner sets BRAINFALL_ASSETS_DIR to the built assets";
    std::string error;
    EXPECT_TRUE(window.SetIcon(std::string(assets) + "/Icon.png", error)) << error;
    EXPECT_FALSE(window.SetIcon(std::string(assets) + "/Questions/1.json", error));
    EXPECT_NE(error.find("cannot read the window icon"), std::string::npos) << error;
}

} // namespace
