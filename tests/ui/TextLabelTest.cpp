#include "engine/ui/TextLabel.h"

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/SdlTextRasteriser.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

// The interface with its real text backend: DejaVu Sans on SDL_ttf.
class TextMeasure : public UiFixture {
protected:
    TextMeasure() { ui.SetText(std::make_unique<engine::SdlTextRasteriser>(engine.GetLog())); }

    float Width(std::string_view text, float size = 32.0f) {
        label->SetText(text);
        label->SetFontSize(size);
        return label->MeasuredWidth();
    }
    engine::TextLabel* label = &Add("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {500, 100}, false)
                                    .AddComponent<engine::TextLabel>();
};

TEST_F(TextMeasure, FontIsFound) {
    ASSERT_TRUE(ui.TextOrNull()->Ready()) << engine::SdlTextRasteriser::FontPath() << " missing";
}

TEST_F(TextMeasure, NonAsciiTextHasRealGlyphWidths) {
    ASSERT_TRUE(ui.TextOrNull()->Ready());
    // Each of these would measure as if its characters were missing, or bytes, if decoding went wrong.
    const float ab = Width("ab");
    EXPECT_GT(Width("a\u2019b"), ab + 3.0f) << "the apostrophe U+2019 has a glyph";
    EXPECT_LT(Width("a\u2019b"), Width("a\u2019\u2019b"));
    // One two-byte letter is one glyph: about as wide as its ASCII look-alike, not two.
    EXPECT_NEAR(Width("\u00eb"), Width("e"), 2.0f);
    EXPECT_NEAR(Width("\u0410"), Width("A"), 2.0f) << "Cyrillic A";
    EXPECT_NEAR(Width("\u0391"), Width("A"), 2.0f) << "Greek Alpha";
    // Twice the size, twice the width (within rounding of the hinted glyphs).
    const float greek = Width("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1", 20.0f);
    EXPECT_GT(greek, 40.0f);
    EXPECT_NEAR(Width("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1", 40.0f), 2.0f * greek, 4.0f);
    // The widest line counts.
    EXPECT_NEAR(Width("ab\n\u041f\u0440\u0438\u0432\u0435\u0442"),
                Width("\u041f\u0440\u0438\u0432\u0435\u0442"), 0.01f);
}

// A name field takes what the player types, whatever the fonts: Chinese, Korean, Devanagari and
// Thai come from the fallback faces, and an emoji no face has is kept and drawn as U+FFFD, so
// nothing typed vanishes without a trace.
TEST_F(TextMeasure, AFieldTakesEveryScriptAndShowsWhatNoFontDrawsAsAReplacement) {
    ASSERT_TRUE(ui.TextOrNull()->Ready());
    engine::SceneObject& object = Add("Field", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 80});
    auto& field = object.AddComponent<engine::InputField>();
    field.textLabel = *label;
    input.Push(engine::InputEvent::Mouse(engine::InputEventType::MouseDown, 270, 480));
    engine.Frame(0.1f);
    input.Push(engine::InputEvent::Mouse(engine::InputEventType::MouseUp, 270, 480));
    engine.Frame(0.1f);
    ASSERT_TRUE(field.IsFocused());
    const char* typed =
        "Zo\u00eb\U0001F468 \u05e9\u05dc\u05d5\u05dd\u5c0f\ud55c\uad6d\u0928\u092e\u0e44\u0e17";
    input.Push(engine::InputEvent::Text(engine::InputEventType::TextInput, typed));
    engine.Frame(0.1f);
    EXPECT_EQ(field.Text(), typed) << "nothing typed is left out";

    engine::TextRasteriser& text = *ui.TextOrNull();
    EXPECT_NEAR(text.LineWidth("a\U0001F468b", 32), text.LineWidth("a\uFFFDb", 32), 0.5f)
        << "the emoji takes the replacement mark's place";
    const float replacement = text.LineWidth("\uFFFD", 32);
    for (const char* script :
         {"\ud55c\uad6d\uc5b4", "\u0928\u092e\u0938\u094d\u0924\u0947",
          "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35", "\u0bb5\u0ba3\u0b95\u0bcd\u0b95\u0bae\u0bcd"}) {
        SCOPED_TRACE(script);
        const std::string_view view(script);
        for (std::size_t i = 0; i < view.size();) {
            const engine::Utf8CodePoint c = engine::Utf8Next(view.substr(i));
            EXPECT_TRUE(text.CanDraw(c.value)) << "U+" << std::hex << static_cast<unsigned>(c.value);
            i += c.bytes;
        }
        EXPECT_GT(text.LineWidth(script, 32), replacement) << "drawn with its own letters";
        EXPECT_NE(text.RenderLine(script, 32), nullptr);
    }
}

// The font draws left to right: a Hebrew or Arabic name must reach it turned round (Arabic in its
// joined letter forms), inside a line that still reads left to right around it.
TEST(VisualOrder, RightToLeftRunsAreTurnedRoundInALeftToRightLine) {
    const struct {
        const char* logical;
        const char* drawn;
    } cases[] = {
        {"Bob's", "Bob's"},
        {"\u05d0\u05d1\u05d2", "\u05d2\u05d1\u05d0"},
        {"\u05d0\u05d1's", "\u05d1\u05d0's"},
        {"ab \u05d0\u05d1 cd", "ab \u05d1\u05d0 cd"},
        {"\u05d0 12", "12 \u05d0"},
        // Seen, lam and meem join: initial, medial, final forms, drawn last to first.
        {"\u0633\u0644\u0645", "\ufee2\ufee0\ufeb3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::SdlTextRasteriser::VisualOrder(c.logical), c.drawn) << c.logical;
    }
}

// A font named by BRAINFALL_FONT that is missing, cut short or a folder is reported, and the
// text is drawn with the system's DejaVu Sans rather than not at all.
TEST(FontFallback, ABrokenFontGivesWayToTheSystemOne) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brainfall-font-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "cut.ttf") << "\x00\x01\x00\x00 not a whole font";
    const struct {
        std::filesystem::path font;
        const char* logged;
    } cases[] = {
        {folder / "missing.ttf", "no font at"}, {folder / "cut.ttf", "cannot open"}, {folder, "no font at"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.string());
        setenv("BRAINFALL_FONT", c.font.c_str(), 1);
        engine::Log log;
        log.SetEcho(false);
        engine::SdlTextRasteriser text(log);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("instead"));
        EXPECT_TRUE(text.Ready());
        EXPECT_GT(text.LineWidth("Brainfall", 24), 50.0f);
        EXPECT_NE(text.RenderLine("Brainfall", 24), nullptr);
    }
    unsetenv("BRAINFALL_FONT");
    std::filesystem::remove_all(folder);
}

// Characters DejaVu Sans lacks are drawn with the fallback face, on the same line and baseline:
// a mixed line is as wide as its parts, and its picture is as wide as it measures.
TEST_F(TextMeasure, CharactersTheMainFontLacksComeFromTheFallbackFace) {
    ASSERT_TRUE(ui.TextOrNull()->Ready());
    engine::TextRasteriser& text = *ui.TextOrNull();
    const float han = text.LineWidth("\u5c0f\u660e", 32);
    EXPECT_NEAR(han, 64.0f, 8.0f) << "two square characters of 32 pixels";
    const float latin = text.LineWidth("Li ", 32);
    const float mixed = text.LineWidth("Li \u5c0f\u660e", 32);
    EXPECT_NEAR(mixed, latin + han, 2.0f);
    const engine::ImagePtr line = text.RenderLine("Li \u5c0f\u660e", 32);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(static_cast<float>(line->Width()), mixed, 1.0f);
    // Something is drawn where the characters are: not a see-through line.
    int covered = 0;
    for (int y = 0; y < line->Height(); ++y) {
        for (int x = static_cast<int>(latin) + 2; x < line->Width(); ++x) {
            covered += line->Pixels()[(y * line->Width() + x) * 4 + 3] > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 100);
}

// Unchanged text is laid out once, not measured again on every frame it is drawn.
TEST_F(TextMeasure, UnchangedTextIsMeasuredOncePerChange) {
    ASSERT_TRUE(ui.TextOrNull()->Ready());
    label->SetWrap(true);
    label->SetText("a question long enough to wrap over a few lines of the label's rect");
    engine.Frame(0.1f);
    const auto afterFirst = ui.TextOrNull()->MeasureCount();
    EXPECT_GT(afterFirst, 0u);
    engine.RunFrames(10, 0.1f);
    label->SetText(std::string(label->Text()));
    label->MeasuredWidth();
    const auto afterMeasure = ui.TextOrNull()->MeasureCount();
    engine.RunFrames(10, 0.1f);
    EXPECT_EQ(ui.TextOrNull()->MeasureCount(), afterMeasure);
    label->SetText("changed");
    engine.Frame(0.1f);
    EXPECT_GT(ui.TextOrNull()->MeasureCount(), afterMeasure);
    EXPECT_LE(afterMeasure - afterFirst, 1u) << "only the unwrapped width was new";
}

// However long the text, a label shows a bounded part of it, cut between characters.
TEST_F(TextMeasure, LongTextIsCutWithAnEllipsis) {
    std::string name;
    for (int i = 0; i < 500000; ++i) {
        name += "Zoë ";
    }
    label->SetText(name);
    EXPECT_EQ(engine::Utf8Length(label->Text()), engine::TextLabel::MaxShownCharacters);
    EXPECT_TRUE(label->Text().ends_with("…"));
    EXPECT_TRUE(name.starts_with(label->Text().substr(0, label->Text().size() - std::string("…").size())));
    label->SetText("Zoë’s");
    EXPECT_EQ(label->Text(), "Zoë’s");
    engine.Frame(0.1f);
}

TEST_F(TextMeasure, AlignmentAndWrappingPlaceLinesInTheRect) {
    ASSERT_TRUE(ui.TextOrNull()->Ready());
    label->SetText("one two three four five six");
    label->SetFontSize(30.0f);
    label->SetAlign(engine::TextAlign::Right);
    engine.Frame(0.1f);
    const auto* list = &engine.DrawList();
    ASSERT_EQ(list->quads.size(), 1u) << "too narrow? the rect is 500 wide";
    // The rect spans x 20..520 of the window; right alignment ends the line at 520.
    EXPECT_NEAR(list->quads[0].x + list->quads[0].width, 520.0f, 1.0f);

    label->SetWrap(true);
    label->Object().GetComponent<engine::UiRect>()->sizeDelta = {200, 300};
    engine.Frame(0.1f);
    ASSERT_GE(list->quads.size(), 2u);
    for (const engine::Quad2D& quad : list->quads) {
        EXPECT_LE(quad.width, 200.0f);
        EXPECT_NEAR(quad.x + quad.width, 370.0f, 1.0f);
    }
    EXPECT_GT(list->quads[1].y, list->quads[0].y) << "later lines lower on screen";
}

TEST_F(TextMeasure, HighDensityScreensGetSharperTextOfTheSameSize) {
    ASSERT_TRUE(ui.TextOrNull()->Ready());
    label->SetText("Brainfall");
    label->SetFontSize(30.0f);
    engine.Frame(0.1f);
    const auto* list = &engine.DrawList();
    ASSERT_EQ(list->quads.size(), 1u);
    const engine::Quad2D single = list->quads[0];

    // A window of the same size in points on a screen of two pixels per point.
    engine.Events().SetWindow(540, 960, 2.0f);
    engine.Frame(0.1f);
    ASSERT_EQ(list->quads.size(), 1u);
    const engine::Quad2D dense = list->quads[0];
    EXPECT_NEAR(dense.width, single.width, 2.0f);
    EXPECT_NEAR(dense.height, single.height, 2.0f);
    EXPECT_NEAR(static_cast<float>(dense.image->Width()), 2.0f * static_cast<float>(single.image->Width()),
                4.0f);
}

// The rasteriser keeps one font and resizes it as sizes are asked for: going back and forth must
// give each size exactly what a rasteriser that only ever drew at that size gives.
TEST(TextRasteriserFont, SwitchingSizesGivesWhatEachSizeGivesAlone) {
    engine::Log log;
    log.SetEcho(false);
    engine::SdlTextRasteriser shared(log);
    ASSERT_TRUE(shared.Ready());
    const std::pair<int, const char*> steps[] = {
        {40, "Zoë's turn"}, {12, "Zoë's turn"}, {40, "Next"}, {27, "Level 3"}, {12, "4 of 5 left"}};
    for (const auto& [size, text] : steps) {
        engine::SdlTextRasteriser alone(log);
        EXPECT_EQ(shared.LineWidth(text, size), alone.LineWidth(text, size)) << size << " " << text;
        EXPECT_EQ(shared.LineHeight(size), alone.LineHeight(size)) << size;
        const engine::ImagePtr drawn = shared.RenderLine(text, size);
        const engine::ImagePtr expected = alone.RenderLine(text, size);
        ASSERT_TRUE(drawn && expected);
        ASSERT_EQ(drawn->Width(), expected->Width()) << size << " " << text;
        ASSERT_EQ(drawn->Height(), expected->Height());
        const std::size_t bytes = static_cast<std::size_t>(drawn->Width() * drawn->Height() * 4);
        EXPECT_EQ(std::memcmp(drawn->Pixels(), expected->Pixels(), bytes), 0) << size << " " << text;
    }
}

TEST(TextRasteriserFont, MissingFontIsReportedAndMeasuresNothing) {
    setenv("BRAINFALL_FONT", "/nonexistent/font.ttf", 1);
    engine::Log log;
    log.SetEcho(false);
    {
        // No font to fall back on either.
        engine::SdlTextRasteriser text(log, {});
        EXPECT_FALSE(text.Ready());
        EXPECT_EQ(text.LineWidth("abc", 20), 0.0f);
        EXPECT_EQ(text.RenderLine("abc", 20), nullptr);
    }
    unsetenv("BRAINFALL_FONT");
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
}
