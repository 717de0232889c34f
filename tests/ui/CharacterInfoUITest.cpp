/*
 * Checks the label that shows a contestant's name, flag and crosses: which flag it picks, how it
 * tilts against the camera, when it is crossed out and how its centre offset is worked out. Most
 * tests build a level, step it and read the label through its challenger, where index 0 is the
 * player. The last one puts a label together by hand, to control the widths that go into the
 * offset.
 */
#include "ui/CharacterInfoUI.h"

#include "ScreenLevel.h"
#include "contestants/FlagManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HeadlessText.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

class CharacterInfoUITest : public ScreenLevel {
protected:
    // Needs a built level, and the reference belongs to that level: after another Build, ask
    // again.
    CharacterInfoUI& Label(std::size_t challenger) {
        return *level.challengers[challenger]->GetCharacterInfoUI();
    }
};

TEST_F(CharacterInfoUITest, TheFlagFollowsTheTextExactlyElseTheFirstFlag) {
    struct Case {
        const char* stored;
        const char* picture;
    };
    for (const Case& c :
         {Case{"ITALY", "Flags/ITALY"}, Case{"", "Flags/FRANCE"}, Case{"italy", "Flags/FRANCE"},
          Case{"Italy", "Flags/FRANCE"}, Case{"NARNIA", "Flags/FRANCE"}}) {
        // Stored before Build, so that the level made for this case starts with it.
        world.Preferences().SetString("PlayerFlag", c.stored);
        Build();
        Step();
        EXPECT_EQ(Label(0)._flag->GetPicture().path, c.picture) << '"' << c.stored << '"';
        // Only a flag the game has not got is worth a word: none stored is a plain first flag.
        const bool stood = std::string_view(c.stored) != "" && std::string_view(c.stored) != "ITALY";
        // The search includes both quotes and no stored text repeats, so a line logged for one
        // case can't be taken for another's. Three of the five cases expect one: "italy", "Italy"
        // and "NARNIA".
        EXPECT_EQ(world.Engine().GetLog().Contains("The flag \"" + std::string(c.stored) + "\""), stood)
            << '"' << c.stored << '"';
    }
}

TEST_F(CharacterInfoUITest, WithoutAFlagManagerTheFlagIsEmpty) {
    Build();
    // Removed after Build but before the first step, so the label has to fill itself in with no
    // manager there. The opponent's name must still appear.
    world.Engine().ActiveScene().DestroyImmediate(level.flagManager->Object());
    Step();
    EXPECT_TRUE(Label(0)._flag->GetPicture().Empty());
    EXPECT_FALSE(Label(1).NameText()->Text().empty());
}

TEST_F(CharacterInfoUITest, TheLabelTiltsAgainstTheCameraPitchKeepingItsYawAndRoll) {
    Build();
    Step();
    engine::SceneObject& label = Label(1).Object();
    label.SetEulerAngles({0.0f, 20.0f, 5.0f});
    const glm::vec3 placed = label.Position();
    Step();
    const glm::vec3 angles = label.EulerAngles();
    // Angles read back within 0 to 360, so a tilt of -30 shows as 330; below, a camera pitch of 10
    // gives 360 - 10 = 350.
    EXPECT_NEAR(angles.x, 330.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 5.0f, 1e-3f);
    camera->SetEulerAngles({10.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(label.EulerAngles().x, 350.0f, 1e-3f);
    EXPECT_NEAR(label.EulerAngles().y, 20.0f, 1e-3f);
    // Compared exactly: the tilt may turn the label but not shift it.
    EXPECT_EQ(label.Position(), placed);
}

TEST_F(CharacterInfoUITest, OnlyAWrongAnswerCrossesOut) {
    Build();
    Step();
    // True only when every cross has started. A label without crosses would count as crossed, so
    // the false checks also prove that there are some.
    auto crossed = [this](std::size_t i) {
        for (const auto& cross : Label(i)._crossAnimators) {
            if (!cross->GetBool("start")) {
                return false;
            }
        }
        return true;
    };
    level.challengers[1]->PlayHappyAnim(true);
    EXPECT_FALSE(crossed(1));
    viewer->OnAnwerClicked(3); // wrong: answer 2 is right
    Step(8);
    EXPECT_TRUE(crossed(0));
    // A second call must leave the crosses started, not switch them back.
    Label(0).EnableCrossImage();
    EXPECT_TRUE(crossed(0));
    EXPECT_FALSE(crossed(1));
}

TEST_F(CharacterInfoUITest, CenterOffsetIsHalfTheNameAndTheFlagWidths) {
    world.Engine().Interface().SetText(std::make_unique<engine::HeadlessText>());
    engine::Scene& scene = world.Engine().ActiveScene();
    CharacterInfoUI* info = nullptr;
    {
        // The assembly ends with this block, so the label has its children and its flag before the
        // frame below runs.
        engine::Scene::Assembly assembly(scene);
        engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& root = scene.CreateObject("Label", &canvas);
        root.AddComponent<engine::UiRect>();
        info = &root.AddComponent<CharacterInfoUI>();
        engine::SceneObject& name = scene.CreateObject("Name", &root);
        name.AddComponent<engine::UiRect>();
        name.AddComponent<engine::TextLabel>().SetText("BadKarma");
        engine::SceneObject& flag = scene.CreateObject("Flag", &root);
        flag.AddComponent<engine::UiRect>().sizeDelta = {48.0f, 32.0f};
        info->_flag = flag.AddComponent<engine::PictureWidget>();
    }
    world.Engine().Frame(0.0f);
    const float name = info->NameText()->MeasuredWidth();
    // With a name of no width the offset would be 24 from the flag alone, and the check below
    // would say nothing about the name.
    ASSERT_GT(name, 0.0f);
    // The 48 is the flag's width set above: a name measuring 80 would give (80 + 48) / 2 = 64.
    EXPECT_FLOAT_EQ(info->GetCenterOffset(), (name + 48.0f) * 0.5f);
}

} // namespace
