#include "scenes/UiShowcase.h"

#include "DrawListRaster.h"
#include "UiFixture.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/SdlTextRasteriser.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

namespace {

// Counts pixels in a window rect that differ clearly from the colour at its corner.
int InkPixels(const engine::Image& image, int x0, int y0, int x1, int y1) {
    const Rgba ground = PixelAt(image, x0, y0);
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgba p = PixelAt(image, x, y);
            count +=
                std::abs(p.r - ground.r) + std::abs(p.g - ground.g) + std::abs(p.b - ground.b) > 120 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// The demo drawn through a CPU stand-in for the renderer, at two window sizes; the pictures are
// written beside the test binary for a look.
TEST_F(UiFixture, ShowcaseDrawsTextPicturesButtonAndField) {
    ui.SetText(std::make_unique<engine::SdlTextRasteriser>(engine.GetLog()));
    ui.Pictures().SetReader(engine::LoadImageFile);
    ASSERT_TRUE(ui.TextOrNull()->Ready());
    AddUiShowcase(Scene());
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        const float s = static_cast<float>(size.x) / 540.0f;
        auto at = [s](float v) { return static_cast<int>(v * s); };
        Resize(size.x, size.y);
        // Press the button (centre at reference (270, 960 - 150)) and type into the field.
        input.Push(engine::InputEvent::Mouse(engine::InputEventType::MouseDown, 270 * s, 810 * s));
        engine.Frame(0.1f);
        input.Push(engine::InputEvent::Mouse(engine::InputEventType::MouseUp, 270 * s, 810 * s));
        input.Push(engine::InputEvent::Mouse(engine::InputEventType::MouseDown, 270 * s, 660 * s));
        engine.Frame(0.1f);
        input.Push(engine::InputEvent::Mouse(engine::InputEventType::MouseUp, 270 * s, 660 * s));
        input.Push(engine::InputEvent::Text(engine::InputEventType::TextInput, "Chlo\u00e9\u2019s"));
        engine.Frame(0.1f);
        engine.Frame(0.3f);

        const auto& list = engine.DrawList();
        const engine::Image image = RasteriseDrawList(list, size.x, size.y);
        SavePng(image, std::string(UI_TEST_OUTPUT_DIR) + "/ui_showcase_" + std::to_string(size.x) + ".png");

        // The button: orange where the caption leaves room; its caption changed after the click.
        const Rgba button = PixelAt(image, at(140), at(790));
        EXPECT_GT(button.r, 200);
        EXPECT_LT(button.b, 120);
        auto* caption =
            Scene().FindOrNull("PressButton")->FindChild("Caption")->GetComponent<engine::TextLabel>();
        EXPECT_EQ(caption->Text(), "Pressed 1\u00d7");
        auto* field = Scene().FindOrNull("NameField")->GetComponent<engine::InputField>();
        EXPECT_EQ(field->Text(), "Chlo\u00e9\u2019s");
        // Text ink on the card lines and the field; none in an empty strip of the card's margin.
        EXPECT_GT(InkPixels(image, at(30), at(130), at(500), at(290)), at(1) * at(1) * 800);
        EXPECT_GT(InkPixels(image, at(80), at(640), at(460), at(680)), at(1) * at(1) * 150);
        EXPECT_EQ(InkPixels(image, at(30), at(332), at(500), at(350)), 0);
        // The discs keep their tints: red, green, blue left to right.
        const Rgba left = PixelAt(image, at(120), at(410)), middle = PixelAt(image, at(270), at(410)),
                   right = PixelAt(image, at(420), at(410));
        EXPECT_GT(left.r, left.b + 80);
        EXPECT_GT(middle.g, middle.r + 60);
        EXPECT_GT(right.b, right.r + 80);
        // Release the field for the next size.
        input.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, engine::Key::Return));
        input.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp, engine::Key::Return));
        engine.Frame(0.1f);
        field->SetText("");
    }
}
