#include "DrawListRaster.h"
#include "UiFixture.h"
#include "engine/platform/PngFile.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PictureCache.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Utf8.h"

#include <cmath>
#include <filesystem>

using engine::InputEvent;
using engine::InputEventType;

// A button centred at window (270, 480), 200 x 100, and a text field near the bottom.
class Controls : public UiFixture {
protected:
    Controls() {
        engine::SceneObject& object = Add("Button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
        button = &object.AddComponent<engine::Button>();
        button->onClick = [this] { ++clicks; };
        engine::SceneObject& fieldObject = Add("Field", nullptr, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 80});
        field = &fieldObject.AddComponent<engine::InputField>();
        field->textLabel = &Add("Text", &fieldObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {380, 60}, false)
                                .AddComponent<engine::TextLabel>();
        field->onEndEdit = [this](const std::string& text) { ended = text; };
    }
    // Window coordinates, y down, as the platform sends them.
    void Mouse(InputEventType type, float x, float y) {
        input.Push(InputEvent::Mouse(type, x, y));
        engine.Frame(0.1f);
    }
    void Send(InputEvent event) {
        input.Push(std::move(event));
        engine.Frame(0.1f);
    }

    engine::Button* button = nullptr;
    engine::InputField* field = nullptr;
    int clicks = 0;
    std::string ended = "(none)";
};

TEST_F(Controls, ClickNeedsPressAndReleaseOverTheButton) {
    Mouse(InputEventType::MouseDown, 270, 480);
    EXPECT_TRUE(button->IsPressed());
    Mouse(InputEventType::MouseUp, 280, 470);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    // Slid off before release: no click.
    Mouse(InputEventType::MouseDown, 270, 480);
    Mouse(InputEventType::MouseMove, 500, 480);
    EXPECT_FALSE(button->IsPressed());
    Mouse(InputEventType::MouseUp, 500, 480);
    // Pressed elsewhere, released over it: no click either.
    Mouse(InputEventType::MouseDown, 10, 10);
    Mouse(InputEventType::MouseMove, 270, 480);
    Mouse(InputEventType::MouseUp, 270, 480);
    EXPECT_EQ(clicks, 1);

    button->Object().SetActive(false);
    Mouse(InputEventType::MouseDown, 270, 480);
    Mouse(InputEventType::MouseUp, 270, 480);
    EXPECT_EQ(clicks, 1) << "a switched-off button takes no clicks";
}

TEST_F(Controls, PressedButtonDrawsTintedAndSmaller) {
    engine.Frame(0.1f);
    const engine::Quad2D before = engine.DrawList().quads.at(0);
    Mouse(InputEventType::MouseDown, 270, 480);
    const engine::Quad2D held = engine.DrawList().quads.at(0);
    EXPECT_NEAR(held.width, before.width * button->pressedScale, 1e-3f);
    EXPECT_NEAR(held.x + held.width / 2, before.x + before.width / 2, 1e-3f) << "scaled about its pivot";
    EXPECT_NEAR(held.colour.r, button->pressedTint.r, 1e-4f);
}

TEST_F(Controls, FieldEditsUtf8AndEndsOnReturn) {
    // The field spans window y 780..860 (screen y 100..180).
    Mouse(InputEventType::MouseDown, 270, 820);
    Mouse(InputEventType::MouseUp, 270, 820);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(input.TextInputWanted());

    Send(InputEvent::Text(InputEventType::TextInput, "Zo\u00eb\u2019"));
    EXPECT_EQ(field->Text(), "Zo\u00eb\u2019");
    Send(InputEvent::KeyEvent(InputEventType::KeyDown, engine::Key::Backspace));
    EXPECT_EQ(field->Text(), "Zo\u00eb") << "one backspace removes the whole three-byte apostrophe";
    Send(InputEvent::KeyEvent(InputEventType::KeyDown, engine::Key::Backspace, true));
    EXPECT_EQ(field->Text(), "Zo") << "held backspace repeats";

    // An input method's composition shows after the text but is not part of it.
    Send(InputEvent::Text(InputEventType::TextEditing, "\u304b"));
    EXPECT_EQ(field->textLabel->Text(), "Zo\u304b");
    EXPECT_EQ(field->Text(), "Zo");
    Send(InputEvent::Text(InputEventType::TextInput, "\u6f22"));
    EXPECT_EQ(field->Text(), "Zo\u6f22");
    EXPECT_EQ(field->textLabel->Text(), "Zo\u6f22");

    Send(InputEvent::KeyEvent(InputEventType::KeyDown, engine::Key::Return));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "Zo\u6f22");
    engine.Frame(0.1f);
    EXPECT_FALSE(input.TextInputWanted());
    Send(InputEvent::Text(InputEventType::TextInput, "x"));
    EXPECT_EQ(field->Text(), "Zo\u6f22") << "typing goes nowhere without focus";
}

TEST_F(Controls, TapElsewhereUnfocusesAndLimitCountsCodePoints) {
    field->characterLimit = 3;
    Mouse(InputEventType::MouseDown, 270, 820);
    Mouse(InputEventType::MouseUp, 270, 820);
    Send(InputEvent::Text(InputEventType::TextInput, "\u00e9\u00e9\u00e9\u00e9"));
    EXPECT_EQ(field->Text(), "\u00e9\u00e9\u00e9");
    EXPECT_EQ(engine::Utf16Length(field->Text()), 3u);
    Mouse(InputEventType::MouseDown, 20, 20);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "\u00e9\u00e9\u00e9");
}

// What a paste or an odd keyboard may carry: control characters draw as boxes, direction
// overrides turn round what follows the name, malformed bytes cannot be saved as text. A pasted
// line break or tab parts the words as one space (it must not join them). Marks that combine with
// a letter, and a joiner, stay.
TEST_F(Controls, FieldTakesNoControlsOverridesOrMalformedBytes) {
    Mouse(InputEventType::MouseDown, 270, 820);
    Mouse(InputEventType::MouseUp, 270, 820);
    ASSERT_TRUE(field->IsFocused());
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"a\tb\nc\r\x7f", "a b c"},
        {"x\xc2\x85y", "x y"},                       // C1 next line
        {"\r\nAnn\r\n\r\nLee\n Ng\n", "Ann Lee Ng"}, // one space a run, none at the ends or twice
        {"a\x01z", "az"},                            // other controls are still left out
        {"l\u202etr\u2067i\u2069", "ltri"},          // override, isolate
        {"ok\xff\xc3", "ok"},                        // malformed, cut short
        {"\xed\xa0\x80z\xc0\xafz", "zz"},            // surrogate, overlong slash
        {"Zoe\u0308 \u0928\u094d\u200d", "Zoe\u0308 \u0928\u094d\u200d"},
    };
    for (const auto& c : cases) {
        field->SetText("");
        Send(InputEvent::Text(InputEventType::TextInput, c.typed));
        EXPECT_EQ(field->Text(), c.kept) << c.typed;
    }
}

// Ctrl+A selects the whole name: typing replaces it, Backspace clears it, an arrow lets it go;
// a paste cut short at the limit is counted, so the screen can say why.
TEST_F(Controls, SelectAllReplacesOrClearsAndACutPasteIsCounted) {
    Mouse(InputEventType::MouseDown, 270, 820);
    Mouse(InputEventType::MouseUp, 270, 820);
    ASSERT_TRUE(field->IsFocused());
    auto key = [this](engine::Key k) { Send(InputEvent::KeyEvent(InputEventType::KeyDown, k)); };
    Send(InputEvent::Text(InputEventType::TextInput, "Bob"));
    key(engine::Key::SelectAll);
    EXPECT_TRUE(field->AllSelected());
    EXPECT_FALSE(field->CaretVisible(engine.Time().time)) << "the highlight shows instead";
    Send(InputEvent::Text(InputEventType::TextInput, "Zo"));
    EXPECT_EQ(field->Text(), "Zo");
    EXPECT_FALSE(field->AllSelected());
    key(engine::Key::SelectAll);
    key(engine::Key::Backspace);
    EXPECT_EQ(field->Text(), "");
    Send(InputEvent::Text(InputEventType::TextInput, "Ann"));
    key(engine::Key::SelectAll);
    key(engine::Key::Left);
    Send(InputEvent::Text(InputEventType::TextInput, "e"));
    EXPECT_EQ(field->Text(), "Anne") << "an arrow let the selection go";

    field->characterLimit = 6;
    EXPECT_EQ(field->Truncations(), 0);
    Send(InputEvent::Text(InputEventType::TextInput, "ka"));
    EXPECT_EQ(field->Truncations(), 0) << "it fitted";
    Send(InputEvent::Text(InputEventType::TextInput, "tharina"));
    EXPECT_EQ(field->Text(), "Anneka") << "the rest did not fit whole";
    EXPECT_EQ(field->Truncations(), 1);
}

// The keyboard focus shows as a ring once a key is pressed, and a tap hands back to the pointer:
// a player who only taps sees no ring round a button.
TEST_F(Controls, TheFocusRingShowsForTheKeyboardOnly) {
    auto ringDrawn = [this] {
        for (const engine::Quad2D& quad : Drawn()) {
            if (quad.image == nullptr && std::abs(quad.colour.b - 0.25f) < 0.01f &&
                std::abs(quad.colour.r - 0.05f) < 0.01f) {
                return true;
            }
        }
        return false;
    };
    button->focusFirst = true;
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(ui.KeyFocusOrNull(), button) << "Return would press it";
    EXPECT_FALSE(ringDrawn()) << "no key pressed yet";
    Send(InputEvent::KeyEvent(InputEventType::KeyDown, engine::Key::Tab));
    Send(InputEvent::KeyEvent(InputEventType::KeyUp, engine::Key::Tab));
    EXPECT_TRUE(ringDrawn());
    Mouse(InputEventType::MouseDown, 10, 10);
    Mouse(InputEventType::MouseUp, 10, 10);
    EXPECT_FALSE(ringDrawn()) << "a tap hands back to the pointer";
}

// At the limit a letter is taken with all its marks or not at all: "e" with a circumflex and a
// tilde must not come out as a plain "e" or an "e" with a circumflex. A character the font
// cannot draw takes its marks and joiners with it.
TEST_F(Controls, ALetterComesWithItsMarksOrNotAtAll) {
    Mouse(InputEventType::MouseDown, 270, 820);
    Mouse(InputEventType::MouseUp, 270, 820);
    ASSERT_TRUE(field->IsFocused());
    field->canDraw = [](char32_t c) { return c < 0x1F000; };
    const struct {
        int limit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {4, "abce\u0302\u0303", "abc"},
        {6, "abce\u0302\u0303", "abce\u0302\u0303"},
        {6, "abce\u0302\u0303x", "abce\u0302\u0303"},
        {3, "\u05e9\u05c1\u05dc\u05d5", "\u05e9\u05c1\u05dc"}, // shin with its dot
        {0, "a\U0001F468\u200d\U0001F469\u0301b", "ab"},
        {0, "\u0301x", "\u0301x"}, // a mark with no letter before it is still a character
        // Devanagari: a consonant, its virama, the next consonant and a vowel sign are one cluster.
        {5, "\u0928\u092e\u0938\u094d\u0924\u0947", "\u0928\u092e"},
        {6, "\u0928\u092e\u0938\u094d\u0924\u0947", "\u0928\u092e\u0938\u094d\u0924\u0947"},
        {3, "\u0e01\u0e17\u0e35\u0e48", "\u0e01"}, // Thai: a letter with its vowel and tone marks
    };
    for (const auto& c : cases) {
        field->characterLimit = c.limit;
        field->SetText("");
        Send(InputEvent::Text(InputEventType::TextInput, c.typed));
        EXPECT_EQ(field->Text(), c.kept) << c.typed << " under a limit of " << c.limit;
    }
}

TEST(PictureCacheTest, LoadsPngOncePerPathAndReportsMissingOnce) {
    const auto folder = std::filesystem::temp_directory_path() / "brainfall_picture_test";
    std::filesystem::create_directories(folder / "Flags");
    engine::Image red(4, 2);
    for (int i = 0; i < 8; ++i) {
        red.Pixels()[i * 4] = 255;
        red.Pixels()[i * 4 + 3] = 255;
    }
    ASSERT_TRUE(SavePng(red, (folder / "Flags" / "Red.png").string()));
    engine::Resources resources(folder);
    engine::Log log;
    log.SetEcho(false);
    engine::PictureCache cache(resources, log);
    cache.SetReader(engine::LoadImageFile);
    const engine::ImagePtr first = cache.Load({"Flags/Red"});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 4);
    EXPECT_EQ(PixelAt(*first, 3, 1).r, 255);
    EXPECT_EQ(PixelAt(*first, 3, 1).g, 0);
    EXPECT_EQ(cache.Load({"Flags/Red"}), first);
    EXPECT_EQ(cache.Load({"Flags/Blue"}), nullptr);
    EXPECT_EQ(cache.Load({"Flags/Blue"}), nullptr);
    EXPECT_EQ(log.Count("Flags/Blue"), 1u);
    // With no reader the platform left nothing to decode with: said once, drawn as nothing.
    engine::PictureCache unread(resources, log);
    EXPECT_EQ(unread.Load({"Flags/Red"}), nullptr);
    EXPECT_EQ(unread.Load({"Flags/Red"}), nullptr);
    EXPECT_EQ(log.Count("no image reader"), 1u);
    std::filesystem::remove_all(folder);
}

// Behind a pause menu the game's controls ignore every tap and key; the menu's own answer.
TEST_F(Controls, WhilePausedOnlyTheMenuAnswers) {
    engine::SceneObject& menuObject = Add("Menu", nullptr, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {200, 100});
    menuObject.SetRunsWhilePaused(true);
    int menuClicks = 0;
    menuObject.AddComponent<engine::Button>().onClick = [&menuClicks] { ++menuClicks; };
    Mouse(InputEventType::MouseDown, 270, 820); // focus the field
    Mouse(InputEventType::MouseUp, 270, 820);
    ASSERT_TRUE(field->IsFocused());

    engine.SetGamePaused(true);
    Mouse(InputEventType::MouseDown, 270, 480);
    Mouse(InputEventType::MouseUp, 270, 480);
    Send(InputEvent::Text(InputEventType::TextInput, "x"));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(field->Text(), "");
    EXPECT_FALSE(input.TextInputWanted()) << "the keyboard stays up over the menu";
    Mouse(InputEventType::MouseDown, 270, 50);
    Mouse(InputEventType::MouseUp, 270, 50);
    EXPECT_EQ(menuClicks, 1);

    engine.SetGamePaused(false);
    Send(InputEvent::Text(InputEventType::TextInput, "y"));
    EXPECT_TRUE(field->IsFocused()) << "a tap on the menu took the field's focus";
    EXPECT_EQ(field->Text(), "y");

    // A press begun before the pause and released during it clicks nothing.
    Mouse(InputEventType::MouseDown, 270, 480);
    engine.SetGamePaused(true);
    Mouse(InputEventType::MouseUp, 270, 480);
    EXPECT_FALSE(button->IsPressed());
    engine.SetGamePaused(false);
    Mouse(InputEventType::MouseDown, 270, 480);
    Mouse(InputEventType::MouseUp, 270, 480);
    EXPECT_EQ(clicks, 1);
}
