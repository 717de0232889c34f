/*
 * Measures how readable the interface's text is by loading game scenes in a real engine and
 * comparing each shown label's colour with the fill behind it. Show loads a scene, runs it for a
 * moment and may open its pause menu; LowContrastTexts then collects the labels under 4.5:1,
 * taking the fill from BackgroundOf. The tests compare that list with an empty one, so a failure
 * prints the labels at fault with their ratios. Labels with no plain fill behind them are passed
 * over, not failed.
 */
#include "MatchWorld.h"
#include "TempFolder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelBuilder.h"
#include "ui/PauseMenu.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// WCAG's relative luminance and contrast ratio.
float Luminance(engine::Colour c) {
    // Undoes the sRGB curve, since the weights below hold only for linear light: a channel of 0.5
    // becomes about 0.214. Alpha plays no part.
    const auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The order of the arguments does not matter. Equal colours give 1, white on black gives 1.05 /
// 0.05 = 21.
float Contrast(engine::Colour a, engine::Colour b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// An element's rect in its canvas's world units (screen pixels for a screen canvas).
glm::vec4 RectOf(const engine::SceneObject& object) {
    // The rect is used unchecked, so the object must have a UiRect; rotation is ignored.
    const auto* rect = object.GetComponent<engine::UiRect>();
    const glm::vec2 scale(object.LossyScale());
    const glm::vec2 min = glm::vec2(object.Position()) + rect->RectMin() * scale;
    // Packed as x, y, width, height, so z and w are sizes and not a far corner.
    return {min, rect->RectSize() * scale};
}

// A plain fill drawn opaque enough to be what text is read against, and its colour.
bool FillOf(const engine::SceneObject& object, engine::Colour& out) {
    if (const auto* shape = object.GetComponent<engine::ImageElement>();
        shape != nullptr && shape->Enabled() && shape->colour.a >= 0.85f) {
        out = shape->colour;
        return true;
    }
    // A widget that holds a picture has no single colour to compare with, so only an empty one
    // counts as a fill.
    if (const auto* fill = object.GetComponent<engine::PictureWidget>();
        fill != nullptr && fill->Enabled() && fill->GetPicture().Empty() && fill->Tint().a >= 0.85f) {
        out = fill->Tint();
        return true;
    }
    return false;
}

// What a label is drawn on: the last fill drawn before it (back to front, in its canvas) under the
// middle of its rect.
bool BackgroundOf(const engine::SceneObject& label, engine::Colour& out) {
    // Climbs to the nearest canvas, or to the top of the tree if there is none, so fills outside
    // that subtree are not considered.
    const engine::SceneObject* root = &label;
    while (root->Parent() != nullptr && root->GetComponent<engine::Canvas>() == nullptr) {
        root = root->Parent();
    }
    const glm::vec4 box = RectOf(label);
    const glm::vec2 middle = glm::vec2(box) + 0.5f * glm::vec2(box.z, box.w);
    bool found = false;
    bool reached = false;
    // Visits a parent before its children and siblings in order, which stands for the drawing
    // order. The lambda takes itself as an argument because it cannot name itself in order to
    // recurse.
    auto walk = [&](auto& self, const engine::SceneObject& object) -> void {
        if (reached || !object.ActiveSelf()) {
            return;
        }
        // Ends the whole walk, as anything visited later is drawn over the label and not behind
        // it.
        if (&object == &label) {
            reached = true;
            return;
        }
        engine::Colour colour;
        if (object.GetComponent<engine::UiRect>() != nullptr && FillOf(object, colour)) {
            const glm::vec4 r = RectOf(object);
            if (middle.x >= r.x && middle.x <= r.x + r.z && middle.y >= r.y && middle.y <= r.y + r.w) {
                // A later hit overwrites an earlier one: with a card on a backdrop, the card's
                // colour remains.
                out = colour;
                found = true;
            }
        }
        for (const engine::SceneObject* child : object.Children()) {
            self(self, *child);
        }
    };
    walk(walk, *root);
    return found;
}

// Every label on show with text in it, with what it is drawn on, below 4.5:1.
std::vector<std::string> LowContrastTexts(engine::Scene& scene) {
    std::vector<std::string> low;
    for (const engine::TextLabel* label : scene.FindComponents<engine::TextLabel>()) {
        const engine::SceneObject& object = label->Object();
        engine::Colour behind;
        // The background is looked up last, only for labels that are really on show.
        if (label->Text().empty() || !label->Enabled() || !object.ActiveInHierarchy() ||
            !BackgroundOf(object, behind)) {
            continue;
        }
        const float ratio = Contrast(label->TextColour(), behind);
        if (ratio < 4.5f) {
            low.push_back(object.Name() + " '" + label->Text() + "' " + std::to_string(ratio) + ":1");
        }
    }
    return low;
}

class ContrastTest : public ::testing::Test {
protected:
    // The question bank is written before the engine is built on that folder. The engine is
    // declared after both folders, so it is destroyed before them.
    ContrastTest() {
        test_support::WriteQuestionBank(assets.Path());
        engine::EngineConfig config;
        config.dataFolder = data.Path();
        config.assetsFolder = assets.Path();
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        RegisterGameScenes(*engine);
    }
    // The scene after a few frames, its pause menu open or not.
    engine::Scene& Show(const char* name, bool paused = false) {
        // An ASSERT would need a void function, so a failed load is only recorded here and the
        // test goes on.
        EXPECT_TRUE(engine->LoadSceneNow(name));
        engine->RunFrames(30, 1.0f / 60.0f);
        if (paused) {
            engine->ActiveScene().FindComponent<PauseMenu>()->Open();
            engine->RunFrames(5, 1.0f / 60.0f);
        }
        return engine->ActiveScene();
    }

    test_support::TempFolder data;
    test_support::TempFolder assets;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(ContrastTest, EveryTextOnTheTitleAndNameScreensReads) {
    EXPECT_EQ(LowContrastTexts(Show("Start")), std::vector<std::string>{}) << "the title";
    EXPECT_EQ(LowContrastTexts(Show("Name")), std::vector<std::string>{}) << "with a name too short";
    engine->ActiveScene().FindComponent<engine::InputField>()->SetText("Zoe");
    engine->RunFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(LowContrastTexts(engine->ActiveScene()), std::vector<std::string>{}) << "ready to play";
    EXPECT_EQ(LowContrastTexts(Show("Name", true)), std::vector<std::string>{}) << "its menu";
}

TEST_F(ContrastTest, EveryTextOfALevelItsMenuAndItsCardsReads) {
    for (const char* level : {"LevelGate", "LevelIce", "LevelCatapul"}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(LowContrastTexts(Show(level)), std::vector<std::string>{}) << "playing";
        EXPECT_EQ(LowContrastTexts(Show(level, true)), std::vector<std::string>{}) << "paused";
        engine::Scene& scene = Show(level);
        // Both cards are shown at once; a label is still judged only against what comes before it
        // in the walk.
        for (const char* page : {WinPageName, LosePageName}) {
            scene.FindOrNull(page)->SetActive(true);
        }
        engine->RunFrames(2, 1.0f / 60.0f);
        EXPECT_EQ(LowContrastTexts(scene), std::vector<std::string>{}) << "the end cards";
    }
}

TEST_F(ContrastTest, EveryTextOfTheNotebookOfMistakesReads) {
    for (const char* stored : {"", "4:1:0,9:3:1"}) {
        SCOPED_TRACE(stored);
        engine->Preferences().SetString("Mistakes", stored);
        Show("LevelGate", true);
        engine->ActiveScene().FindComponent<PauseMenu>()->_mistakesButton->onClick();
        engine->RunFrames(2, 1.0f / 60.0f);
        // Stops here if the notebook did not open, or the check below would pass on the wrong
        // page.
        ASSERT_TRUE(engine->ActiveScene().FindComponent<PauseMenu>()->ShowsMistakes());
        EXPECT_EQ(LowContrastTexts(engine->ActiveScene()), std::vector<std::string>{});
    }
}

} // namespace
