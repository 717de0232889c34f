/*
 * Builds the question panel, turn banner, name label and contestants from their registered
 * templates and checks how they look and react in a running scene. The fixture sets up a world
 * with a loaded stage; a test makes the objects it needs, calls their methods or sets animator
 * triggers directly, steps frames, then reads back widget state, positions and sizes. GoogleTest
 * constructs the fixture anew for each test, so nothing carries over between them. Within a test
 * the order of calls and the time stepped between them matter, because many checks sample an
 * animation or a turn at a certain moment.
 */
#include "scenes/TurnTemplates.h"

#include "DrawnShapes.h"
#include "MatchWorld.h"
#include "contestants/AI.h"
#include "contestants/Character.h"
#include "contestants/FakeNameTable.h"
#include "contestants/FlagManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/SdlTextRasteriser.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "match/GameManager.h"
#include "scenes/AnswerFrameCue.h"
#include "scenes/TextFit.h"
#include "ui/AnswerKeys.h"
#include "ui/CharacterInfoUI.h"
#include "ui/QuestionViewer.h"
#include "ui/TurnUI.h"

#include <gtest/gtest.h>

namespace {

// Every frame stepped by Run lasts this long, so the durations in the tests are simulated time and
// do not depend on the speed of the machine.
constexpr float Dt = 1.0f / 60.0f;

// A stage scene with a game manager, the five flags and a camera, the templates registered and
// the animators stepped; templates are instantiated into it by the tests. Text is measured with
// the game's real font, so names are fitted as players see them.
class TurnTemplatesTest : public ::testing::Test {
protected:
    TurnTemplatesTest() {
        engine::Engine& e = world.Engine();
        ui = &e.Interface();
        ui->SetText(std::make_unique<engine::SdlTextRasteriser>(e.GetLog()));
        RegisterTurnTemplates(e.GetTemplates());
        // The stage is registered under a name and loaded by that name at the end of the
        // constructor. It has to be the active scene before a test body runs, because Make
        // instantiates into whatever scene is active.
        e.Scenes().Register("Stage", [](engine::Scene& scene) {
            scene.CreateObject("GameManager").AddComponent<GameManager>();
            auto& flags = scene.CreateObject("FlagManager").AddComponent<FlagManager>();
            for (FlagType type : {FlagType::FRANCE, FlagType::GERMAN, FlagType::ITALY, FlagType::UK}) {
                flags._flags.push_back({type, engine::Picture{"Flags/" + std::string(FlagTypeName(type))}});
            }
            engine::SceneObject& camera = scene.CreateObject("Camera");
            camera.SetPosition({0.0f, 3.0f, 8.0f});
            camera.SetEulerAngles({-15.0f, 0.0f, 0.0f});
            camera.AddComponent<engine::Camera>();
        });
        e.LoadSceneNow("Stage");
    }
    engine::Scene& Scene() { return world.Engine().ActiveScene(); }
    // The lookup result is dereferenced at once, so the name must be one that
    // RegisterTurnTemplates has registered. Each call adds another instance to the scene, which
    // lets a test hold two opponents side by side.
    engine::SceneObject& Make(std::string_view name) {
        return Scene().Instantiate(*world.Engine().GetTemplates().FindOrNull(name));
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame. Run(0.1f) steps 6 frames even
    // if the division lands just under 6, where plain truncation would give 5; Run(0.13f) is 7.8
    // frames and steps 8.
    void Run(float seconds) { world.Engine().RunFrames(static_cast<int>(seconds / Dt + 0.5f), Dt); }
    // The slots read 3, 4 and 5 from first to third, so passing 2 makes the marked answer the one
    // that is really correct. Callers get a fresh question each time through the shared question
    // pointer type.
    static QuestionPtr Math(int right) {
        auto q = std::make_shared<MathQuestion>();
        q->QuestionStr = "2 + 2 = ?";
        q->Answer1Str = "3";
        q->Answer2Str = "4";
        q->Answer3Str = "5";
        q->RightAnswerNo = right;
        return q;
    }
    // A contestant's part has a separate child that is drawn, and this reads the turn of that
    // child relative to the part. Both names must exist, since neither lookup is checked for null.
    static glm::vec3 Euler(const engine::SceneObject& root, const char* part, const char* visual) {
        return root.FindChild(part)->FindChild(visual)->LocalEulerAngles();
    }

    test_support::MatchWorld world;
    // Points at the interface owned by the engine inside world, so it is valid only as long as
    // world is.
    engine::UiSystem* ui = nullptr;
};

// Within a degree, on the circle.
::testing::AssertionResult NearAngle(float actual, float expected) {
    // Shifting by half a turn before the remainder and back afterwards makes angles a whole turn
    // apart compare as equal. For 210 against -150 the difference is 360, plus 180 is 540, modulo
    // 360 is 180, minus 180 is 0. Opposite directions give -180, hence the absolute value in the
    // test below.
    const float d = std::fmod(std::abs(actual - expected) + 180.0f, 360.0f) - 180.0f;
    if (std::abs(d) <= 1.0f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

TEST_F(TurnTemplatesTest, PanelSetsEveryWidgetAndEachBigButtonAnswersItsOwnSlot) {
    engine::SceneObject& panel = Make(QuestionPanelTemplate);
    auto* viewer = panel.GetComponent<QuestionViewer>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(panel.GetComponent<AnswerKeys>(), nullptr);
    ASSERT_NE(panel.GetComponent<engine::Animator>(), nullptr);
    for (bool set :
         {bool(viewer->_question1Image), bool(viewer->_question2Image), bool(viewer->_plusImage),
          bool(viewer->_answer1Image), bool(viewer->_answer2Image), bool(viewer->_answer3Image),
          bool(viewer->_answer1BorderImage), bool(viewer->_answer2BorderImage),
          bool(viewer->_answer3BorderImage), bool(viewer->_questionText), bool(viewer->_answer1Text),
          bool(viewer->_answer2Text), bool(viewer->_answer3Text), bool(viewer->_rectangle1Image),
          bool(viewer->_rectangle2Image), bool(viewer->_rectangle3Image)}) {
        EXPECT_TRUE(set);
    }
    Character& player = *Make(PlayerContestantTemplate).GetComponent<Character>();
    const engine::WeakRef<engine::SceneObject> rectangles[] = {
        viewer->_rectangle1Image, viewer->_rectangle2Image, viewer->_rectangle3Image};
    const engine::WeakRef<engine::PictureWidget> frames[] = {
        viewer->_answer1BorderImage, viewer->_answer2BorderImage, viewer->_answer3BorderImage};
    // Each pass announces the challenger and a new question again, so the tap made in the pass
    // before does not count towards this one. The button's callback is invoked directly, without
    // going through a pointer hit.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        viewer->ChallengerChanged(player);
        viewer->QuestionChanged(Math(2));
        Run(0.1f);
        auto* button = rectangles[n - 1]->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_GE(rectangles[n - 1]->GetComponent<engine::UiRect>()->RectSize().y, 80.0f);
        button->onClick();
        // The comparison works in both directions: with n at 2, frame 2 must have the chosen tint
        // and frames 1 and 3 must not. A button wired to a neighbour's slot would fail twice, once
        // for each frame.
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(frames[k - 1]->Tint() == QuestionViewer::ChosenColour, k == n) << "slot " << k;
        }
    }
}

// A third of the questions are pictures: their answers stand side by side as tall tiles, each
// picture as large as its tile allows, and a text question brings the three rows back.
TEST_F(TurnTemplatesTest, PictureAnswersAreDrawnAsLargeAsTheirTilesAllow) {
    engine::SceneObject& panel = Make(QuestionPanelTemplate);
    auto& viewer = *panel.GetComponent<QuestionViewer>();
    Character& player = *Make(PlayerContestantTemplate).GetComponent<Character>();
    auto picture = std::make_shared<ImageQuestion>();
    picture->Category = QuestionCategories::Image;
    picture->RightAnswerNo = 1;
    const engine::WeakRef<engine::SceneObject> slots[] = {viewer._rectangle1Image, viewer._rectangle2Image,
                                                          viewer._rectangle3Image};
    const engine::WeakRef<engine::PictureWidget> pictures[] = {viewer._answer1Image, viewer._answer2Image,
                                                               viewer._answer3Image};
    // Packs a rectangle as its minimum corner in x and y and its width and height in z and w. Size
    // and offset are multiplied by the object's overall scale, so a picture and the slot around it
    // can be compared directly even if their parents differ.
    auto screenRect = [](const engine::SceneObject& object) {
        const auto* rect = object.GetComponent<engine::UiRect>();
        const glm::vec3 scale = object.LossyScale();
        const glm::vec2 min = glm::vec2(object.Position()) + rect->RectMin() * glm::vec2(scale);
        return glm::vec4(min, rect->RectSize() * glm::vec2(scale));
    };
    // Going from pictures to text and back to pictures covers the layout change in both
    // directions. A tile size or position left over from the previous kind of question would show
    // up in the second or third pass.
    for (const bool pictures_ : {true, false, true}) {
        SCOPED_TRACE(pictures_);
        viewer.ChallengerChanged(player);
        viewer.QuestionChanged(pictures_ ? QuestionPtr(picture) : Math(2));
        Run(0.6f);
        for (int n = 0; n < 3; ++n) {
            const glm::vec4 slot = screenRect(*slots[n]);
            if (pictures_) {
                const glm::vec4 shown = screenRect(pictures[n]->Object());
                EXPECT_GE(shown.z, 120.0f) << "answer " << n + 1 << " is drawn small";
                EXPECT_GE(shown.w, 120.0f);
                // Inside its own tile, and the tiles side by side without overlapping.
                EXPECT_GE(shown.x, slot.x);
                EXPECT_LE(shown.x + shown.z, slot.x + slot.z);
                if (n > 0) {
                    const glm::vec4 before = screenRect(*slots[n - 1]);
                    EXPECT_GT(slot.x, before.x + before.z) << "tiles overlap";
                    EXPECT_NEAR(slot.y, before.y, 0.5f);
                }
            } else {
                // Text answers return to full-width rows. Since y grows upwards here, the check
                // below asks that the top of each row, its minimum y plus its height, lies beneath
                // the bottom of the row before it.
                EXPECT_NEAR(slot.z, 468.0f, 0.5f) << "a text answer's row spans the panel";
                if (n > 0) {
                    EXPECT_LT(slot.y + slot.w, screenRect(*slots[n - 1]).y) << "rows one under another";
                }
            }
        }
    }
}

// A trigger that no transition consumes could stay set and fire later, closing or reopening the
// panel at the wrong moment. The test therefore checks after each repeated request both that the
// state is unchanged and that the trigger has been cleared.
TEST_F(TurnTemplatesTest, PanelStaysOpenOnARepeatedOpenAndClosedOnARepeatedClose) {
    engine::SceneObject& panel = Make(QuestionPanelTemplate);
    auto& animator = *panel.GetComponent<engine::Animator>();
    engine::SceneObject& sheet = *panel.FindChild("Sheet");
    Run(0.2f);
    // The viewer closes the panel at creation: a Close while closed is swallowed.
    EXPECT_EQ(animator.CurrentState(), "Closed");
    EXPECT_FALSE(animator.IsTriggerSet("Close"));
    const glm::vec3 closed = sheet.LocalPosition();

    animator.SetTrigger("Open");
    Run(0.6f);
    ASSERT_EQ(animator.CurrentState(), "Open");
    const glm::vec3 open = sheet.LocalPosition();
    EXPECT_GT(open.y, closed.y + 300.0f);
    // Three more opens follow, each with 0.1 seconds, so an undisturbed state gains about 0.3
    // seconds. The later check asks for more than 0.25, which leaves some slack; a state restarted
    // by the last trigger would read only about 0.1.
    const float before = animator.StateTime();
    for (int i = 0; i < 3; ++i) {
        animator.SetTrigger("Open");
        Run(0.1f);
        EXPECT_EQ(animator.CurrentState(), "Open");
        EXPECT_FALSE(animator.IsTriggerSet("Open"));
        EXPECT_EQ(sheet.LocalPosition(), open);
    }
    // Not restarted: the state has run on the whole time.
    EXPECT_GT(animator.StateTime(), before + 0.25f);

    animator.SetTrigger("Close");
    // Half a second is enough for the sheet to reach its resting place again. The position is
    // compared exactly with the one recorded before opening, so repeated cycles must not let the
    // sheet drift.
    Run(0.5f);
    EXPECT_EQ(animator.CurrentState(), "Closed");
    EXPECT_EQ(sheet.LocalPosition(), closed);
}

TEST_F(TurnTemplatesTest, JudgedSlotShowsATickOrACrossBesidesItsColour) {
    engine::SceneObject& panel = Make(QuestionPanelTemplate);
    auto& viewer = *panel.GetComponent<QuestionViewer>();
    Character& player = *Make(PlayerContestantTemplate).GetComponent<Character>();
    struct Case {
        int tapped;
        AnswerMark mark;
        const char* glyph;
    };
    // The question's right answer is slot 2, so tapping 2 must end in a tick and tapping 3 in a
    // cross. The same panel serves both cases, which also shows that the mark from the first is
    // gone when the second begins.
    for (const Case& c : {Case{2, AnswerMark::Right, "\u2713"}, Case{3, AnswerMark::Wrong, "\u2717"}}) {
        SCOPED_TRACE(c.tapped);
        viewer.ChallengerChanged(player);
        viewer.QuestionChanged(Math(2));
        Run(0.1f);
        viewer.OnAnwerClicked(c.tapped);
        Run(0.1f);
        std::vector<AnswerFrameCue*> cues = panel.GetComponentsInChildren<AnswerFrameCue>();
        ASSERT_EQ(cues.size(), 3u);
        // Taps are numbered from 1 and the vector from 0. Indexing this way relies on the cues
        // being found in slot order, so reordering the answer rows in the template would make the
        // test look at the wrong frame.
        AnswerFrameCue& tapped = *cues[static_cast<std::size_t>(c.tapped - 1)];
        EXPECT_EQ(tapped.Mark(), AnswerMark::Chosen);
        EXPECT_EQ(tapped._frameShape->colour, QuestionViewer::ChosenColour) << "drawn as the viewer tints it";
        EXPECT_FALSE(tapped._badge->ActiveSelf());
        // Chosen already reads without colour: the frame is thicker.
        const AnswerFrameCue& untouched = *cues[static_cast<std::size_t>(c.tapped % 3)];
        EXPECT_LT(tapped._card->sizeDelta.x, untouched._card->sizeDelta.x);
        // The verdict arrives some time after the tap. At 0.1 seconds the slot is still only
        // chosen, and by 1.1 seconds it has to be judged, so shifting the viewer's delay outside
        // that span breaks this test.
        Run(1.0f);
        EXPECT_EQ(tapped.Mark(), c.mark);
        EXPECT_EQ(tapped._frameShape->colour,
                  c.mark == AnswerMark::Right ? QuestionViewer::RightColour : QuestionViewer::WrongColour);
        EXPECT_TRUE(tapped._badge->ActiveSelf());
        EXPECT_EQ(tapped._badgeGlyph->Text(), c.glyph);
        for (AnswerFrameCue* other : cues) {
            if (other != &tapped) {
                EXPECT_FALSE(other->_badge->ActiveSelf());
            }
        }
        Run(1.5f);
    }
}

// Follows one missed turn of an opponent through the hint: hidden before the turn, the watch while
// it thinks, its answer together with the right one, the same while it falls, and hidden again
// once another contestant is up.
TEST_F(TurnTemplatesTest, OpponentHintShowsTheThinkingTheAnswerAndAfterAMissTheRightOne) {
    engine::SceneObject& panel = Make(QuestionPanelTemplate);
    auto& viewer = *panel.GetComponent<QuestionViewer>();
    Character& opponent = *Make(OpponentContestantTemplate).GetComponent<Character>();
    AI& ai = *opponent.Object().GetComponent<AI>();
    ai.SetIntelegent(10); // wrong: it falls after its answer
    engine::SceneObject* hint = Scene().FindOrNull("OpponentHint");
    ASSERT_NE(hint, nullptr);
    Run(0.1f);
    EXPECT_FALSE(hint->ActiveSelf()) << "no turn yet";

    // The panel and the opponent are both told of the turn by hand, challenger first and question
    // second. Both must receive the same question, because the hint shows the opponent's answer
    // beside the right one.
    viewer.ChallengerChanged(opponent);
    ai.ChallengerChanged(opponent);
    // The shared question is held as const, so it is copied to make one whose level can be set.
    // The level is assigned before either listener sees the question.
    auto question = std::make_shared<MathQuestion>(*std::static_pointer_cast<const MathQuestion>(Math(2)));
    question->Level = QuestionLevel::Ultra;
    viewer.QuestionChanged(question);
    ai.QuestionChanged(question);
    Run(0.1f);
    engine::SceneObject* watch = hint->FindChild("Watch");
    engine::SceneObject* answer = hint->FindChild("Answer");
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(answer, nullptr);
    auto text = [answer](const char* child) {
        return answer->FindChild(child)->GetComponent<engine::TextLabel>()->Text();
    };
    EXPECT_TRUE(hint->ActiveSelf() && watch->ActiveSelf() && !answer->ActiveSelf()) << "thinking";
    Run(3.5f);
    ASSERT_TRUE(ai.IsReacting());
    EXPECT_TRUE(hint->ActiveSelf() && !watch->ActiveSelf() && answer->ActiveSelf()) << "answer on show";
    EXPECT_EQ(text("Caption"), opponent.CharacterName + " answered");
    EXPECT_EQ(world.Audio().PlayCount("Sounds/BubbleAnswer"), 1) << "a soft cue as the answer shows";
    const std::string shown = text("AnswerText");
    // Slot 2 holds the right answer, 4, so a miss can only be 3 or 5. Either is accepted, as the
    // test does not depend on which wrong slot the opponent picks.
    EXPECT_TRUE(shown == "3" || shown == "5") << shown;
    EXPECT_TRUE(answer->FindChild("Right")->ActiveSelf());
    EXPECT_EQ(answer->FindChild("Right")->FindChild("Text")->GetComponent<engine::TextLabel>()->Text(),
              "It was 4");
    Run(3.0f);
    ASSERT_TRUE(opponent._animator->GetBool("Fall"));
    EXPECT_TRUE(hint->ActiveSelf() && !watch->ActiveSelf()) << "falling: no bubble to watch, the miss stays";
    EXPECT_TRUE(answer->FindChild("Right")->ActiveSelf()) << "the right answer stays until the panel closes";
    viewer.ChallengerChanged(*Make(PlayerContestantTemplate).GetComponent<Character>());
    Run(0.1f);
    EXPECT_FALSE(hint->ActiveSelf()) << "the next turn";
    // The answer stayed on show for several seconds after the first count, so a cue tied to
    // visibility on each frame would have played many times by now.
    EXPECT_EQ(world.Audio().PlayCount("Sounds/BubbleAnswer"), 1) << "once per answer";
}

// A right answer by an opponent shows as it was given, with nothing more.
TEST_F(TurnTemplatesTest, OpponentHintShowsARightAnswerAlone) {
    engine::SceneObject& panel = Make(QuestionPanelTemplate);
    auto& viewer = *panel.GetComponent<QuestionViewer>();
    Character& opponent = *Make(OpponentContestantTemplate).GetComponent<Character>();
    AI& ai = *opponent.Object().GetComponent<AI>();
    // The high value here and the low one in the test before are what the two tests rely on to get
    // a right answer and a miss. The right-answer line must stay hidden in this case, since it
    // would only repeat what the bubble says.
    ai.SetIntelegent(90);
    viewer.ChallengerChanged(opponent);
    ai.ChallengerChanged(opponent);
    auto question = std::make_shared<MathQuestion>(*std::static_pointer_cast<const MathQuestion>(Math(2)));
    question->Level = QuestionLevel::Trol;
    viewer.QuestionChanged(question);
    ai.QuestionChanged(question);
    Run(3.5f);
    ASSERT_TRUE(ai.IsReacting());
    engine::SceneObject* answer = Scene().FindOrNull("OpponentHint")->FindChild("Answer");
    EXPECT_EQ(answer->FindChild("AnswerText")->GetComponent<engine::TextLabel>()->Text(), "4");
    EXPECT_FALSE(answer->FindChild("Right")->ActiveSelf());
}

TEST_F(TurnTemplatesTest, BannerPlaysAllThreePartsOnceOnStart) {
    auto& banner = *Make(TurnBannerTemplate).GetComponent<TurnUI>();
    ASSERT_TRUE(banner._text);
    engine::Animator* parts[] = {banner._text1Animator.Get(), banner._text2Animator.Get(),
                                 banner._backgroundAnimator.Get()};
    for (engine::Animator* part : parts) {
        ASSERT_NE(part, nullptr);
    }
    engine::SceneObject& box = banner._backgroundAnimator->Object();
    const auto* nameRect = banner._text->Object().GetComponent<engine::UiRect>();
    ASSERT_NE(nameRect, nullptr);
    // A few frames pass before the waiting position is recorded, so that the idle pose has been
    // applied. The final check compares against it exactly, which means a second turn would start
    // from the same spot.
    Run(0.1f);
    const glm::vec3 waiting = box.LocalPosition();
    banner.StartAnimation();
    Run(0.8f);
    for (engine::Animator* part : parts) {
        EXPECT_EQ(part->CurrentState(), "Play");
    }
    // Held on screen, the name shown inside it.
    EXPECT_NEAR(box.LocalPosition().x, 222.0f, 1.0f);
    EXPECT_FLOAT_EQ(nameRect->alpha, 1.0f);
    // The texts ride in the box and leave with it: the box never slides off empty.
    EXPECT_EQ(banner._text->Object().Parent(), &box);
    Run(0.95f);
    EXPECT_GT(std::abs(box.LocalPosition().x - 222.0f), 1.0f) << "leaving";
    EXPECT_FLOAT_EQ(nameRect->alpha, 1.0f);
    Run(1.0f);
    for (engine::Animator* part : parts) {
        EXPECT_EQ(part->CurrentState(), "Idle");
    }
    EXPECT_EQ(box.LocalPosition(), waiting);
}

// Every name the game can give, on the banner ("...'s") and on the label: the table's entries,
// a player's 16 characters of the widest letter. The text stays within its room at a size that
// reads on a phone; the label's plate grows for the longest.
TEST_F(TurnTemplatesTest, EveryNameFitsTheBannerAndTheLabelAtAReadableSize) {
    auto& banner = *Make(TurnBannerTemplate).GetComponent<TurnUI>();
    engine::SceneObject& labelRoot = Make(CharacterInfoCanvasTemplate);
    auto& label = *labelRoot.GetComponent<CharacterInfoUI>();
    Character& someone = *Make(OpponentContestantTemplate).GetComponent<Character>();
    auto* bannerFit = banner._text->Object().GetComponent<TextFit>();
    auto* labelFit = labelRoot.GetComponent<TextFit>();
    ASSERT_NE(bannerFit, nullptr);
    ASSERT_NE(labelFit, nullptr);
    const auto* canvas = labelRoot.GetComponent<engine::Canvas>();
    // Copied by value before the first fit, because growing the plate writes to the canvas's
    // reference resolution. Each growth is then measured from this original width and not from
    // that of the previous name.
    const glm::vec2 plate = canvas->referenceResolution;

    std::vector<std::string> names(FakeNameTable().begin(), FakeNameTable().end());
    names.push_back(std::string(16, 'W'));
    names.push_back(std::string(16, 'm'));
    float widestBanner = 0.0f;
    float mostGrowth = 0.0f;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        banner._text->SetText(name + "'s");
        bannerFit->Fit();
        const float bannerWidth = banner._text->MeasuredWidth();
        // A measured width of zero would pass every upper limit below, so the test stops here if
        // text cannot be measured.
        ASSERT_GT(bannerWidth, 0.0f) << "no font: nothing would be measured";
        EXPECT_LE(bannerWidth, bannerFit->_width);
        EXPECT_GE(banner._text->FontSize(), 22.0f);
        widestBanner = std::max(widestBanner, bannerWidth);

        someone.CharacterName = name;
        label.SetCharacter(someone);
        labelFit->Fit();
        engine::TextLabel& shown = *label.NameText();
        EXPECT_LE(shown.MeasuredWidth(), labelFit->_width + labelFit->Growth());
        EXPECT_GE(shown.FontSize(), 22.0f);
        // The plate, its rim and the name's own rect grow together.
        EXPECT_FLOAT_EQ(canvas->referenceResolution.x, plate.x + labelFit->Growth());
        EXPECT_FLOAT_EQ(shown.Object().GetComponent<engine::UiRect>()->sizeDelta.x,
                        labelFit->_width + labelFit->Growth());
        mostGrowth = std::max(mostGrowth, labelFit->Growth());
    }
    // These two lower limits show that the fitting was really put to work: at least one name had
    // to widen the plate, and the widest banner text uses over 80 percent of its room instead of
    // being shrunk further than necessary.
    EXPECT_GT(mostGrowth, 0.0f) << "the longest names need a wider plate";
    EXPECT_GT(widestBanner, 0.8f * bannerFit->_width);

    // The longest answer the content allows, in an opponent's thought bubble.
    AI& ai = *someone.Object().GetComponent<AI>();
    auto* answerFit = ai._answerText->Object().GetComponent<TextFit>();
    ASSERT_NE(answerFit, nullptr);
    ai._answerText->SetText("-1234567.891");
    answerFit->Fit();
    EXPECT_LE(ai._answerText->MeasuredWidth(), answerFit->_width + answerFit->Growth());
    EXPECT_GE(ai._answerText->FontSize(), 26.0f);
    EXPECT_GT(answerFit->Growth(), 0.0f);

    // A short name puts the plate back to its own size at the full font.
    someone.CharacterName = "Ann";
    label.SetCharacter(someone);
    labelFit->Fit();
    // The same label has just shown much longer names, so growth of exactly zero proves that a fit
    // starts from the base width and does not keep the widest plate reached so far.
    EXPECT_EQ(labelFit->Growth(), 0.0f);
    EXPECT_EQ(canvas->referenceResolution, plate);
    EXPECT_FLOAT_EQ(label.NameText()->FontSize(), labelFit->_maxFontSize);
}

// A name longer than the game lets anyone type (a save edited by hand) is cut with an ellipsis
// where it would leave its box: on the banner and on the widest plate.
TEST_F(TurnTemplatesTest, ANameTooLongForAnyBoxIsCutToIt) {
    auto& banner = *Make(TurnBannerTemplate).GetComponent<TurnUI>();
    engine::SceneObject& labelRoot = Make(CharacterInfoCanvasTemplate);
    auto& label = *labelRoot.GetComponent<CharacterInfoUI>();
    Character& someone = *Make(OpponentContestantTemplate).GetComponent<Character>();
    auto* bannerFit = banner._text->Object().GetComponent<TextFit>();
    auto* labelFit = labelRoot.GetComponent<TextFit>();
    const std::string endless(150, 'W');

    banner._text->SetText(endless + "'s");
    bannerFit->Fit();
    ASSERT_GT(banner._text->MeasuredWidth(), 0.0f) << "no font: nothing would be measured";
    EXPECT_LE(banner._text->MeasuredWidth(), bannerFit->_width);
    EXPECT_GT(banner._text->MeasuredWidth(), 0.8f * bannerFit->_width) << "cut no shorter than needed";
    // The ellipsis takes three bytes in UTF-8 and the W one, so a text cut in the right way has
    // its last match four bytes from the end. This also shows that the trailing 's was dropped and
    // nothing follows the ellipsis.
    EXPECT_EQ(banner._text->Text().rfind("W\u2026"), banner._text->Text().size() - 4);

    someone.CharacterName = endless;
    label.SetCharacter(someone);
    labelFit->Fit();
    EXPECT_LE(label.NameText()->MeasuredWidth(), labelFit->_width + labelFit->Growth());
    EXPECT_EQ(labelFit->Growth(), labelFit->_maxGrowth);

    // Fitted once: the next frames leave the cut text alone.
    const std::string cut = label.NameText()->Text();
    Run(0.1f);
    EXPECT_EQ(label.NameText()->Text(), cut);
}

TEST_F(TurnTemplatesTest, LabelShowsNameAndFlagAndStrikesThroughOnStart) {
    auto& label = *Make(CharacterInfoCanvasTemplate).GetComponent<CharacterInfoUI>();
    ASSERT_TRUE(label._flag);
    ASSERT_EQ(label._crossAnimators.size(), 2u);
    ASSERT_NE(label.NameText(), nullptr);
    EXPECT_EQ(label.NameText()->Object().Name(), "Name");
    Character& opponent = *Make(OpponentContestantTemplate).GetComponent<Character>();
    opponent.CharacterFlag = "ITALY";
    label.SetCharacter(opponent);
    EXPECT_EQ(label.NameText()->Text(), opponent.CharacterName);
    // The path is the one the fixture gave the flag manager for Italy, so this covers the whole
    // way from the contestant's flag name to the picture on the label.
    EXPECT_EQ(label._flag->GetPicture().path, "Flags/ITALY");
    // The strike is drawn by scaling the two crosses in x, from 0 while hidden to 1 when complete.
    // Frames are run before the first check so that the hidden pose comes from the animators.
    Run(0.2f);
    for (const auto& cross : label._crossAnimators) {
        EXPECT_FLOAT_EQ(cross->Object().LocalScale().x, 0.0f);
    }
    label.EnableCrossImage();
    Run(0.5f);
    for (const auto& cross : label._crossAnimators) {
        EXPECT_FLOAT_EQ(cross->Object().LocalScale().x, 1.0f);
    }
}

TEST_F(TurnTemplatesTest, ContestantsAreDrawnStandAndCarryWhatTheGameUses) {
    engine::SceneObject& player = Make(PlayerContestantTemplate);
    engine::SceneObject& first = Make(OpponentContestantTemplate);
    engine::SceneObject& second = Make(OpponentContestantTemplate);
    EXPECT_EQ(player.GetComponent<AI>(), nullptr);
    for (engine::SceneObject* root : {&player, &first, &second}) {
        SCOPED_TRACE(root->Name());
        auto* character = root->GetComponent<Character>();
        ASSERT_NE(character, nullptr);
        EXPECT_TRUE(character->_animator);
        EXPECT_TRUE(character->GetMainBody());
        ASSERT_NE(character->_characterInfoCanvas, nullptr);
        EXPECT_EQ(character->_characterInfoCanvas->name, CharacterInfoCanvasTemplate);
        const auto bodies = root->GetComponentsInChildren<engine::RigidBody>();
        // Body, head, two arms and two legs each have a rigid body; the two eyes are only drawn,
        // which explains the eight meshes further down. All bodies are kinematic here, so forces
        // do not move a standing contestant.
        EXPECT_EQ(bodies.size(), 6u);
        for (engine::RigidBody* body : bodies) {
            EXPECT_TRUE(body->IsKinematic());
        }
        // Body, head, two eyes, two arms, two legs: each drawn with a mesh.
        EXPECT_EQ(root->GetComponentsInChildren<engine::MeshFilter>().size(), 8u);
        for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            EXPECT_FALSE(renderer->materials.empty());
        }
    }
    for (engine::SceneObject* root : {&first, &second}) {
        auto& ai = *root->GetComponent<AI>();
        ASSERT_TRUE(ai._canvasAnimator);
        ASSERT_TRUE(ai._answerText);
        ASSERT_TRUE(ai._answerImage);
        EXPECT_EQ(ai._answerText->Text(), "");
        // Hidden at creation, as the opponent does with its bubble.
        EXPECT_FALSE(ai._canvasAnimator->Object().ActiveInHierarchy());
        EXPECT_EQ(ai._canvasAnimator->Object().GetComponent<engine::Canvas>()->renderMode,
                  engine::CanvasMode::WorldSpace);
    }
    auto bodyColour = [](engine::SceneObject& root) {
        return root.FindChild("Body")
            ->FindChild("BodyVisual")
            ->GetComponent<engine::MeshRenderer>()
            ->GetMaterial()
            ->colour;
    };
    // Two opponents made from one template must still be told apart by colour, so the colour
    // cannot be a fixed value in the template that every instance shares.
    EXPECT_NE(bodyColour(first), bodyColour(second));
    EXPECT_NE(bodyColour(first), bodyColour(player));
}

TEST_F(TurnTemplatesTest, PosesTurnTheDrawnLimbsAndRestAgainWhenCleared) {
    engine::SceneObject& root = Make(PlayerContestantTemplate);
    Character& character = *root.GetComponent<Character>();
    Run(0.1f);

    character.PlayHappyAnim(true);
    Run(0.5f);
    EXPECT_TRUE(NearAngle(Euler(root, "ArmLeft", "ArmLeftVisual").z, -150.0f));
    EXPECT_TRUE(NearAngle(Euler(root, "ArmRight", "ArmRightVisual").z, 150.0f));
    // The arm swings about its shoulder: the shoulder point stays where it was.
    engine::SceneObject& arm = *root.FindChild("ArmLeft")->FindChild("ArmLeftVisual");
    // Takes the point 0.175 above the arm's middle through the drawn arm's turn and offset. At
    // -150 degrees the turn alone moves it 0.0875 sideways, so the offset has to bring it back by
    // as much. An arm turned about its middle would fail here.
    const glm::vec3 shoulder = arm.LocalRotation() * glm::vec3(0.0f, 0.175f, 0.0f) + arm.LocalPosition();
    EXPECT_NEAR(shoulder.x, 0.0f, 1e-3f);

    // The sad pose is requested without clearing the happy one first. The left arm must come down
    // from -150 to 6 degrees, so the newer pose has to win over the one still in effect.
    character.PlaySadAnim(true);
    Run(0.7f);
    EXPECT_TRUE(NearAngle(Euler(root, "Head", "HeadVisual").x, 32.0f));
    EXPECT_TRUE(NearAngle(Euler(root, "ArmLeft", "ArmLeftVisual").z, 6.0f));

    character.ResetAnimations();
    Run(0.1f);
    for (const char* part : {"Head", "ArmLeft", "ArmRight", "Body"}) {
        const glm::vec3 e = Euler(root, part, (std::string(part) + "Visual").c_str());
        EXPECT_TRUE(NearAngle(e.x, 0.0f) && NearAngle(e.z, 0.0f)) << part;
    }

    character.PlayFallingAnim(true);
    Run(0.1f);
    const glm::vec3 a = Euler(root, "LegLeft", "LegLeftVisual");
    // The leg is sampled twice, 8 frames apart, and must have turned by more than a degree. If the
    // kick's period were changed to match this gap, both samples would read the same angle
    // although the leg moves.
    Run(0.13f);
    const glm::vec3 b = Euler(root, "LegLeft", "LegLeftVisual");
    EXPECT_FALSE(NearAngle(a.x, b.x)) << "the legs kick";
    // The physics parts are left to the physics.
    EXPECT_EQ(root.FindChild("ArmLeft")->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(TurnTemplatesTest, LabelIsDrawnWhereTheCameraSeesThePointOverTheHead) {
    engine::SceneObject& root = Make(PlayerContestantTemplate);
    root.SetPosition({1.0f, 0.0f, -1.0f});
    Character& character = *root.GetComponent<Character>();
    character.CharacterName = "QuizFan";
    Run(0.1f);
    CharacterInfoUI* label = character.GetCharacterInfoUI();
    ASSERT_NE(label, nullptr);
    // The label hangs 0.2 right of, 1.25 + 1 above and 0.5 before the contestant's feet.
    const glm::vec3 over{1.2f, 2.25f, -0.5f};
    EXPECT_NEAR(glm::distance(label->Object().Position(), over), 0.0f, 1e-4f);

    engine::DrawList2D list;
    ui->Draw(Scene(), list);
    const engine::Camera& camera = *engine::Camera::Main(Scene());
    // The screen point is asked for in a 540 by 960 window, and its z, the depth in front of the
    // camera, is used again below to work out the expected size.
    const glm::vec3 expected = camera.WorldToScreenPoint(over, {540.0f, 960.0f});
    // The plate is the label's first quad, the size of the whole label.
    const engine::Quad2D* plate = nullptr;
    const std::vector<engine::Quad2D> shapes = test_support::DrawnShapes(list);
    // The plate is recognised by its proportions, 236 to 60 or about 3.93, because its size in
    // pixels depends on the distance. The pointer refers into shapes, so that vector has to
    // outlive its use.
    for (const engine::Quad2D& quad : shapes) {
        if (quad.image != nullptr && quad.width > 0.0f &&
            std::abs(quad.width / quad.height - 236.0f / 60.0f) < 0.01f) {
            plate = &quad;
        }
    }
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(plate->x + plate->width * 0.5f, expected.x, 0.5f);
    EXPECT_NEAR(plate->y + plate->height * 0.5f, expected.y, 0.5f);
    // 236 units at 155 to the metre, at the label's depth.
    const float ppm = 960.0f / (2.0f * std::tan(glm::radians(camera.fieldOfViewDegrees) * 0.5f) * expected.z);
    EXPECT_NEAR(plate->width, 236.0f / 155.0f * ppm, 0.5f);
}

} // namespace
