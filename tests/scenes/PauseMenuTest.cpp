/*
 * Drives a pause menu through whole engine frames: a test pushes input events, steps the engine,
 * then reads back labels, focus, pause state, sound buses and stored preferences. PauseMenuTest
 * owns the world and loads a scene whose builder records the menu's address; the open-and-close
 * cases and the notebook tests derive from it and share its helpers. Elements are found by a path
 * of object names, so renaming an object in the menu breaks the lookups here. Input is pushed
 * first and a frame run after it, which is why the helpers step after each event.
 */
#include "ui/PauseMenu.h"

#include "MatchWorld.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "match/MistakeNotebook.h"
#include "play/AutoPlayer.h"
#include "scenes/PauseMenuTemplate.h"
#include "ui/MistakesPage.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::InputEventType;

// The game's pause menu, with its corner button, in a scene of its own.
class PauseMenuTest : public ::testing::Test {
public:
    // The builder lambda runs while the scene loads and stores the menu's address in the fixture,
    // so menu is null until the load and is set again by each later load of "Menu".
    PauseMenuTest() {
        world.Engine().Scenes().Register(
            "Menu", [this](engine::Scene& scene) { menu = &BuildPauseMenu(scene, PauseButton::Shown); });
        // A fatal ASSERT returns from its function, which gtest does not allow in a constructor,
        // so this has to be an EXPECT.
        EXPECT_TRUE(world.Engine().LoadSceneNow("Menu"));
        input = &world.Engine().GetInput();
        Step();
    }

    void Step() { world.Engine().Frame(0.05f); }
    // An object by its path of names from a top-level object ("PauseMenu/Overlay/Card").
    engine::SceneObject* Find(const std::string& path) {
        // A null here means "still at the top level": the first name is looked up in the scene,
        // and later names among the children of the object found so far.
        engine::SceneObject* found = nullptr;
        std::size_t from = 0;
        while (from <= path.size()) {
            // With no slash left, find gives npos, and the min turns it into the path's length.
            // For "A/B" the passes take [0,1) and [2,3), then from becomes 4, past the length of
            // 3, and the loop ends. Unclamped, npos + 1 would wrap to 0 and start the path again.
            const std::size_t to = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, to - from);
            found = found == nullptr ? world.Engine().ActiveScene().FindOrNull(name) : found->FindChild(name);
            // Has to return at once: carried into the next pass, a null would send the next name
            // to the scene's top level instead of failing the path.
            if (found == nullptr) {
                return nullptr;
            }
            from = to + 1;
        }
        return found;
    }
    // Down and up go into separate frames, so a press costs two steps, and the key is up again
    // before the next press of the same key.
    void Press(engine::Key key) {
        input->Push(InputEvent::KeyEvent(InputEventType::KeyDown, key));
        Step();
        input->Push(InputEvent::KeyEvent(InputEventType::KeyUp, key));
        Step();
    }
    // Taps the middle of the named element of the menu, as a player would.
    void Tap(const std::string& path) {
        engine::SceneObject* element = Find(path);
        // These fatal checks leave only Tap, not the test that called it; the caller goes on with
        // its next line after a failed tap.
        ASSERT_NE(element, nullptr) << path;
        ASSERT_TRUE(element->ActiveInHierarchy()) << path << " is not on screen";
        // The point is worked out once, before the press. The release goes to the same place even
        // if the frame in between moved or hid the element.
        const auto at = ElementCentreInWindow(world.Engine(), *element);
        ASSERT_TRUE(at.has_value());
        input->Push(InputEvent::Mouse(InputEventType::MouseDown, at->x, at->y));
        Step();
        input->Push(InputEvent::Mouse(InputEventType::MouseUp, at->x, at->y));
        Step();
    }
    // Takes the row's path and adds the label's place under it. A missing row gives "(none)", so
    // the comparison fails with readable text rather than a null access.
    std::string State(const char* row) {
        engine::SceneObject* state = Find(std::string(row) + "/Switch/State");
        return state == nullptr ? "(none)" : state->GetComponent<engine::TextLabel>()->Text();
    }
    // True only when the menu shows and the engine is paused as well; one without the other counts
    // as not open.
    bool Open() { return menu->IsOpen() && world.Engine().GamePaused(); }

    test_support::MatchWorld world;
    // Not owned: it refers to a menu inside a loaded scene. Once another scene has replaced that
    // one, it may be used only if the new scene's builder set it again.
    PauseMenu* menu = nullptr;
    engine::Input* input = nullptr;
};

// A window that the player minimises and brings back, as the SDL window reports it.
class MinimisingPlatform : public engine::Platform {
public:
    // Empties the engine's list before filling it, and the pending queue after, so each queued
    // event is delivered in one pump only.
    void PumpEvents(engine::PlatformEvents& events) override {
        events.Clear();
        for (engine::PlatformEvent& event : _pending) {
            events.Push(std::move(event));
        }
        _pending.clear();
    }
    bool QuitRequested() const override { return false; }
    bool Paused() const override { return _minimised; }
    void SyncTextInput(const engine::Input&) override {}
    // The flag changes at once, while the event waits for the next PumpEvents. The engine can
    // therefore see the state through Paused() and the change through the event.
    void SetMinimised(bool minimised) {
        _minimised = minimised;
        engine::PlatformEvent event;
        event.type = minimised ? engine::PlatformEventType::WindowMinimised
                               : engine::PlatformEventType::WindowRestored;
        _pending.push_back(event);
    }

private:
    std::vector<engine::PlatformEvent> _pending;
    bool _minimised = false;
};

TEST_F(PauseMenuTest, AMinimisedWindowComesBackPaused) {
    auto platform = std::make_unique<MinimisingPlatform>();
    // Taken before the move: afterwards platform is empty and the engine holds the object, and
    // this reference is the test's only way to reach it.
    MinimisingPlatform& window = *platform;
    world.Engine().SetPlatform(std::move(platform));
    Step();
    // Shows that swapping the platform does not open the menu by itself, so the final check can be
    // put down to the minimising and restoring.
    ASSERT_FALSE(Open());
    window.SetMinimised(true);
    Step();
    Step();
    EXPECT_TRUE(world.Engine().InBackground());
    window.SetMinimised(false);
    Step();
    EXPECT_TRUE(Open()) << "back from the task bar, the game waits in its pause menu";
}

// One way to open the menu paired with one way to close it. The name becomes part of the gtest
// test name, so it must be unique in the list and use only letters, digits and underscores.
struct OpenClose {
    const char* name;
    std::function<void(PauseMenuTest&)> open;
    std::function<void(PauseMenuTest&)> close;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of OpenClose.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const OpenClose& ways, std::ostream* out) {
    *out << ways.name;
}

// Adding WithParamInterface to the existing fixture gives the parameterised tests the same helpers
// that the TEST_F tests use.
class PauseMenuWays : public PauseMenuTest, public testing::WithParamInterface<OpenClose> {};

TEST_P(PauseMenuWays, OpensOverAPausedGameAndClosesToResumeIt) {
    ASSERT_FALSE(Open());
    GetParam().open(*this);
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Find("PauseMenu/PauseButton")->ActiveSelf()) << "the corner button stays over the menu";
    // A long pause: it stays open, and only a way to close it closes it.
    for (int i = 0; i < 100; ++i) {
        // With Step's 0.05 s this is 100 × 0.05 = 5 s of frames without input.
        Step();
    }
    EXPECT_TRUE(Open());
    GetParam().close(*this);
    // The two halves are checked apart, because a false Open() would also pass if the menu had
    // closed and the game had stayed paused.
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(world.Engine().GamePaused());
    EXPECT_TRUE(Find("PauseMenu/PauseButton")->ActiveSelf());
}

// Openers and closers are mixed on purpose across the pairs: a menu opened by one route has to
// close by another, not just by the key that opened it.
INSTANTIATE_TEST_SUITE_P(
    Ways, PauseMenuWays,
    testing::Values(OpenClose{"EscapeTwice",
                              [](PauseMenuTest& menuTest) { menuTest.Press(engine::Key::Escape); },
                              [](PauseMenuTest& menuTest) { menuTest.Press(engine::Key::Escape); }},
                    OpenClose{"BackKeyThenResume",
                              [](PauseMenuTest& menuTest) { menuTest.Press(engine::Key::Back); },
                              [](PauseMenuTest& menuTest) { menuTest.Tap("PauseMenu/Overlay/Card/Resume"); }},
                    OpenClose{"CornerButtonThenBackKey",
                              [](PauseMenuTest& menuTest) { menuTest.Tap("PauseMenu/PauseButton"); },
                              [](PauseMenuTest& menuTest) { menuTest.Press(engine::Key::Back); }},
                    OpenClose{"LosingFocusThenEscape",
                              [](PauseMenuTest& menuTest) {
                                  // No event for regaining the focus follows, so the menu has to
                                  // open on the loss alone.
                                  menuTest.input->Push(InputEvent::FocusLost());
                                  menuTest.Step();
                              },
                              [](PauseMenuTest& menuTest) { menuTest.Press(engine::Key::Escape); }}),
    [](const testing::TestParamInfo<OpenClose>& param) { return std::string(param.param.name); });

// One long sequence in which each part starts from the state the last one left: the music switch
// ends on and the sounds switch off before the questions about quitting begin.
TEST_F(PauseMenuTest, SwitchesFlipTheSoundSettingsAndQuitLeaves) {
    Press(engine::Key::Escape);
    ASSERT_TRUE(Open());
    EXPECT_EQ(State("PauseMenu/Overlay/Card/Music"), "On");
    Tap("PauseMenu/Overlay/Card/Music");
    EXPECT_EQ(State("PauseMenu/Overlay/Card/Music"), "Off");
    // The default of -1 stands for a key that was not stored, so a 0 shows that the tap really
    // wrote the setting.
    EXPECT_EQ(world.Preferences().GetInt("MusicOn", -1), 0);
    EXPECT_TRUE(world.Audio().BusMuted(engine::AudioBus::Music));
    // Each switch mutes its own bus: with the music off, the effects must still be heard.
    EXPECT_FALSE(world.Audio().BusMuted(engine::AudioBus::Effects));
    Tap("PauseMenu/Overlay/Card/Sounds");
    Tap("PauseMenu/Overlay/Card/Music");
    EXPECT_EQ(State("PauseMenu/Overlay/Card/Music"), "On");
    EXPECT_EQ(State("PauseMenu/Overlay/Card/Sounds"), "Off");
    EXPECT_EQ(world.Preferences().GetInt("SoundsOn", -1), 0);
    EXPECT_TRUE(world.Audio().BusMuted(engine::AudioBus::Effects));
    EXPECT_TRUE(Open()) << "a switch closed the menu";

    // In a level Quit asks first; "Keep playing" and Escape go back to the menu, "Leave" leaves.
    EXPECT_FALSE(world.Engine().QuitRequested());
    // Read before the tap, while Quit is still showing; the question hides the rows, and this
    // point is compared with the "Stay" button that appears then.
    const auto quitAt = ElementCentreInWindow(world.Engine(), *Find("PauseMenu/Overlay/Card/Quit"));
    Tap("PauseMenu/Overlay/Card/Quit");
    EXPECT_FALSE(world.Engine().QuitRequested());
    EXPECT_TRUE(menu->IsAsking());
    EXPECT_FALSE(Find("PauseMenu/Overlay/Card/Resume")->ActiveSelf()) << "the question takes the rows' place";
    // A second tap where Quit was (a double tap) keeps playing.
    EXPECT_EQ(ElementCentreInWindow(world.Engine(), *Find("PauseMenu/Overlay/Card/Confirm/Stay")), quitAt);
    Tap("PauseMenu/Overlay/Card/Confirm/Stay");
    EXPECT_FALSE(world.Engine().QuitRequested());
    EXPECT_FALSE(menu->IsAsking());
    EXPECT_TRUE(Open());
    // Asks again to try the other way back: Escape must answer the question only, and not close
    // the menu in the same press.
    Tap("PauseMenu/Overlay/Card/Quit");
    Press(engine::Key::Escape);
    EXPECT_FALSE(menu->IsAsking());
    EXPECT_TRUE(Open()) << "Escape answered the question, and left the menu open";
    Tap("PauseMenu/Overlay/Card/Quit");
    EXPECT_EQ(world.Engine().Interface().KeyFocusOrNull()->Object().Name(), "Stay") << "Return stays";
    Tap("PauseMenu/Overlay/Card/Confirm/Leave");
    EXPECT_TRUE(world.Engine().QuitRequested());
}

// "Name and flag" in a level asks first, as Quit does, in words of its own; "Change" resumes and
// goes to the name screen, which opens unpaused.
TEST_F(PauseMenuTest, NameAndFlagAsksFirstInALevelThenGoesToTheNameScreen) {
    // The "Change" answer loads a scene by this name, so it must be registered first. This builder
    // does not set menu, which from the switch on belongs to the scene left behind; the last
    // checks look the new menu up in the active scene instead.
    world.Engine().Scenes().Register(
        "Name", [](engine::Scene& scene) { BuildPauseMenu(scene, PauseButton::Hidden); });
    // Looks the label up at each call, because both questions share one Confirm box and its text
    // depends on which button asked.
    const auto question = [this] {
        return Find("PauseMenu/Overlay/Card/Confirm/Question")->GetComponent<engine::TextLabel>()->Text();
    };
    const auto leave = [this] {
        return Find("PauseMenu/Overlay/Card/Confirm/Leave/Caption")
            ->GetComponent<engine::TextLabel>()
            ->Text();
    };
    Press(engine::Key::Escape);
    Tap("PauseMenu/Overlay/Card/NameAndFlag");
    ASSERT_TRUE(menu->IsAsking());
    EXPECT_EQ(question(), "New name or flag?\nThis level will be lost.");
    EXPECT_EQ(leave(), "Change");
    EXPECT_FALSE(Find("PauseMenu/Overlay/Card/NameAndFlag")->ActiveSelf())
        << "the question takes the tiles' place too";
    Tap("PauseMenu/Overlay/Card/Confirm/Stay");
    EXPECT_TRUE(Find("PauseMenu/Overlay/Card/NameAndFlag")->ActiveSelf());
    Tap("PauseMenu/Overlay/Card/Quit");
    // The box was last used for the name question, so this shows that its words are replaced each
    // time it opens.
    EXPECT_EQ(question(), "Leave the game?\nThis level will be lost.");
    EXPECT_EQ(leave(), "Leave");
    Press(engine::Key::Escape);
    // Both questions were turned down, by "Stay" and by Escape, and neither may have changed the
    // scene.
    EXPECT_EQ(world.Engine().ActiveScene().Name(), "Menu");

    Tap("PauseMenu/Overlay/Card/NameAndFlag");
    Tap("PauseMenu/Overlay/Card/Confirm/Leave");
    EXPECT_EQ(world.Engine().ActiveScene().Name(), "Name");
    EXPECT_FALSE(world.Engine().GamePaused()) << "the name screen opened with its menu up";
    EXPECT_FALSE(world.Engine().ActiveScene().FindComponent<PauseMenu>()->IsOpen());
    EXPECT_FALSE(world.Engine().QuitRequested());
}

// On the title and name screens nothing is playing: the menu is the game's, and Quit leaves.
TEST(PauseMenuOutsideALevel, IsTitledMenuAndQuitLeavesAtOnce) {
    test_support::MatchWorld world;
    PauseMenu* menu = nullptr;
    // Built with PauseButton::Hidden, where the fixture uses Shown. The lambda captures the local
    // pointer, which the load on the next line fills in.
    world.Engine().Scenes().Register(
        "Screen", [&menu](engine::Scene& scene) { menu = &BuildPauseMenu(scene, PauseButton::Hidden); });
    ASSERT_TRUE(world.Engine().LoadSceneNow("Screen"));
    world.Engine().Frame(0.05f);
    menu->Open();
    world.Engine().Frame(0.05f);
    engine::SceneObject* title = world.Engine()
                                     .ActiveScene()
                                     .FindOrNull("PauseMenu")
                                     ->FindChild("Overlay")
                                     ->FindChild("Card")
                                     ->FindChild("Title");
    EXPECT_EQ(title->GetComponent<engine::TextLabel>()->Text(), "Menu");
    // Calls the button's handler directly, so this test depends on neither the layout nor a
    // pointer position. One call is enough to quit, with no question between.
    menu->_quitButton->onClick();
    EXPECT_TRUE(world.Engine().QuitRequested());
}

// The menu without a pointer: Resume has the focus as it opens, Down and Tab move down the rows,
// Up back, Return and Space press the focused row.
// Upright, the rows are where the README says (the first four where they always were); in every
// window the whole card, from its top to the tiles at its foot, is on the screen.
TEST_F(PauseMenuTest, TheCardAndEveryRowLieOnTheScreenInEveryWindow) {
    Press(engine::Key::Escape);
    ASSERT_TRUE(Open());
    // Window points (origin top left, y down) of a corner of an element's rect.
    const auto corner = [this](const std::string& path, float fx, float fy) {
        // fx and fy are fractions of the rect with y up: (0, 1) is the top left, (1, 0) the bottom
        // right, (0.5, 0.5) the centre. The last line turns y over: in a window 960 high, a placed
        // y of 611 becomes 960 - 611 = 349.
        engine::SceneObject* element = Find(path);
        const auto* rect = element->GetComponent<engine::UiRect>();
        const glm::vec2 local = rect->RectMin() + rect->RectSize() * glm::vec2(fx, fy);
        const glm::vec4 placed = element->LocalToWorld() * glm::vec4(local, 0.0f, 1.0f);
        return glm::vec2(placed.x, static_cast<float>(world.Engine().Interface().ScreenSize().y) - placed.y);
    };
    // Centres in the 540 by 960 window. The five rows sit on the middle line x = 270, and the two
    // tiles share y = 883 at 89 to either side of it (181 and 359).
    const struct {
        std::string path;
        glm::vec2 at;
    } documented[] = {{"Resume", {270, 349}},     {"Music", {270, 463}},    {"Sounds", {270, 577}},
                      {"Quit", {270, 691}},       {"Language", {270, 791}}, {"Mistakes", {181, 883}},
                      {"NameAndFlag", {359, 883}}};
    for (const glm::ivec2 window : {glm::ivec2(540, 960), glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        world.Engine().Events().SetWindow(window.x, window.y, 1.0f);
        input->Push(InputEvent::Resize(window.x, window.y));
        Step();
        Step();
        // Fatal, because the corners below are turned over with this height and would mean nothing
        // at another size.
        ASSERT_EQ(world.Engine().Interface().ScreenSize(), window);
        // Lays the scene out for this window right before measuring, so the rects read below
        // belong to the size under test.
        world.Engine().Interface().Layout(world.Engine().ActiveScene(), window);
        const glm::vec2 top = corner("PauseMenu/Overlay/Card", 0.0f, 1.0f);
        const glm::vec2 bottom = corner("PauseMenu/Overlay/Card", 1.0f, 0.0f);
        EXPECT_GE(top.x, 0.0f);
        EXPECT_GE(top.y, 0.0f);
        EXPECT_LE(bottom.x, static_cast<float>(window.x));
        // y grows downwards here, so the foot must end at least 10 above the window's lower edge.
        EXPECT_LE(bottom.y, static_cast<float>(window.y) - 10.0f) << "the card's foot runs off the screen";
        for (const auto& row : documented) {
            // The middle of the row's lower edge. It is compared with the card's foot in every
            // window, while the exact centres are known for the upright one only.
            const glm::vec2 foot = corner("PauseMenu/Overlay/Card/" + row.path, 0.5f, 0.0f);
            EXPECT_LT(foot.y, bottom.y) << row.path << " runs past the card";
            if (window == glm::ivec2(540, 960)) {
                const glm::vec2 centre = corner("PauseMenu/Overlay/Card/" + row.path, 0.5f, 0.5f);
                EXPECT_NEAR(centre.x, row.at.x, 1.0f) << row.path;
                EXPECT_NEAR(centre.y, row.at.y, 1.0f) << row.path;
            }
        }
    }
}

TEST_F(PauseMenuTest, KeysMoveThroughTheMenuAndPressItsRows) {
    Press(engine::Key::Escape);
    ASSERT_TRUE(Open());
    // Gives "(none)" when no button has the focus, so a lost focus shows up as a failed comparison
    // instead of a null access.
    auto focused = [this] {
        const engine::Button* button = world.Engine().Interface().KeyFocusOrNull();
        return button != nullptr ? button->Object().Name() : std::string("(none)");
    };
    EXPECT_EQ(focused(), "Resume");
    Press(engine::Key::Down);
    EXPECT_EQ(focused(), "Music");
    Press(engine::Key::Return);
    EXPECT_EQ(State("PauseMenu/Overlay/Card/Music"), "Off");
    // Two steps from Music: Sounds, then Quit. This also shows that pressing Return on Music left
    // the focus there.
    Press(engine::Key::Tab);
    Press(engine::Key::Tab);
    EXPECT_EQ(focused(), "Quit");
    Press(engine::Key::Tab);
    EXPECT_EQ(focused(), "Language");
    Press(engine::Key::Tab);
    EXPECT_EQ(focused(), "Mistakes") << "the tiles under the rows come next, left to right";
    Press(engine::Key::Tab);
    EXPECT_EQ(focused(), "NameAndFlag");
    Press(engine::Key::Tab);
    EXPECT_EQ(focused(), "Resume") << "round from the last row to the first";
    Press(engine::Key::Up);
    EXPECT_EQ(focused(), "NameAndFlag");
    Press(engine::Key::Up);
    EXPECT_EQ(focused(), "Mistakes");
    Press(engine::Key::Up);
    EXPECT_EQ(focused(), "Language");
    Press(engine::Key::Up);
    EXPECT_EQ(focused(), "Quit");
    // Three steps up from Quit: Sounds, Music, Resume.
    Press(engine::Key::Up);
    Press(engine::Key::Up);
    Press(engine::Key::Up);
    EXPECT_EQ(focused(), "Resume");
    Press(engine::Key::Space);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(world.Engine().GamePaused());
    EXPECT_FALSE(world.Engine().QuitRequested());
}

// Escape pressed in the very frame a scene gives way to the next: the player asked for the menu,
// so the next scene opens with its own menu over a paused game; a scene without one plays on.
TEST_F(PauseMenuTest, EscapeInTheFrameOfASceneSwitchPausesTheNextScene) {
    // This builder sets menu again, so after the switch Open() and Press act on the new scene's
    // menu.
    world.Engine().Scenes().Register(
        "NextMenu", [this](engine::Scene& scene) { menu = &BuildPauseMenu(scene, PauseButton::Shown); });
    world.Engine().Scenes().Register("Bare", [](engine::Scene& scene) { scene.CreateObject("Nothing"); });
    const struct {
        const char* scene;
        bool pausedAfter;
    } cases[] = {{"NextMenu", true}, {"Bare", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each case starts from a freshly loaded "Menu", so a pause or a scene left by the case
        // before cannot decide the result.
        ASSERT_TRUE(world.Engine().LoadSceneNow("Menu"));
        Step();
        // The switch is asked for before the key is pushed and no frame runs between them, so the
        // next Step has both to deal with. The key's release comes a frame later.
        world.Engine().LoadScene(c.scene);
        input->Push(InputEvent::KeyEvent(InputEventType::KeyDown, engine::Key::Escape));
        Step();
        input->Push(InputEvent::KeyEvent(InputEventType::KeyUp, engine::Key::Escape));
        Step();
        ASSERT_EQ(world.Engine().ActiveScene().Name(), c.scene);
        EXPECT_EQ(world.Engine().GamePaused(), c.pausedAfter);
        if (c.pausedAfter) {
            // Open() reads menu, which the "Bare" builder does not set, so it may be asked only in
            // the case that has a menu.
            EXPECT_TRUE(Open()) << "the menu shows the pause";
            Press(engine::Key::Escape);
            EXPECT_FALSE(world.Engine().GamePaused()) << "and Escape closes it again";
        }
    }
}

// The notebook over the menu: a page of entries, turned by keys, arrows and swipes; Escape and
// "Back" go back to the menu, which is still open over the paused game.
class NotebookTest : public PauseMenuTest {
public:
    // The question bank's n: "n + 1 = ?" with the answers n, n + 1 and n + 2, the second right.
    static std::string Answer(int n, int k) { return std::to_string(n + k - 1); }

    std::string Text(const std::string& path) {
        engine::SceneObject* object = Find(path);
        return object == nullptr ? "(none)" : object->GetComponent<engine::TextLabel>()->Text();
    }
    // A missing object counts as not shown, so a false answer does not tell a hidden element from
    // one that does not exist.
    bool Shown(const std::string& path) {
        engine::SceneObject* object = Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Three frames: press, a move to the halfway point, release at the end. Swipe(150, 400) goes
    // through 275.
    void Swipe(float fromX, float toX) {
        const float y = 480.0f;
        input->Push(InputEvent::Mouse(InputEventType::MouseDown, fromX, y));
        Step();
        input->Push(InputEvent::Mouse(InputEventType::MouseMove, (fromX + toX) * 0.5f, y));
        Step();
        input->Push(InputEvent::Mouse(InputEventType::MouseUp, toX, y));
        Step();
    }
    // Traced pages count from 1, while Page() counts from 0.
    std::vector<int> PagesTraced() {
        std::vector<int> pages;
        for (const auto& record : world.Engine().GetTrace().Events("notebook_page")) {
            pages.push_back(record["page"].get<int>());
        }
        return pages;
    }
    // Goes through the current menu on each call, so it is valid only while menu points into the
    // loaded scene.
    MistakesPage& Notebook() { return *menu->_mistakes; }
};

TEST_F(NotebookTest, ShowsEachMistakeWithBothAnswersAPageAtATimeAndClosesBackToTheMenu) {
    // Each record reads as question, answer given, and a flag for answered right later. "12:3:1"
    // is question 12 with the third answer, "14", where the second, "13", was right, and the flag
    // shows its mark.
    const std::string stored = "5:1:0,12:3:1,20:2:0";
    world.Preferences().SetString(MistakeNotebook::Key, stored);
    Press(engine::Key::Escape);
    Tap("PauseMenu/Overlay/Card/Mistakes");
    ASSERT_TRUE(Notebook().IsOpen());
    EXPECT_FALSE(Find("PauseMenu/Overlay/Card")->ActiveSelf()) << "the notebook shows in the card's place";
    EXPECT_TRUE(Open());
    EXPECT_EQ(Notebook().Entries(), 3u);
    // Three entries at two a page make two pages, the second half full.
    EXPECT_EQ(Text("Notebook/Card/PageNumber"), "1 / 2");
    EXPECT_EQ(Text("Notebook/Card/Entry1/Question"), "5 + 1 = ?");
    EXPECT_EQ(Text("Notebook/Card/Entry1/Given"), Answer(5, 1));
    EXPECT_EQ(Text("Notebook/Card/Entry1/Right"), Answer(5, 2));
    EXPECT_FALSE(Shown("Notebook/Card/Entry1/RightLater"));
    EXPECT_EQ(Text("Notebook/Card/Entry2/Given"), Answer(12, 3));
    EXPECT_TRUE(Shown("Notebook/Card/Entry2/RightLater")) << "answered right since";
    EXPECT_FALSE(Find("Notebook/Card/Entry3")) << "two entries a page";
    EXPECT_FALSE(Shown("Notebook/Card/Empty"));
    EXPECT_FALSE(Shown("Notebook/Card/Previous")) << "no page before the first";

    Press(engine::Key::Right);
    EXPECT_EQ(Notebook().Page(), 1);
    // The third mistake appears in the first row of page two: the same two row objects serve each
    // page, and the unused one is hidden.
    EXPECT_EQ(Text("Notebook/Card/Entry1/Question"), "20 + 1 = ?");
    EXPECT_EQ(Text("Notebook/Card/Entry1/Given"), Answer(20, 2));
    EXPECT_FALSE(Shown("Notebook/Card/Entry2"));
    EXPECT_FALSE(Shown("Notebook/Card/Next"));
    Press(engine::Key::Right);
    EXPECT_EQ(Notebook().Page(), 1) << "past the last page";
    Swipe(150.0f, 400.0f); // a finger moving right brings the page before
    EXPECT_EQ(Notebook().Page(), 0);
    Swipe(400.0f, 370.0f); // too short to turn
    EXPECT_EQ(Notebook().Page(), 0);
    Tap("Notebook/Card/Next");
    EXPECT_EQ(Notebook().Page(), 1);
    Press(engine::Key::Home);
    EXPECT_EQ(Notebook().Page(), 0);
    Press(engine::Key::End);
    EXPECT_EQ(Notebook().Page(), 1);
    // In order: opening (1), Right (2), Right again at the end (2), the long swipe (1), Next (2),
    // Home (1), End (2). A turn that runs into the last page is traced too; the short swipe leaves
    // no record.
    EXPECT_EQ(PagesTraced(), (std::vector<int>{1, 2, 2, 1, 2, 1, 2}));

    // Escape leaves the notebook, not the menu.
    Press(engine::Key::Escape);
    EXPECT_FALSE(Notebook().IsOpen());
    EXPECT_TRUE(Find("PauseMenu/Overlay/Card")->ActiveSelf());
    EXPECT_TRUE(Open());
    Tap("PauseMenu/Overlay/Card/Mistakes");
    // The notebook was closed on its second page, so this shows that opening starts again from the
    // first.
    EXPECT_EQ(Notebook().Page(), 0) << "it opens on the newest mistakes";
    EXPECT_EQ(world.Engine().Interface().KeyFocusOrNull()->Object().Name(), "Back") << "Return goes back";
    Press(engine::Key::Return);
    EXPECT_FALSE(Notebook().IsOpen());
    EXPECT_TRUE(Open());
    EXPECT_EQ(world.Engine().Interface().KeyFocusOrNull()->Object().Name(), "Mistakes")
        << "the keys go on from the tile that opened it";
    Tap("PauseMenu/Overlay/Card/Mistakes");
    Tap("Notebook/Card/Back");
    EXPECT_FALSE(Notebook().IsOpen());
    Press(engine::Key::Escape);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(world.Engine().GamePaused());
    EXPECT_EQ(world.Preferences().GetString(MistakeNotebook::Key), stored) << "reading it wrote nothing";
}

TEST_F(NotebookTest, WithNoMistakesSaysSoAndAQuestionNoLongerInTheGameIsLeftOut) {
    // The second value is a well-formed record, but its question 77 is not in the game, so it must
    // be dropped without leaving a blank row or an extra page.
    for (const std::string stored : {"", "77:1:0"}) {
        SCOPED_TRACE(stored);
        world.Preferences().SetString(MistakeNotebook::Key, stored);
        Press(engine::Key::Escape);
        Tap("PauseMenu/Overlay/Card/Mistakes");
        ASSERT_TRUE(Notebook().IsOpen());
        EXPECT_EQ(Notebook().Entries(), 0u);
        EXPECT_TRUE(Shown("Notebook/Card/Empty"));
        EXPECT_EQ(Text("Notebook/Card/Empty"), "No mistakes yet");
        EXPECT_FALSE(Shown("Notebook/Card/Entry1"));
        EXPECT_FALSE(Shown("Notebook/Card/Previous"));
        EXPECT_FALSE(Shown("Notebook/Card/Next"));
        // The page count stays at 1 with no entries, so the label does not read "1 / 0".
        EXPECT_EQ(Text("Notebook/Card/PageNumber"), "1 / 1");
        // The first Escape closes the notebook, the second the menu, which leaves the next round
        // to start from a running game.
        Press(engine::Key::Escape);
        Press(engine::Key::Escape);
        ASSERT_FALSE(menu->IsOpen());
    }
}

// Resuming from the menu closes the notebook with it: the next pause opens on the menu.
TEST_F(NotebookTest, ResumingClosesTheNotebookWithTheMenu) {
    Press(engine::Key::Escape);
    Tap("PauseMenu/Overlay/Card/Mistakes");
    // Closes the menu directly while the notebook lies over it, a path that Escape does not take,
    // since Escape would close the notebook first.
    menu->Close();
    EXPECT_FALSE(Notebook().IsOpen());
    Press(engine::Key::Escape);
    EXPECT_TRUE(Open());
    // The card was hidden while the notebook was up, so closing both has to bring it back for the
    // next pause.
    EXPECT_TRUE(Find("PauseMenu/Overlay/Card")->ActiveSelf());
    EXPECT_FALSE(Notebook().IsOpen());
}

} // namespace

namespace {

// The language row steps through the four languages; the menu says everything in each at once,
// and the save keeps the last.
TEST_F(PauseMenuTest, TheLanguageRowStepsThroughTheFourAndTheMenuSpeaksEachAtOnce) {
    Press(engine::Key::Escape);
    ASSERT_TRUE(Open());
    // Reads the label at the path itself, where State adds the switch's part of the path first.
    auto caption = [this](const std::string& path) {
        engine::SceneObject* object = Find(path);
        return object == nullptr ? std::string("(none)") : object->GetComponent<engine::TextLabel>()->Text();
    };
    // The order the taps must give, starting from English; the fourth brings English back and so
    // checks the wrap-around.
    const struct {
        const char* code;
        const char* resume;
        const char* music;
        const char* language;
    } steps[] = {{"fr", "Reprendre", "Oui", "Français"},
                 {"de", "Weiter", "An", "Deutsch"},
                 {"it", "Riprendi", "Sì", "Italiano"},
                 {"en", "Resume", "On", "English"}};
    EXPECT_EQ(caption("PauseMenu/Overlay/Card/Language/Switch/State"), "English");
    for (const auto& step : steps) {
        Tap("PauseMenu/Overlay/Card/Language");
        EXPECT_TRUE(Open()) << "the menu stays open";
        // The save holds the language's code, not the name shown on the row, and is checked after
        // each tap rather than once at the end.
        EXPECT_EQ(world.Preferences().GetString("Language"), step.code);
        EXPECT_EQ(caption("PauseMenu/Overlay/Card/Resume/Caption"), step.resume);
        EXPECT_EQ(State("PauseMenu/Overlay/Card/Music"), step.music);
        EXPECT_EQ(caption("PauseMenu/Overlay/Card/Language/Switch/State"), step.language);
    }
    // One record for each of the four taps, the return to English included.
    EXPECT_EQ(world.Engine().GetTrace().Events("language").size(), 4u);
}

} // namespace
