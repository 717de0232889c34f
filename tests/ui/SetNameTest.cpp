#include "ui/SetName.h"

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "match/LevelManager.h"
#include "ui/Logger.h"

#include <gtest/gtest.h>

namespace {

// Two flags stacked over the marker at the centre of the screen (USA in front of UK), a name
// field, a logger and a level manager whose next level is "LevelIce".
class SetNameTest : public UiFixture {
protected:
    SetNameTest() {
        // The builder leaves the scene empty, since the tests look only at the name of the scene
        // that becomes active.
        engine.Scenes().Register("LevelIce", [](engine::Scene&) {});
        // Both flags cover the point 270, 480: UK spans x 210 to 330 and USA, moved by 10, spans
        // 220 to 340. Their order matters, as the later sibling lies in front.
        Add("UK", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {120, 80});
        Add("USA", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {120, 80});
        // The marker has no rect or picture of its own, so it adds nothing to the hit count.
        marker = &Scene().CreateObject("Marker", canvasObject);
        marker->SetLocalPosition({270.0f, 480.0f, 0.0f});
        field = &Scene().CreateObject("Field").AddComponent<engine::InputField>();
        engine::SceneObject& log = Scene().CreateObject("Log");
        logLabel = &log.AddComponent<engine::TextLabel>();
        logger = &log.AddComponent<Logger>();
        logger->_logLabel = *logLabel;
        levels = &Scene().CreateObject("LevelManager").AddComponent<LevelManager>();
        setName = &Scene().CreateObject("SetName").AddComponent<SetName>();
        setName->_levelManager = *levels;
        setName->_rayTarget = *marker;
        setName->_input = *field;
        setName->_logger = *logger;
    }
    // A missing key reads as 0, the same as a counter that has not advanced.
    int Counter() { return engine.Preferences().GetInt("CurrentLevel", 0); }
    // Either key is enough, so a false result proves that neither the name nor the flag was
    // written.
    bool Stored() {
        return engine.Preferences().HasKey("PlayerName") || engine.Preferences().HasKey("PlayerFlag");
    }

    engine::SceneObject* marker = nullptr;
    engine::InputField* field = nullptr;
    engine::TextLabel* logLabel = nullptr;
    Logger* logger = nullptr;
    LevelManager* levels = nullptr;
    SetName* setName = nullptr;
};

struct NameCase {
    const char* name;
    bool accepted;
    const char* stored = nullptr; // when it differs from name
};

class NameLengthTest : public SetNameTest, public ::testing::WithParamInterface<NameCase> {};

// Lengths count UTF-16 code units, neither bytes nor code points, of the name without the white
// space around it.
TEST_P(NameLengthTest, AtLeastThreeCodeUnits) {
    field->SetText(GetParam().name);
    setName->OnButtonClick();
    EXPECT_EQ(Stored(), GetParam().accepted);
    EXPECT_EQ(Counter(), GetParam().accepted ? 1 : 0);
    if (GetParam().accepted) {
        EXPECT_EQ(engine.Preferences().GetString("PlayerName"),
                  GetParam().stored != nullptr ? GetParam().stored : GetParam().name)
            << "stored trimmed, and otherwise as typed";
    } else {
        EXPECT_EQ(logLabel->Text(), "") << "a refused name stops before the raycast";
    }
}

INSTANTIATE_TEST_SUITE_P(
    SetName, NameLengthTest,
    ::testing::Values(NameCase{"", false}, NameCase{"ab", false}, NameCase{"abc", true},
                      NameCase{"   ", false}, NameCase{" \t\u00a0\u3000", false}, NameCase{" ab ", false},
                      NameCase{"  Ann\u3000", true, "Ann"}, NameCase{"a b", true},
                      NameCase{"\u00a0Zo\u00eb ", true, "Zo\u00eb"}, NameCase{"éé", false},
                      NameCase{"Zoë", true}, NameCase{"😀a", true}, NameCase{"😀", false},
                      // Characters that draw nothing count for nothing: a
                      // blank name would show in every banner.
                      NameCase{"\u200B\u200D\uFEFF", false}, NameCase{"Bo\u200B\u2060", false},
                      NameCase{"a\U000E0041\uFE0F\u00AD", false}, NameCase{"Bob\u200B", true}));

TEST_F(SetNameTest, TheFrontMostFlagUnderTheMarkerIsStoredAndTheNextLevelLoadsOnce) {
    field->SetText("Ana");
    setName->OnButtonClick();
    EXPECT_EQ(engine.Preferences().GetString("PlayerName"), "Ana");
    EXPECT_EQ(engine.Preferences().GetString("PlayerFlag"), "USA");
    // Both flags are counted, but only the first hit is named and stored.
    EXPECT_EQ(logLabel->Text(), "RayCount: 2\nFlag: USA\n");
    EXPECT_EQ(Counter(), 1);
    engine.RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(Scene().Name(), "LevelIce");
    // Read again after the load, because opening the level must not advance the counter a second
    // time.
    EXPECT_EQ(Counter(), 1);
}

// Enter and then a tap on the button, both within the short fade: the level loads once and the
// counter advances once, so the first level is not skipped.
TEST_F(SetNameTest, ASecondConfirmBeforeTheLevelOpensDoesNothing) {
    field->SetText("Ana");
    setName->OnButtonClick();
    // A single frame puts the second click after the load was requested but before the level
    // opens.
    engine.Frame(1.0f / 60.0f);
    setName->OnButtonClick();
    EXPECT_EQ(Counter(), 1);
    engine.RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(Scene().Name(), "LevelIce");
    EXPECT_EQ(Counter(), 1);
}

TEST_F(SetNameTest, NothingUnderTheMarkerChangesNothingButTheHitCount) {
    // Both flags start right of x 200, so this point misses them. The name itself is long enough,
    // which leaves the missing flag as the reason nothing is stored.
    marker->SetLocalPosition({40.0f, 40.0f, 0.0f});
    field->SetText("Ana");
    setName->OnButtonClick();
    EXPECT_FALSE(Stored());
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(logLabel->Text(), "RayCount: 0\n");
    engine.RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(Scene().Name(), "");
}

TEST_F(SetNameTest, WorksWithoutALogger) {
    // The label stays in the scene, so its blank text below shows that nothing reached it.
    setName->_logger = {};
    field->SetText("Ana");
    setName->OnButtonClick();
    EXPECT_EQ(engine.Preferences().GetString("PlayerFlag"), "USA");
    EXPECT_EQ(logLabel->Text(), "");
}

} // namespace
