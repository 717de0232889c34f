/*
 * Checks timed input scripts from their text to the input a game sees. Table-driven cases parse a
 * short script and compare the resulting action or the whole error message, while the loading
 * cases expect a folder, a device, an oversized file or a silent pipe to be refused with a reason.
 * The engine-backed cases install parsed actions as an input source and advance frame by frame, so
 * each action passes through platform events before Input is asked about it. The last case steps a
 * script directly at absolute times and counts the raw events.
 */
#include "engine/input/InputScript.h"

#include "TestEngine.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using engine::Key;
using engine::ScriptAction;
using engine::ScriptActionType;

namespace {

ScriptAction Action(double at, ScriptActionType type, int line) {
    ScriptAction a;
    a.atSeconds = at;
    a.type = type;
    a.line = line;
    return a;
}

struct GoodLine {
    const char* line;
    ScriptAction expected;
};

// The end point and duration default to 0 so that one builder serves taps as well as drags. The
// line is fixed at 1 because each script in the table is a single line.
ScriptAction Pointer(double at, ScriptActionType type, float x, float y, float toX = 0, float toY = 0,
                     double seconds = 0) {
    ScriptAction a = Action(at, type, 1);
    a.x = x;
    a.y = y;
    a.toX = toX;
    a.toY = toY;
    a.durationSeconds = seconds;
    return a;
}
ScriptAction Typed(double at, const char* text) {
    ScriptAction a = Action(at, ScriptActionType::Text, 1);
    a.text = text;
    return a;
}
ScriptAction Pressed(double at, Key key) {
    ScriptAction a = Action(at, ScriptActionType::Key, 1);
    a.key = key;
    return a;
}

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLineTest, ReadsAsExpected) {
    const auto parsed = engine::ParseInputScript(GetParam().line, "s.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // Asserted, not expected: the next line indexes the first action and needs it to exist.
    ASSERT_EQ(parsed.actions.size(), 1u);
    EXPECT_EQ(parsed.actions[0], GetParam().expected);
}

// The odd spacings are deliberate. Blanks and tabs around numbers are skipped, but text gives up
// just one separator: of the three spaces after "text", two are kept in what is typed. A carriage
// return at the end of a line is not part of the key name, and a drag of 0 seconds is accepted.
INSTANTIATE_TEST_SUITE_P(
    InputScript, GoodLineTest,
    ::testing::Values(
        GoodLine{"1.50 tap 270 800", Pointer(1.5, ScriptActionType::Tap, 270, 800)},
        GoodLine{"  0 tap\t-3.5   12 ", Pointer(0, ScriptActionType::Tap, -3.5f, 12)},
        GoodLine{"2.0 drag 400 500 100 500 0.3", Pointer(2, ScriptActionType::Drag, 400, 500, 100, 500, 0.3)},
        GoodLine{"2 drag 1 2 3 4 0", Pointer(2, ScriptActionType::Drag, 1, 2, 3, 4, 0)},
        GoodLine{"4 finger-tap 10 20", Pointer(4, ScriptActionType::FingerTap, 10, 20)},
        GoodLine{"4 finger-drag 10 20 30 40 1", Pointer(4, ScriptActionType::FingerDrag, 10, 20, 30, 40, 1)},
        GoodLine{"3.0 text Zoë", Typed(3, "Zoë")},
        // Everything after the separator is typed, spaces included.
        GoodLine{"3 text   two  words ", Typed(3, "  two  words ")},
        GoodLine{"3.5 key Return", Pressed(3.5, Key::Return)},
        GoodLine{"3.5 key Left\r", Pressed(3.5, Key::Left)}, GoodLine{"9 key 7", Pressed(9, Key::Num7)}));

struct BadLine {
    const char* script;
    const char* error;
};

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, NamesTheFileTheLineAndTheFault) {
    const auto parsed = engine::ParseInputScript(GetParam().script, "play.txt");
    EXPECT_FALSE(parsed.Ok());
    EXPECT_EQ(parsed.error, GetParam().error);
    EXPECT_TRUE(parsed.actions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    InputScript, BadLineTest,
    ::testing::Values(
        BadLine{"tap 1 2", "play.txt:1: 'tap' is not a time in seconds of at least 0"},
        BadLine{"-1 tap 1 2", "play.txt:1: '-1' is not a time in seconds of at least 0"},
        BadLine{"1.5s tap 1 2", "play.txt:1: '1.5s' is not a time in seconds of at least 0"},
        BadLine{"inf tap 1 2", "play.txt:1: 'inf' is not a time in seconds of at least 0"},
        BadLine{"2",
                "play.txt:1: an action (tap, drag, finger-tap, finger-drag, text, key) must follow the time"},
        BadLine{"# a comment\n\n1 jump 3", "play.txt:3: unknown action 'jump' (tap, drag, finger-tap, "
                                           "finger-drag, text, key)"},
        BadLine{"1 tap 1", "play.txt:1: tap needs X Y, got 1 value(s)"},
        BadLine{"1 tap 1 2 3", "play.txt:1: tap needs X Y, got 3 value(s)"},
        BadLine{"1 tap x 2", "play.txt:1: 'x' is not a number of window points"},
        BadLine{"1 drag 1 2 3 4", "play.txt:1: drag needs X1 Y1 X2 Y2 SECONDS, got 4 value(s)"},
        BadLine{"1 drag 1 2 3 4 -0.5", "play.txt:1: '-0.5' is not a duration in seconds of at least 0"},
        BadLine{"1 finger-drag 1 2 3 nan 1", "play.txt:1: 'nan' is not a number of window points"},
        BadLine{"1 text", "play.txt:1: text needs something to type"},
        BadLine{"1 text ", "play.txt:1: text needs something to type"},
        BadLine{"1 key", "play.txt:1: key needs one key name"},
        BadLine{"1 key Return Left", "play.txt:1: key needs one key name"},
        BadLine{"1 key return", "play.txt:1: unknown key 'return'"},
        BadLine{"1 tap 1 2\r\n2 tap 1 2\n3 key Enter\n", "play.txt:3: unknown key 'Enter'"}));

TEST(InputScriptTest, ActionsComeInTimeOrderAndEqualTimesKeepTheirLines) {
    const auto parsed =
        engine::ParseInputScript("# set up\n2 key Left\n1 key Right\n2 key Up\n\n0.5 text a", "s.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    std::vector<int> lines;
    for (const auto& a : parsed.actions) {
        lines.push_back(a.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{6, 3, 2, 4}));
}

TEST(InputScriptTest, AFileThatCannotBeReadSaysSo) {
    const auto parsed = engine::LoadInputScript("/nonexistent/script.txt");
    EXPECT_EQ(parsed.error, "/nonexistent/script.txt: cannot read the input script");
    // A folder would otherwise read as an empty script and the run go on without its input.
    TempFolder folder;
    EXPECT_EQ(engine::LoadInputScript(folder.Path()).error,
              folder.Path().string() + ": a folder, not an input script");
}

// An engine with no window: the script provides the platform events, Input reads them.
class ReplayTest : public ::testing::Test {
protected:
    void Install(const char* text) {
        const auto parsed = engine::ParseInputScript(text, "s.txt");
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        // The engine takes ownership of the script; the fixture keeps a plain pointer, to be used
        // only while the engine lives.
        script = &eng->AddInputSource(std::make_unique<engine::InputScript>(parsed.actions));
        input = &eng->GetInput();
    }
    // A quarter second is exact in binary, so the summed frame times meet script times such as 0.5
    // without rounding.
    void Frame() { eng->Frame(0.25f); }

    std::unique_ptr<engine::Engine> eng = MakeTestEngine();
    engine::Input* input = nullptr;
    engine::InputScript* script = nullptr;
};

TEST_F(ReplayTest, ATapPressesAtItsTimeAndReleasesTheFrameAfterInScreenSpace) {
    Install("0.5 tap 100 60");
    Frame(); // 0.25
    EXPECT_EQ(input->TouchCount(), 0);
    Frame(); // 0.5
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(input->GetTouch(0).fingerId, engine::Input::MouseFingerId);
    // Scripts measure y down from the top of the window and Input measures it up from the bottom:
    // 60 becomes 960 - 60 = 900.
    EXPECT_EQ(input->GetTouch(0).position, glm::vec2(100.0f, 960.0f - 60.0f));
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, engine::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input->TouchCount(), 0);
    EXPECT_TRUE(script->Finished());
}

TEST_F(ReplayTest, ADragMovesEveryFrameAndLiftsAtItsEndPoint) {
    Install("0.25 drag 400 500 100 500 0.5");
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, engine::TouchPhase::Began);
    Frame(); // halfway
    EXPECT_EQ(input->GetTouch(0).phase, engine::TouchPhase::Moved);
    // Half of the 0.5 s has passed: x is 400 + (100 - 400) * 0.5 = 250, and y is 960 - 500 = 460.
    EXPECT_EQ(input->GetTouch(0).position, glm::vec2(250.0f, 460.0f));
    Frame(); // the end
    EXPECT_EQ(input->GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_EQ(input->GetTouch(0).position, glm::vec2(100.0f, 460.0f));
}

TEST_F(ReplayTest, AFingerDragArrivesAsATouchOfItsOwnInWindowPoints) {
    // The drag lasts exactly one frame, so it begins at 0.25 and has ended by the next frame, with
    // no move between.
    Install("0.25 finger-drag 54 96 108 96 0.25");
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_NE(input->GetTouch(0).fingerId, engine::Input::MouseFingerId);
    EXPECT_NEAR(input->GetTouch(0).position.x, 54.0f, 1e-3f);
    EXPECT_NEAR(input->GetTouch(0).position.y, 864.0f, 1e-3f);
    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_NEAR(input->GetTouch(0).position.x, 108.0f, 1e-3f);
}

TEST_F(ReplayTest, TextAndKeysArriveInTheFrameOfTheirTime) {
    Install("0.25 text Zoë\n0.5 key Return");
    Frame();
    EXPECT_EQ(input->TypedText(), "Zoë");
    EXPECT_FALSE(input->KeyDown(Key::Return));
    Frame();
    EXPECT_TRUE(input->KeyPressed(Key::Return));
    // Typed text lasts for its own frame only; the key, like a tap, is released one frame after
    // its press.
    EXPECT_EQ(input->TypedText(), "");
    Frame();
    EXPECT_TRUE(input->KeyReleased(Key::Return));
    EXPECT_FALSE(input->KeyDown(Key::Return));
}

} // namespace

// A device would fill memory, a read error pass for an empty script, a pipe with no writer wait
// forever: each is an error saying what the file is, and a pipe that is written to is read.
TEST(InputScriptTest, OnlyAFileOrAPipeThatIsWrittenIsAScript) {
    TempFolder folder;
    const auto large = folder.Path() / "large.txt";
    std::ofstream(large) << "0.1 tap 1 1\n";
    // The first line is a valid action, so only the size, one byte over the limit, can cause the
    // refusal.
    std::filesystem::resize_file(large, engine::MaxInputScriptBytes + 1);
    // Messages are matched in part, since the large file's path differs from run to run.
    // /proc/self/mem opens but fails when read from its start, which reaches the read error and
    // not the open error.
    const struct {
        std::filesystem::path file;
        const char* says;
    } cases[] = {
        {"/dev/zero", "/dev/zero: a device, not an input script"},
        {"/proc/self/mem", "/proc/self/mem: cannot read the input script: Input/output error"},
        {large, "more than the 16777216 allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto parsed = engine::LoadInputScript(c.file);
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
        EXPECT_TRUE(parsed.actions.empty());
    }

    const auto pipe = folder.Path() / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // The delay lets the load below normally start first, so it has to wait for a writer to
    // appear.
    std::thread writer([&pipe] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::ofstream(pipe) << "0.5 key Return\n0.2 tap 3 4\n";
    });
    const auto piped = engine::LoadInputScript(pipe);
    // Joined before the assertion, which may return early: destroying a thread that is still
    // joinable would terminate the test program.
    writer.join();
    ASSERT_TRUE(piped.Ok()) << piped.error;
    EXPECT_EQ(piped.actions.size(), 2u);
    // Nothing writes to it now: a message after a few seconds, not a wait forever.
    EXPECT_NE(engine::LoadInputScript(pipe).error.find("a named pipe that nothing wrote to"),
              std::string::npos);
}

// Many actions of one moment end together; those still under way (drags) keep their order.
TEST(InputScriptTest, SameMomentActionsAllEndAndDragsKeepTheirOrder) {
    std::vector<engine::ScriptAction> actions;
    for (int i = 0; i < 20000; ++i) {
        engine::ScriptAction action;
        action.atSeconds = 1.0;
        // Every thousandth action is a drag: 20 drags (0, 1000, ... 19000) among 19980 taps.
        action.type = i % 1000 == 0 ? engine::ScriptActionType::Drag : engine::ScriptActionType::Tap;
        // Start and end x are both the index, so a drag reports the same x however far along it
        // is, and that x tells which action it was.
        action.x = static_cast<float>(i);
        action.toX = static_cast<float>(i);
        // The drags run from 1.0 to 1.5: still under way at the 1.2 step, over by the 1.6 one.
        action.durationSeconds = 0.5;
        actions.push_back(action);
    }
    engine::InputScript script(actions);
    engine::PlatformEvents events;
    script.StepAt(1.0, events);
    // Drops the presses made at 1.0, so that the counts below come from the 1.2 step alone.
    events.Clear();
    script.StepAt(1.2, events);
    // The taps are released; the 20 drags move on, in the order they were written.
    std::vector<float> moved;
    int released = 0;
    for (const engine::PlatformEvent& e : events.Events()) {
        released += e.type == engine::PlatformEventType::MouseUp ? 1 : 0;
        if (e.type == engine::PlatformEventType::MouseMotion) {
            moved.push_back(e.x);
        }
    }
    EXPECT_EQ(released, 19980);
    ASSERT_EQ(moved.size(), 20u);
    EXPECT_TRUE(std::is_sorted(moved.begin(), moved.end()));
    EXPECT_FALSE(script.Finished());
    script.StepAt(1.6, events);
    EXPECT_TRUE(script.Finished());
}
