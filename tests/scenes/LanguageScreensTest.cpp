#include "MatchWorld.h"
#include "contestants/AI.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlTextRasteriser.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "match/GameManager.h"
#include "match/MistakeNotebook.h"
#include "scenes/GameScenes.h"
#include "scenes/TextFit.h"
#include "sound/SoundSettings.h"
#include "ui/LanguageSettings.h"
#include "ui/LocalisedText.h"
#include "ui/MistakesPage.h"
#include "ui/PauseMenu.h"
#include "ui/QuestionViewer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

constexpr float Dt = 1.0f / 30.0f;
const glm::ivec2 Screen{540, 960};

// Every screen of the game in one language, with the game's own font: each text the catalogue
// gives must fit the box the screen gives it, as the interface lays it out.
class LanguageScreens : public ::testing::TestWithParam<Language> {
protected:
    LanguageScreens() {
        engine::Engine& e = world.Engine();
        e.Interface().SetText(std::make_unique<engine::SdlTextRasteriser>(e.GetLog()));
        RegisterGameScenes(e);
        world.Preferences().SetString(LanguageSettings::Key, LanguageCode(GetParam()));
        world.Preferences().SetString("PlayerName", "Zoë");
    }

    engine::Engine& Engine() { return world.Engine(); }
    void Load(const char* scene) {
        ASSERT_TRUE(Engine().LoadSceneNow(scene)) << scene;
        Step();
    }
    void Step(int frames = 1) { Engine().RunFrames(frames, Dt); }
    void Press(engine::Key key) {
        Engine().GetInput().Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, key));
        Step();
        Engine().GetInput().Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp, key));
        Step();
    }

    // Each catalogue text on show that does not fit its box, as "Object: text (why)"; remembered,
    // so a screen seen once in a long run is judged as it showed.
    void Check(const std::string& screen) {
        engine::Scene& scene = Engine().ActiveScene();
        engine::TextRasteriser* text = Engine().Interface().TextOrNull();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->Ready()) << "no font: nothing would be measured";
        Engine().Interface().Layout(scene, Screen);
        for (TextFit* fit : scene.FindComponents<TextFit>()) {
            fit->Fit();
        }
        for (LocalisedText* localised : scene.FindComponents<LocalisedText>()) {
            const engine::TextLabel* label = localised->Object().GetComponent<engine::TextLabel>();
            const engine::UiRect* rect = localised->Object().GetComponent<engine::UiRect>();
            if (label == nullptr || rect == nullptr || !label->IsActiveAndEnabled()) {
                continue;
            }
            ++_checked;
            const std::string wanted = localised->Composed();
            const std::string where = screen + " " + localised->Object().Name() + ": \"" + wanted + "\" ";
            if (wanted.empty()) {
                _misfits.insert(where + "is empty");
                continue;
            }
            if (const TextFit* fit = localised->Object().GetComponent<TextFit>()) {
                // The fit shrinks it as far as still reads, then cuts: a cut text did not fit.
                if (label->Text() != wanted) {
                    _misfits.insert(where + "is cut to \"" + label->Text() + "\" even at its smallest size");
                }
                EXPECT_LE(label->MeasuredWidth(), fit->_width + fit->Growth() + 0.5f) << where;
                continue;
            }
            const glm::vec2 box = rect->RectSize() * glm::vec2(localised->Object().LocalScale());
            const int pixels = std::max(1, static_cast<int>(std::lround(label->FontSize())));
            const engine::TextLayout layout =
                text->Layout(label->Text(), pixels, label->Wrap() ? std::floor(box.x) : 0.0f);
            const float height =
                static_cast<float>(text->LineHeight(pixels) * static_cast<int>(layout.lines.size()));
            if (layout.widest > box.x + 0.5f) {
                _misfits.insert(where + std::to_string(static_cast<int>(layout.widest)) +
                                " wide in a box of " + std::to_string(static_cast<int>(box.x)));
            }
            // One line may stand a pixel or two over its box's height; more lines must fit it.
            if (layout.lines.size() > 1 && height > box.y + 0.5f) {
                _misfits.insert(where + std::to_string(layout.lines.size()) + " line(s), " +
                                std::to_string(static_cast<int>(height)) + " tall in a box of " +
                                std::to_string(static_cast<int>(box.y)));
            }
        }
    }
    void ExpectAllFit() {
        EXPECT_GT(_checked, 0);
        for (const std::string& misfit : _misfits) {
            ADD_FAILURE() << LanguageCode(GetParam()) << ": " << misfit;
        }
    }

    // The named object's label text, searched from the top of the scene.
    std::string TextOf(const char* object) {
        for (engine::TextLabel* label : Engine().ActiveScene().FindComponents<engine::TextLabel>(true)) {
            if (label->Object().Name() == object) {
                return label->Text();
            }
        }
        return "(none)";
    }

    test_support::MatchWorld world;
    std::set<std::string> _misfits;
    int _checked = 0;
};

TEST_P(LanguageScreens, TitleAndNameScreenTextsFit) {
    Load("Start");
    Check("title");
    Load("Name");
    Check("name");
    // A paste longer than the field says so in the rule's place.
    auto* field = Engine().ActiveScene().FindComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    Engine().GetInput().Push(
        engine::InputEvent::Text(engine::InputEventType::TextInput, std::string(40, 'a')));
    Step(2);
    EXPECT_EQ(TextOf("NameRule"), TextCatalogue::For(GetParam()).Get(TextKey::NameCut));
    Check("name, cut");
    Press(engine::Key::Escape);
    ASSERT_TRUE(Engine().GamePaused());
    Check("name, menu");
    ExpectAllFit();
}

// A level played through its turns: the banner, the question panel, an opponent's thought and
// wrong answer, the corners, the pause menu asking before it leaves, the notices and both cards.
TEST_P(LanguageScreens, LevelTextsFit) {
    Load("LevelGate");
    for (AI* ai : Engine().ActiveScene().FindComponents<AI>()) {
        ai->SetIntelegent(10); // wrong: its miss and the right answer show
    }
    bool watched = false;
    bool missed = false;
    for (int frame = 0; frame < static_cast<int>(40.0f / Dt) && !(watched && missed); ++frame) {
        const QuestionViewer* viewer = Engine().ActiveScene().FindComponent<QuestionViewer>();
        if (viewer != nullptr && viewer->IsPlayerTurn() && !viewer->HasAnswered() && frame % 10 == 0) {
            Press(engine::Key::Num2); // the test bank's right answer
        }
        Step();
        if (frame % 5 == 0) {
            Check("level");
        }
        const engine::SceneObject* hint = Engine().ActiveScene().FindOrNull("OpponentHint");
        watched = watched || (hint != nullptr && hint->FindChild("Watch")->ActiveInHierarchy());
        missed =
            missed || (hint != nullptr && hint->FindChild("Answer")->FindChild("Right")->ActiveInHierarchy());
    }
    Check("level, a miss");
    EXPECT_TRUE(watched) << "an opponent's thought never showed";
    EXPECT_TRUE(missed) << "an opponent's miss never showed";

    PauseMenu* menu = Engine().ActiveScene().FindComponent<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Open();
    Step();
    Check("pause");
    SoundSettings::Set(Engine(), SoundSwitch::Music, false);
    menu->ShowSwitches();
    Check("pause, music off");
    menu->_quitButton->onClick();
    ASSERT_TRUE(menu->IsAsking());
    Check("pause, leave?");
    menu->Close();
    menu->Open();
    menu->_nameButton->onClick();
    ASSERT_TRUE(menu->IsAsking());
    Check("pause, new name?");
    menu->Close();

    Engine().Notices().Post("Progress cannot be saved: x", Engine().Time().runTime, false, "CannotSave",
                            "the disk is full");
    Step();
    Check("notice, save");
    Engine().Notices().Post("broken", Engine().Time().runTime, true, "QuestionsBroken");
    Step();
    Check("notice, questions");

    GameManager::Instance->LevelWin();
    Step(3);
    Check("win card");
    Load("LevelGate");
    Step(10);
    GameManager::Instance->LevelLose();
    Step(3);
    Check("lose card");
    ExpectAllFit();
}

// The menu's tiles and the notebook of mistakes, with entries (one marked as answered right
// later) and empty.
TEST_P(LanguageScreens, NotebookTextsFit) {
    world.Preferences().SetString(MistakeNotebook::Key, "5:1:0,12:3:1,20:2:0");
    Load("Start");
    PauseMenu* menu = Engine().ActiveScene().FindComponent<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Open();
    Step();
    Check("menu");
    menu->_mistakesButton->onClick();
    Step();
    ASSERT_TRUE(menu->ShowsMistakes());
    ASSERT_EQ(menu->_mistakes->Entries(), 3u);
    Check("notebook");
    Press(engine::Key::End);
    Check("notebook, last page");
    menu->Close();

    world.Preferences().SetString(MistakeNotebook::Key, "");
    menu->Open();
    menu->_mistakesButton->onClick();
    Step();
    ASSERT_EQ(menu->_mistakes->Entries(), 0u);
    Check("notebook, empty");
    ExpectAllFit();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageScreens, ::testing::ValuesIn(AllLanguages),
                         [](const auto& param) { return std::string(LanguageCode(param.param)); });

} // namespace
