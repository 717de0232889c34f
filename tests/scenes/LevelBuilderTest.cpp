/*
 * Builds levels from LevelDef rows inside a MatchWorld and checks what comes out: who stands
 * where, how the match starts, and whether banner, plates, pills, cards and question panel keep
 * out of each other's way. Load registers a row as a scene, loads it and returns the contestants
 * in turn order. The layout tests then run a set number of frames and measure either the quads the
 * interface draws or, through OnScreen, the rects its canvases place. Many pixel figures assume a
 * 540 x 960 screen, so timing, colours and sizes here must follow the interface's own.
 */
#include "scenes/LevelBuilder.h"

#include "DrawnShapes.h"
#include "MatchWorld.h"
#include "arena/BasePlatform.h"
#include "contestants/AI.h"
#include "contestants/Character.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "match/GameManager.h"
#include "match/QuestionObject.h"
#include "scenes/Levels.h"
#include "ui/CharacterInfoUI.h"
#include "ui/MatchSummary.h"
#include "ui/QuestionViewer.h"
#include "ui/TurnUI.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to the base; its own type is what lets a dynamic_cast prove that the trap came from
// the row's template.
class TestTrap : public BasePlatform {};

// The two sky colours differ in every channel, so swapping top and bottom would fail the camera
// check.
constexpr ArenaMood TestMood{.skyTop = {0.1f, 0.2f, 0.3f, 1.0f},
                             .skyBottom = {0.4f, 0.5f, 0.6f, 1.0f},
                             .ground = {0.7f, 0.1f, 0.2f, 1.0f},
                             .trim = {0.3f, 0.3f, 0.9f, 1.0f}};

// The game's contestant, panel and banner templates and a trap of the test's own, so what a level
// is built of comes from its row.
class LevelBuilderTest : public ::testing::Test {
protected:
    // The template must be registered before a level is built, as the row refers to it by name.
    // The trap component sits on a child of the root, so the builder has to look below the root to
    // find it.
    LevelBuilderTest() {
        world.Engine().GetTemplates().Register("TestTrap", [](engine::Scene& scene) -> engine::SceneObject& {
            engine::SceneObject& root = scene.CreateObject("Trap");
            scene.CreateObject("Mechanism", &root).AddComponent<TestTrap>();
            return root;
        });
    }

    // The scene's builder keeps a reference to the row, so the row must outlive any building of
    // that scene. A temporary passed by a caller lasts just until Load returns, which covers the
    // load made here.
    std::vector<Character*> Load(const LevelDef& level) {
        world.Engine().Scenes().Register(std::string(level.name),
                                         [&level](engine::Scene& scene) { BuildLevelScene(scene, level); });
        EXPECT_TRUE(world.Engine().LoadSceneNow(std::string(level.name)));
        std::vector<Character*> challengers;
        // The list holds handles; the raw pointers taken from them are good only while this scene
        // stays loaded.
        for (const auto& challenger : GameManager::Instance->_challengerList) {
            challengers.push_back(challenger.Get());
        }
        return challengers;
    }

    test_support::MatchWorld world;
};

TEST_F(LevelBuilderTest, EveryContestantStandsOnTheRowsTrapUnderTheRowsSky) {
    const LevelDef level{.name = "TestLevel", .trapTemplate = "TestTrap", .mood = TestMood};
    const std::vector<Character*> challengers = Load(level);
    // One player and four opponents.
    ASSERT_EQ(challengers.size(), 5u);
    for (std::size_t i = 0; i < challengers.size(); ++i) {
        Character& character = *challengers[i];
        // Only the first contestant, the player, has no AI component.
        EXPECT_EQ(character.Object().GetComponent<AI>() != nullptr, i > 0) << "the player first";
        auto* trap = dynamic_cast<TestTrap*>(character.CharacterPlatform.Get());
        // Fails both for a contestant without a trap and for one whose trap is of another type.
        ASSERT_NE(trap, nullptr) << i;
        EXPECT_EQ(trap->character.Get(), &character);
        EXPECT_EQ(trap->Object().Position(), character.Object().Position());
        if (i > 0) {
            EXPECT_GT(character.Object().Position().x, challengers[i - 1]->Object().Position().x)
                << "the turn order runs left to right";
        }
    }
    const auto cameras = world.Engine().ActiveScene().FindComponents<engine::Camera>();
    // Exactly one camera, so the sky colours below cannot be read from a stray second one.
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0]->clearTop, TestMood.skyTop);
    EXPECT_EQ(cameras[0]->clearBottom, TestMood.skyBottom);
}

TEST_F(LevelBuilderTest, AMissingTrapIsLoggedAndTheMatchStillPlays) {
    const LevelDef level{.name = "TestLevel", .trapTemplate = "NoSuchTrap", .mood = TestMood};
    const std::vector<Character*> challengers = Load(level);
    EXPECT_TRUE(world.Engine().GetLog().Contains("no object template \"NoSuchTrap\""));
    ASSERT_EQ(challengers.size(), 5u);
    // The missing template leaves the contestant without a platform, which the match code must
    // cope with.
    EXPECT_EQ(challengers[0]->CharacterPlatform.Get(), nullptr);
    // The camera still reaches the player and the first question is drawn.
    world.Engine().RunFrames(30, 0.1f);
    // Three seconds of frames have passed by now, 30 of 0.1 s.
    EXPECT_FALSE(world.Engine().GetTrace().Events("question_changed").empty());
}

// The turn banner plays while the camera settles on the challenger: it must leave the head and
// the name plate in view, even for the longest name, whose plate is widest, and the pause button.
TEST_F(LevelBuilderTest, TheTurnBannerCoversNeitherTheChallengersHeadNorItsNamePlateNorThePauseButton) {
    // Stored before the level is loaded, so the player's plate is built with the long name.
    world.Preferences().SetString("PlayerName", "Knight_of_the_Round_Answer");
    const LevelDef level{.name = "TestLevel", .trapTemplate = "TestTrap", .mood = TestMood};
    const std::vector<Character*> challengers = Load(level);
    // 48 frames are 0.8 s. A change to the banner's or the camera's timing can move this moment
    // out of the hold.
    world.Engine().RunFrames(48, 1.0f / 60.0f); // the banner is held, the camera on the player
    engine::Scene& scene = world.Engine().ActiveScene();
    engine::DrawList2D list;
    world.Engine().Interface().Draw(scene, list);

    // Compares red, green and blue within 0.02 and leaves alpha out, so the callers below test
    // alpha themselves where it tells two quads apart.
    auto near = [](engine::Colour c, engine::Colour want) {
        return std::abs(c.r - want.r) < 0.02f && std::abs(c.g - want.g) < 0.02f &&
               std::abs(c.b - want.b) < 0.02f;
    };
    // These three point into the shapes vector below, which is const and so never moves its
    // elements while they are in use.
    const engine::Quad2D* box = nullptr;
    const engine::Quad2D* plate = nullptr; // the rim of the label nearest the middle of the screen
    const engine::Quad2D* pause = nullptr;
    const std::vector<engine::Quad2D> shapes = test_support::DrawnShapes(list);
    for (const engine::Quad2D& quad : shapes) {
        // The banner is recognised by its colour alone; if several quads match, the last one drawn
        // is kept.
        if (near(quad.colour, {0.30f, 0.25f, 0.78f, 1.0f}) && quad.colour.a > 0.5f) {
            box = &quad;
        }
        // White is a common colour, so the pause button is also told by its shape: a square with
        // sides between 48 and 96 pixels.
        if (scene.FindOrNull("PauseButton") != nullptr && near(quad.colour, {1.0f, 1.0f, 1.0f, 1.0f}) &&
            std::abs(quad.width - quad.height) < 0.5f && quad.width > 48.0f && quad.width < 96.0f) {
            pause = &quad;
        }
        // The rim is the label's one translucent ink quad (texts in ink are opaque).
        if (near(quad.colour, {0.16f, 0.17f, 0.26f, 1.0f}) && std::abs(quad.colour.a - 0.85f) < 0.02f &&
            (plate == nullptr || std::abs(quad.x + quad.width * 0.5f - 270.0f) <
                                     std::abs(plate->x + plate->width * 0.5f - 270.0f))) {
            // The player is centred by the camera, so the rim closest to x = 270, half of the 540
            // pixel width, is the player's plate and not a neighbour's.
            plate = &quad;
        }
    }
    ASSERT_NE(box, nullptr) << "the banner is on show";
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(pause, nullptr);
    EXPECT_LE(box->x + box->width, pause->x) << "left of the pause button";
    EXPECT_GE(box->x, 0.0f);
    // Only the vertical spans are compared, which is stricter than needed if the two stand side by
    // side. Touching edges count as apart.
    const bool apart = box->y >= plate->y + plate->height || plate->y >= box->y + box->height;
    EXPECT_TRUE(apart) << "banner " << box->y << " + " << box->height << ", plate " << plate->y << " + "
                       << plate->height;

    const engine::SceneObject* head = challengers[0]->Object().FindChild("Head");
    ASSERT_NE(head, nullptr);
    const engine::Camera& camera = *engine::Camera::Main(scene);
    // Takes a point 0.3 world units above the head object's position as the top of the head.
    const glm::vec3 top =
        camera.WorldToScreenPoint(head->Position() + glm::vec3(0.0f, 0.3f, 0.0f), {540.0f, 960.0f});
    // The head may be above or below the banner, but not within its height.
    EXPECT_TRUE(top.y < box->y || top.y > box->y + box->height) << "head top at " << top.y;
}

// The banner slides along the top edge; the level and standing pills sit clear of it, so they
// stay on show all through every turn, and the banner never leaves an empty box behind.
TEST_F(LevelBuilderTest, TheCornerPillsStayClearOfTheTurnBanner) {
    const LevelDef level{.name = "TestLevel", .trapTemplate = "TestTrap", .mood = TestMood};
    Load(level);
    engine::Scene& scene = world.Engine().ActiveScene();
    // The box points into the shapes vector outside the lambda, so it holds until the next draw
    // refills that vector. The pills are copies.
    struct Drawn {
        const engine::Quad2D* box = nullptr;
        std::vector<engine::Quad2D> pills;
    };
    std::vector<engine::Quad2D> shapes;
    // Lays out and draws the interface afresh, then sorts the quads: ink ones of 132 x 36 are
    // pills, opaque enough ones in the banner's red and blue are its box. The box stays null when
    // no banner is drawn.
    auto draw = [&]() {
        engine::DrawList2D list;
        world.Engine().Interface().Draw(scene, list);
        shapes = test_support::DrawnShapes(list);
        Drawn drawn;
        for (const engine::Quad2D& quad : shapes) {
            const bool inkRgb = std::abs(quad.colour.r - 0.16f) < 0.02f &&
                                std::abs(quad.colour.g - 0.17f) < 0.02f &&
                                std::abs(quad.colour.b - 0.26f) < 0.02f;
            if (inkRgb && std::abs(quad.width - 132.0f) < 1.0f && std::abs(quad.height - 36.0f) < 1.0f) {
                drawn.pills.push_back(quad);
            }
            if (std::abs(quad.colour.r - 0.30f) < 0.02f && std::abs(quad.colour.b - 0.78f) < 0.02f &&
                quad.colour.a > 0.5f) {
                drawn.box = &quad;
            }
        }
        return drawn;
    };
    // The comparisons are strict, so two quads that merely share an edge do not overlap.
    auto overlap = [](const engine::Quad2D& a, const engine::Quad2D& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };

    const engine::SceneObject* name = scene.FindOrNull("NameText");
    ASSERT_NE(name, nullptr);
    // Through the whole banner, every few frames: both pills fully drawn, none under the box, and
    // the name in the box as long as any of it is on screen.
    bool seen = false;
    // 40 passes of three frames, two seconds in all.
    for (int frame = 0; frame < 120; frame += 3) {
        world.Engine().RunFrames(3, 1.0f / 60.0f);
        const Drawn drawn = draw();
        ASSERT_EQ(drawn.pills.size(), 2u) << "frame " << frame;
        for (const engine::Quad2D& pill : drawn.pills) {
            // A pill that fades while the banner passes would fail here even if nothing covers it.
            EXPECT_GT(pill.colour.a, 0.9f) << "pill at y " << pill.y << ", frame " << frame;
            if (drawn.box != nullptr) {
                EXPECT_FALSE(overlap(pill, *drawn.box)) << "the banner covers the pill at y " << pill.y;
            }
        }
        // Asks for more than 40 pixels of the box inside the 540 pixel screen, so a sliver at
        // either edge while it slides does not count as on show.
        const bool boxOnScreen =
            drawn.box != nullptr && drawn.box->x + drawn.box->width > 40.0f && drawn.box->x < 500.0f;
        const float nameAlpha = name->GetComponent<engine::UiRect>()->alpha;
        seen = seen || boxOnScreen;
        // The first passes are left out while the banner arrives; the first one judged is at frame
        // 33, after 36 frames or 0.6 s have run.
        if (boxOnScreen && frame > 30) {
            EXPECT_GT(nameAlpha, 0.5f) << "an empty box at frame " << frame;
        }
    }
    // Without this the loop would pass even if the banner were never drawn.
    EXPECT_TRUE(seen) << "the banner is on show";
}

// A game level's mood and framing, with the test trap under each contestant.
LevelDef WithTestTrap(const LevelDef& row) {
    // Keeps the row's name, so each level loads under its own scene name. Fields not listed here
    // take their defaults, so a new LevelDef field that affects framing has to be copied too.
    return {.name = row.name, .trapTemplate = "TestTrap", .mood = row.mood, .camera = row.camera};
}

// Where an element's rect lies on screen (pixels, origin bottom left), as its canvas places it.
struct ScreenBox {
    glm::vec2 min, max;
};
// The element needs a UiRect and a Canvas on itself or an ancestor, as neither is checked. Call it
// after a Layout for the wanted screen size, since it reads the placement as it stands.
ScreenBox OnScreen(const engine::SceneObject& element) {
    const engine::SceneObject* root = &element;
    while (root->GetComponent<engine::Canvas>() == nullptr) {
        root = root->Parent();
    }
    const glm::mat4 toScreen =
        root->GetComponent<engine::Canvas>()->ElementsToScreen() * element.LocalToWorld();
    const auto* rect = element.GetComponent<engine::UiRect>();
    // Two opposite corners are enough for an element that is not turned on screen.
    const glm::vec4 a = toScreen * glm::vec4(rect->RectMin(), 0.0f, 1.0f);
    const glm::vec4 b = toScreen * glm::vec4(rect->RectMin() + rect->RectSize(), 0.0f, 1.0f);
    // Sorts each axis, as a mirroring transform could swap the corners.
    return {glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b))};
}

// On every level, however far back its camera and however large it draws the plates, an
// opponent's open thought bubble leaves its own name plate readable.
TEST_F(LevelBuilderTest, AnOpponentsThoughtBubbleKeepsClearOfItsNamePlate) {
    for (const LevelDef& row : Levels()) {
        SCOPED_TRACE(row.name);
        const std::vector<Character*> challengers = Load(WithTestTrap(row));
        world.Engine().RunFrames(2, 1.0f / 60.0f);
        // The first opponent, next to the player, so a plate stands on either side.
        Character& opponent = *challengers[1];
        // As the opponent's turn opens it.
        engine::Animator& bubbleAnimator = *opponent.Object().GetComponent<AI>()->_canvasAnimator;
        bubbleAnimator.SetTrigger("Open");
        bubbleAnimator.Object().SetActive(true);
        // Half a second for the opening animation to grow the bubble.
        world.Engine().RunFrames(30, 1.0f / 60.0f);
        engine::Scene& scene = world.Engine().ActiveScene();
        engine::SceneObject& cameraObject = engine::Camera::Main(scene)->Object();
        // Centres the camera on the opponent by x alone, keeping the level's own height and
        // distance. No frame runs between this and the measuring, so the match cannot move the
        // camera back.
        cameraObject.SetPosition(
            {opponent.Object().Position().x, cameraObject.Position().y, cameraObject.Position().z});
        world.Engine().Interface().Layout(scene, {540, 960});

        const engine::SceneObject* balloon = bubbleAnimator.Object().FindChild("Balloon");
        const ScreenBox bubble = OnScreen(*balloon->FindChild("ShapeEdge"));
        const ScreenBox plate = OnScreen(*opponent.GetCharacterInfoUI()->Object().FindChild("PlateEdge"));
        // A closed or barely open bubble would clear the plate without proving anything.
        ASSERT_GT(bubble.max.y - bubble.min.y, 20.0f) << "the bubble is open";
        // Two boxes are apart as soon as one axis separates them.
        const bool apart = bubble.max.y <= plate.min.y || plate.max.y <= bubble.min.y ||
                           bubble.max.x <= plate.min.x || plate.max.x <= bubble.min.x;
        EXPECT_TRUE(apart) << "bubble top " << bubble.max.y << ", plate bottom " << plate.min.y;
    }
}

// Neighbours' plates never run into each other, on any level, even when every contestant has a
// name long enough to widen its plate all the way.
TEST_F(LevelBuilderTest, NeighboursNamePlatesStayApartAtTheirWidest) {
    const std::string longest(40, 'x');
    // The preference names only the player; the opponents get their long names in the loop below.
    world.Preferences().SetString("PlayerName", longest);
    for (const LevelDef& row : Levels()) {
        SCOPED_TRACE(row.name);
        const std::vector<Character*> challengers = Load(WithTestTrap(row));
        world.Engine().RunFrames(2, 1.0f / 60.0f);
        for (Character* character : challengers) {
            character->CharacterName = longest;
            // Hands the character to its plate again so that the plate takes up the new name.
            character->GetCharacterInfoUI()->SetCharacter(*character);
        }
        world.Engine().RunFrames(2, 1.0f / 60.0f);
        engine::Scene& scene = world.Engine().ActiveScene();
        world.Engine().Interface().Layout(scene, {540, 960});
        std::vector<ScreenBox> plates;
        for (Character* character : challengers) {
            plates.push_back(OnScreen(*character->GetCharacterInfoUI()->Object().FindChild("PlateEdge")));
        }
        ASSERT_EQ(plates.size(), 5u);
        // A plate is 236 x 60 units with a 3-unit rim: the height gives the units' size on screen.
        const float unit = (plates[0].max.y - plates[0].min.y) / 66.0f;
        // At its base size the rim is 236 + 2 x 3 = 242 units wide; the plates must exceed 363
        // units, or the test would not be looking at widened ones.
        EXPECT_GT(plates[0].max.x - plates[0].min.x, 1.5f * 242.0f * unit) << "the plates have grown";
        for (std::size_t i = 1; i < plates.size(); ++i) {
            const ScreenBox& a = plates[i - 1];
            const ScreenBox& b = plates[i];
            // Contestants run left to right, so only a left of b counts sideways, while either may
            // be the higher one.
            const bool apart = a.max.x <= b.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << "plates " << i - 1 << " and " << i << ": " << a.max.x << " against "
                               << b.min.x;
        }
    }
}

TEST_F(LevelBuilderTest, TheCornersShowTheLevelCounterAndWhoIsLeftAndTheWinCardNamesTheLevel) {
    // Set before the load, so the level is built with the counter at 7.
    world.Preferences().SetInt("CurrentLevel", 7);
    const LevelDef level{.name = "TestLevel", .trapTemplate = "TestTrap", .mood = TestMood};
    const std::vector<Character*> challengers = Load(level);
    engine::Scene& scene = world.Engine().ActiveScene();
    // Answers "(none)" for a missing pill or label, so the comparison fails with a readable
    // message instead of a crash.
    auto text = [&scene](const char* element) {
        engine::SceneObject* object = scene.FindOrNull(element);
        engine::SceneObject* label = object != nullptr ? object->FindChild("Text") : nullptr;
        return label != nullptr ? label->GetComponent<engine::TextLabel>()->Text() : std::string("(none)");
    };
    // One frame lets the pills take up their texts before they are read.
    world.Engine().Frame(0.1f);
    EXPECT_EQ(text("LevelPill"), "Level 7");
    EXPECT_EQ(text("StandingPill"), "5 of 5 left");

    GameManager::Instance->EliminateChallenger(*challengers[2]);
    world.Engine().Frame(0.1f);
    EXPECT_EQ(text("StandingPill"), "4 of 5 left");

    // The level has not been won here: the card's subtitle must already be filled in while the
    // match is running.
    engine::SceneObject* subtitle = scene.FindOrNull(WinPageName)->FindChild("Card")->FindChild("Subtitle");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->GetComponent<engine::TextLabel>()->Text(), "Level 7 won");
}

// Retry and Next are each their card's one way on: the card comes up with its button focused, and
// Return takes it as a tap would.
TEST_F(LevelBuilderTest, TheEndCardsButtonTakesReturn) {
    // Both cards are tried in turn, the lost level first.
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won);
        const LevelDef level{.name = "TestLevel", .trapTemplate = "TestTrap", .mood = TestMood};
        Load(level);
        world.Engine().Frame(0.1f);
        if (won) {
            GameManager::Instance->LevelWin();
        } else {
            GameManager::Instance->LevelLose();
        }
        // One second, 20 frames of 0.05 s, for the card to come up and take the focus.
        world.Engine().RunFrames(20, 0.05f);
        const engine::Button* focused = world.Engine().Interface().KeyFocusOrNull();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->Object().Name(), won ? "Next" : RetryButtonName);
        // Read before the key press, so that the change can be measured against it.
        const int counter = world.Preferences().GetInt("CurrentLevel", 0);
        engine::Input& input = world.Engine().GetInput();
        input.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, engine::Key::Return));
        // A frame runs between key down and key up, so the press and the release are handled one
        // after the other.
        world.Engine().Frame(0.05f);
        input.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp, engine::Key::Return));
        world.Engine().Frame(0.05f);
        EXPECT_TRUE(world.Engine().Fader().Running()) << "the card's button was not pressed";
        // Next moves the counter on by one; Retry leaves it as it was.
        EXPECT_EQ(world.Preferences().GetInt("CurrentLevel", 0), counter + (won ? 1 : 0));
        // Two seconds for the fade and whatever scene it leads to, while the row is still in scope
        // for a rebuild of this level.
        world.Engine().RunFrames(40, 0.05f);
    }
}

// The lose card names the answer the player missed and sums the level up; the corner counts a
// fallen player out, as it counts a fallen rival.
TEST_F(LevelBuilderTest, TheLoseCardNamesTheMissedAnswerAndTheCornerCountsTheFall) {
    const LevelDef level{.name = "TestLevel", .trapTemplate = "TestTrap", .mood = TestMood};
    const std::vector<Character*> challengers = Load(level);
    engine::Scene& scene = world.Engine().ActiveScene();
    world.Engine().Frame(0.1f);
    // The fallen rival: this is the 1 in "Outlasted 1 of 4 rivals" below.
    GameManager::Instance->EliminateChallenger(*challengers[3]);
    auto question = std::make_shared<MathQuestion>();
    question->QuestionStr = "7 \u00d7 87 = ?";
    question->Answer1Str = "603";
    question->Answer2Str = "613";
    question->Answer3Str = "609";
    // Counts from 1: number 2 picks Answer2Str, so the card must say 613.
    question->RightAnswerNo = 2;
    QuestionViewer* viewer = scene.FindComponent<QuestionViewer>();
    ASSERT_NE(viewer, nullptr);
    // The viewer is told whose turn it is and then given the question by hand, so the test knows
    // which answer is missed and does not depend on the one the match drew.
    viewer->ChallengerChanged(*challengers[0]);
    viewer->QuestionChanged(question);
    world.Engine().RunFrames(10, 0.1f);
    challengers[0]->PlayFallingAnim(true);
    // With the 1 and 10 frames before, 25 frames of 0.1 s have run when the level is lost: about
    // 2.5 s, which the card shows as 0:03.
    world.Engine().RunFrames(14, 0.1f);
    GameManager::Instance->LevelLose();
    world.Engine().Frame(0.1f);
    auto text = [&scene](const char* page, const char* element) {
        return scene.FindOrNull(page)
            ->FindChild("Card")
            ->FindChild(element)
            ->GetComponent<engine::TextLabel>()
            ->Text();
    };
    EXPECT_EQ(world.Audio().PlayCount("Sounds/LevelLose"), 1) << "the card's own sound";
    EXPECT_EQ(world.Audio().PlayCount("Sounds/LevelWin"), 0);
    EXPECT_EQ(text(LosePageName, "Subtitle"), "The answer was 613");
    EXPECT_EQ(text(LosePageName, "Summary"), "Outlasted 1 of 4 rivals\n0 right answers \u00b7 0:03");
    engine::SceneObject* standing = scene.FindOrNull("StandingPill")->FindChild("Text");
    // The rival and the player have both fallen: 5 - 2 = 3.
    EXPECT_EQ(standing->GetComponent<engine::TextLabel>()->Text(), "3 of 5 left");
}

TEST(MatchSummaryText, CountsRivalsAnswersAndMinutes) {
    // The word "all" appears when the rivals outlasted equal the total. 72.4 s is one minute and
    // 12 s, the fraction dropped from view.
    EXPECT_EQ(MatchSummary::SummaryText(4, 4, 5, 72.4),
              "Outlasted all 4 rivals\n5 right answers \u00b7 1:12");
    // A single answer takes no plural s, and seconds are padded to two digits.
    EXPECT_EQ(MatchSummary::SummaryText(1, 4, 1, 9.4), "Outlasted 1 of 4 rivals\n1 right answer \u00b7 0:09");
    // The rival's plural follows the total, not the number outlasted, and zero answers take the
    // plural.
    EXPECT_EQ(MatchSummary::SummaryText(0, 1, 0, 600.0),
              "Outlasted 0 of 1 rival\n0 right answers \u00b7 10:00");
}

// A wide window sets the question panel at the right, as large as the screen's height allows, and
// shows the challenger in the part left free; upright windows keep the phone's layout.
TEST_F(LevelBuilderTest, AWideWindowSetsThePanelBesideTheArena) {
    const LevelDef level{.name = "TestLevel", .trapTemplate = "TestTrap", .mood = TestMood};
    const std::vector<Character*> challengers = Load(level);
    engine::Engine& engine = world.Engine();
    // The window's size is set and the resize event pushed as a pair, here and when turning
    // upright again, so that code reading either one sees the same size.
    engine.Events().SetWindow(960, 540, 1.0f);
    engine.GetInput().Push(engine::InputEvent::Resize(960, 540));
    engine.RunFrames(90, 1.0f / 60.0f); // the player's question is on show
    engine::Scene& scene = engine.ActiveScene();
    const auto* viewer = scene.FindComponent<QuestionViewer>();
    ASSERT_NE(viewer, nullptr);
    // The panel is measured on the player's own turn, 1.5 s in.
    ASSERT_TRUE(viewer->IsPlayerTurn());
    engine.Interface().Layout(scene, {960, 540});
    const ScreenBox slot = OnScreen(*viewer->_rectangle1Image);
    EXPECT_GE(slot.max.y - slot.min.y, 70.0f) << "the answer buttons are thumb-sized (47 px as a column)";
    // 0.45 x 960 = 432: the arena gets the left 432 pixels and the panel the rest. One pixel is
    // allowed for rounding.
    EXPECT_GE(slot.min.x, 0.45f * 960.0f - 1.0f) << "the panel stands at the right";
    const ScreenBox question = OnScreen(*viewer->_questionText->Object().Parent());
    EXPECT_GE(question.max.y - question.min.y, 120.0f);
    const ScreenBox banner = OnScreen(*scene.FindComponent<TurnUI>()->_backgroundAnimator->Object().Parent());
    EXPECT_LE(banner.max.x, 0.45f * 960.0f + 1.0f) << "the banner stays over the arena's part";
    const engine::Camera* camera = engine::Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    // Projects the player's position with the wide screen's size, so it includes whatever shift
    // the camera applies to move the picture left.
    const glm::vec3 seen = camera->WorldToScreenPoint(challengers[0]->Object().Position(), {960.0f, 540.0f});
    EXPECT_LT(seen.x, 0.45f * 960.0f) << "the challenger is drawn left of the panel, not behind it";
    EXPECT_GT(seen.x, 0.0f);

    // Upright again: the phone's layout and a centred picture.
    engine.Events().SetWindow(540, 960, 1.0f);
    engine.GetInput().Push(engine::InputEvent::Resize(540, 960));
    engine.RunFrames(2, 1.0f / 60.0f);
    engine.Interface().Layout(scene, {540, 960});
    EXPECT_NEAR(OnScreen(*viewer->_rectangle1Image).max.x - OnScreen(*viewer->_rectangle1Image).min.x, 468.0f,
                1.0f);
    // The shift made for the wide window must be taken back exactly, or the upright picture would
    // stay off centre.
    EXPECT_EQ(camera->lensShift, glm::vec2(0.0f));
}

} // namespace
