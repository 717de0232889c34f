/*
 * Checks how QuestionViewer shows a question, takes a single answer and times what follows. One
 * Step() is a frame of 0.125 s, so 8 steps make a second. A test opens the level, answers through
 * OnAnwerClicked or a key, then steps to just before and exactly onto each deadline: the judgement
 * at 1 s, and the next turn or the fall at 2 s. What happened is read from trace events, sound
 * counts, animator flags and the tints of the answer frames.
 */
#include "ScreenLevel.h"
#include "engine/input/Input.h"

namespace {

class QuestionViewerTest : public ScreenLevel {
protected:
    // Opens the level: the player's turn, the camera already level with it, the question drawn.
    void Open() {
        Build();
        Step();
        // A failed ASSERT leaves only Open(), not the test that called it: the test is marked as
        // failed, but its body runs on.
        ASSERT_TRUE(viewer->IsPlayerTurn());
        ASSERT_EQ(Count("question_changed"), 1u);
    }
    // Slots are numbered from 1, like the buttons, while the array starts at 0.
    engine::Colour Tint(int slot) const { return frame[slot - 1]->Tint(); }
    // True only if all three are on, so a false result does not prove that all are off. Tests that
    // need every one off check them singly; the same goes for RectanglesShown().
    bool AnswersOn() const {
        return viewer->_answer1Text->Enabled() && viewer->_answer2Text->Enabled() &&
               viewer->_answer3Text->Enabled();
    }
    bool RectanglesShown() const {
        return rectangles[0]->ActiveSelf() && rectangles[1]->ActiveSelf() && rectangles[2]->ActiveSelf();
    }
};

TEST_F(QuestionViewerTest, RightAnswerTimeLine) {
    Open();
    EXPECT_TRUE(panelAnimator->IsTriggerSet("Open"));
    EXPECT_TRUE(AnswersOn());
    EXPECT_TRUE(RectanglesShown());
    EXPECT_EQ(Tint(1), Resting);

    viewer->OnAnwerClicked(2); // the bank's questions have answer 2 right
    EXPECT_EQ(Sounds("QuestionAnswered"), 1);
    EXPECT_EQ(Tint(2), QuestionViewer::ChosenColour);
    EXPECT_EQ(Tint(1), Resting);
    ASSERT_EQ(Count("player_answer"), 1u);
    EXPECT_EQ(Trace().Events("player_answer")[0]["button"], 2);

    // One step short of the judgement. Together with the check at 1.0 s this pins the delay to a
    // single frame.
    Step(7); // 0.875 s
    EXPECT_EQ(Count("answer_judged"), 0u);
    viewer->OnAnwerClicked(1);
    EXPECT_EQ(Sounds("QuestionAnswered"), 1) << "a second tap is ignored, silently";

    Step(); // 1.0 s
    ASSERT_EQ(Count("answer_judged"), 1u);
    EXPECT_EQ(Trace().Events("answer_judged")[0]["right"], true);
    EXPECT_EQ(Trace().Events("answer_judged")[0]["shown"], 2);
    EXPECT_EQ(Sounds("SuccessfulAnswer"), 1);
    EXPECT_EQ(Tint(2), QuestionViewer::RightColour);
    // Only a right answer puts the question on the completed list; the wrong-answer test finds the
    // list empty.
    EXPECT_EQ(level.manager->Questions().ComplatedQuestions().size(), 1u);
    EXPECT_TRUE(Player()._animator->GetBool("Happy"));
    viewer->OnAnwerClicked(3);
    EXPECT_EQ(Sounds("QuestionAnswered"), 1) << "a tap after the judgement is ignored too";

    Step(7); // 1.875 s
    // rfind with position 0 can match only at the very start, so this asks whether the last event
    // begins with "question:", that is, whether no challenger has been announced since.
    EXPECT_EQ(level.recorder->Events.back().rfind("question:", 0), 0u);
    Step(); // 2.0 s
    EXPECT_EQ(level.recorder->Events.back(), "challenger:Bot1");
    EXPECT_TRUE(panelAnimator->IsTriggerSet("Close"));
    EXPECT_FALSE(Player()._animator->GetBool("Happy")) << "the opponent's turn ends the happy pose";
    EXPECT_EQ(Sounds("FailAnswer"), 0);
}

TEST_F(QuestionViewerTest, OnAnOpponentsTurnTheQuestionShowsAloneAndTapsAreIgnored) {
    Open();
    viewer->OnAnwerClicked(2);
    Step(16); // right, then Bot1's turn and the camera's glide to it
    Step(16);
    ASSERT_FALSE(viewer->IsPlayerTurn());
    ASSERT_EQ(Count("question_changed"), 2u);
    EXPECT_TRUE(viewer->_questionText->Enabled());
    for (const auto* widget : {&viewer->_answer1Text, &viewer->_answer2Text, &viewer->_answer3Text}) {
        EXPECT_FALSE((*widget)->Enabled());
    }
    for (const auto* widget : {&viewer->_answer1Image, &viewer->_answer2Image, &viewer->_answer3Image}) {
        EXPECT_FALSE((*widget)->Enabled());
    }
    EXPECT_FALSE(rectangles[0]->ActiveSelf() || rectangles[1]->ActiveSelf() || rectangles[2]->ActiveSelf());
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(Tint(slot), Resting) << "every new question resets the frames";
    }
    // The count stays at the 1 from the player's own tap. HasAnswered() being false shows both
    // that this tap was not stored and that the earlier answer was cleared with the new question.
    viewer->OnAnwerClicked(1);
    EXPECT_EQ(Sounds("QuestionAnswered"), 1);
    EXPECT_FALSE(viewer->HasAnswered());
}

TEST_F(QuestionViewerTest, WrongAnswerTimeLineNeverRevealsTheRightAnswer) {
    Open();
    viewer->OnAnwerClicked(1);
    Step(8); // 1.0 s
    EXPECT_EQ(Trace().Events("answer_judged").at(0)["right"], false);
    EXPECT_EQ(Sounds("FailAnswer"), 1);
    EXPECT_EQ(Tint(1), QuestionViewer::WrongColour);
    // Slot 2 holds the right answer, so its resting tint is what shows that the player is not
    // told.
    EXPECT_EQ(Tint(2), Resting);
    EXPECT_EQ(Tint(3), Resting);
    EXPECT_TRUE(Player()._animator->GetBool("Sad"));
    EXPECT_TRUE(level.manager->Questions().ComplatedQuestions().empty());

    // Cleared so that the checks before and at 2.0 s can see only a trigger set after the
    // judgement.
    panelAnimator->ResetTrigger("Close");
    Step(7); // 1.875 s
    EXPECT_FALSE(panelAnimator->IsTriggerSet("Close"));
    EXPECT_EQ(Sounds("Scream"), 0);
    Step(); // 2.0 s
    EXPECT_TRUE(panelAnimator->IsTriggerSet("Close"));
    EXPECT_EQ(Sounds("Scream"), 1);
    EXPECT_TRUE(Player()._animator->GetBool("Fall"));
    EXPECT_EQ(level.manager->_challengerList.size(), 3u) << "the player stays in the list";

    // 27 steps since the answer, with the 28th bringing the page: 1.5 s after the fall began.
    Step(11); // 3.375 s
    EXPECT_FALSE(level.losePage->ActiveSelf());
    Step(); // 3.5 s
    EXPECT_TRUE(level.losePage->ActiveSelf());
    EXPECT_TRUE(level.manager->GameFinish);
}

TEST_F(QuestionViewerTest, TextAndPictureQuestionsShowOppositeWidgets) {
    Open();
    auto picture = std::make_shared<ImageQuestion>();
    // Only two pictures are given, yet all six picture widgets must come on: the kind of question
    // decides what shows, not whether each picture is set.
    picture->Question1Image = {"Q/1"};
    picture->AnswerImage3 = {"Q/a3"};
    // Called directly, without the game manager, so no turn or timer plays a part. The second call
    // further down must undo everything that this one switched.
    viewer->QuestionChanged(picture);
    for (const auto* widget : {&viewer->_question1Image, &viewer->_question2Image, &viewer->_plusImage,
                               &viewer->_answer1Image, &viewer->_answer2Image, &viewer->_answer3Image}) {
        EXPECT_TRUE((*widget)->Enabled());
    }
    for (const auto* widget :
         {&viewer->_questionText, &viewer->_answer1Text, &viewer->_answer2Text, &viewer->_answer3Text}) {
        EXPECT_FALSE((*widget)->Enabled());
    }
    EXPECT_EQ(viewer->_question1Image->GetPicture().path, "Q/1");
    EXPECT_EQ(viewer->_answer3Image->GetPicture().path, "Q/a3");

    auto text = std::make_shared<MathQuestion>();
    text->QuestionStr = "2 + 2";
    text->Answer3Str = "4";
    viewer->QuestionChanged(text);
    EXPECT_TRUE(AnswersOn());
    EXPECT_TRUE(viewer->_questionText->Enabled());
    EXPECT_FALSE(viewer->_question1Image->Enabled() || viewer->_plusImage->Enabled() ||
                 viewer->_answer1Image->Enabled());
    EXPECT_EQ(viewer->_questionText->Text(), "2 + 2");
    EXPECT_EQ(viewer->_answer3Text->Text(), "4");
}

TEST_F(QuestionViewerTest, KeysAnswerAsTheButtonsDo) {
    engine::Input& input = world.Engine().GetInput();
    Open();
    input.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, engine::Key::Num3));
    Step();
    ASSERT_EQ(Count("player_answer"), 1u);
    EXPECT_EQ(Trace().Events("player_answer")[0]["button"], 3);
    EXPECT_EQ(Tint(3), QuestionViewer::ChosenColour);
    // Key 3 is let go before key 1 goes down, so the second answer is refused because one was
    // already given, not because two keys are held.
    input.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp, engine::Key::Num3));
    input.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, engine::Key::Num1));
    Step();
    EXPECT_EQ(Count("player_answer"), 1u) << "a second key is ignored like a second tap";
    EXPECT_EQ(Sounds("QuestionAnswered"), 1);
}

TEST_F(QuestionViewerTest, DebugModePreviewsTheScenesQuestionAndJudgesNothing) {
    Build();
    engine::Scene& scene = world.Engine().ActiveScene();
    // Taken before the preview exists. An equal count afterwards shows that a viewer in debug mode
    // does not subscribe to the manager, which is why the level's questions cannot overwrite its
    // text.
    const std::size_t listeners = level.manager->ListenerCount();
    auto question = std::make_shared<MathQuestion>();
    question->Answer1Str = "preview";
    QuestionViewer* preview = nullptr;
    engine::PictureWidget* previewFrame = nullptr;
    {
        // The viewer is added before its mode, question and widgets are assigned, so they are set
        // inside this scope. The preview text is expected as soon as the scope closes, without a
        // frame in between.
        engine::Scene::Assembly assembly(scene);
        engine::SceneObject& panel = scene.CreateObject("Preview");
        preview = &panel.AddComponent<QuestionViewer>();
        preview->_debugMode = true;
        preview->_questionObject = question;
        auto text = [&](const char* name) {
            return &scene.CreateObject(name, &panel).AddComponent<engine::TextLabel>();
        };
        preview->_questionText = text("Q");
        preview->_answer1Text = text("T1");
        preview->_answer2Text = text("T2");
        preview->_answer3Text = text("T3");
        previewFrame = &scene.CreateObject("F1", &panel).AddComponent<engine::PictureWidget>();
        // The other two frames and the picture widgets stay unset, and the preview has to work
        // without them.
        preview->_answer1BorderImage = previewFrame;
    }
    EXPECT_EQ(level.manager->ListenerCount(), listeners);
    EXPECT_EQ(preview->_answer1Text->Text(), "preview");
    EXPECT_TRUE(preview->_answer1Text->Enabled());
    Step(); // the level's opening and first question reach only the real panel
    EXPECT_EQ(preview->_answer1Text->Text(), "preview");
    // A tap in the preview still plays the sound and tints the frame; only the judgement is left
    // out.
    preview->OnAnwerClicked(1);
    EXPECT_EQ(previewFrame->Tint(), QuestionViewer::ChosenColour);
    EXPECT_EQ(Sounds("QuestionAnswered"), 1);
    // 3 s, well past the 1 s after which a real answer is judged.
    Step(24);
    EXPECT_EQ(Count("answer_judged"), 0u);
}

// The parameter is the button pressed, so each run takes one of the two paths after the judgement.
class OrphanedViewerTest : public QuestionViewerTest, public ::testing::WithParamInterface<int> {};

// The bank's questions have answer 2 right: 2 is judged right, 1 wrong.
TEST_P(OrphanedViewerTest, APendingJudgementOutlivingTheGameManagerIsSkippedNotACrash) {
    Open();
    const bool right = GetParam() == 2;
    viewer->OnAnwerClicked(GetParam());
    // Destroyed after the tap but before the first deadline, so the steps already scheduled run
    // without a manager.
    world.Engine().ActiveScene().DestroyImmediate(level.manager->Object());
    // Long enough for every deadline: 1 s, 2 s and the lose page's 3.5 s.
    Step(40); // 5 s: judgement, then the next turn or the fall and the lost level
    EXPECT_EQ(Count("answer_judged"), 1u);
    // A right answer leads to the next challenger and a wrong one to the lost level; each leaves
    // its own line in the log when there is no manager to call.
    EXPECT_TRUE(
        world.Engine().GetLog().Contains(right ? "NextChallenger is skipped" : "LevelLose is skipped"));
    EXPECT_EQ(Player()._animator->GetBool("Fall"), !right) << "the viewer's own steps still run";
}

INSTANTIATE_TEST_SUITE_P(Viewer, OrphanedViewerTest, ::testing::Values(2, 1));

} // namespace
