// The binary given bad input, bad options or an output that cannot be written: each gives a
// clear message and the exit code that says what happened; a damaged save never stops the game.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RunCase {
    const char* name;
    std::string arguments; // DIR is replaced by a fresh folder of the run's own
    int exitCode;
    const char* says;
    const char* neverSays;
    bool stdoutToFullDisk = false;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class BadInputRun : public testing::TestWithParam<RunCase> {};

TEST_P(BadInputRun, SaysWhatIsWrongWithTheRightExitCode) {
    const fs::path dir =
        fs::temp_directory_path() / ("brainfall-bad-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "data");
    // A save whose stray value nests a hundred thousand deep: it used to crash the first save.
    std::ofstream(dir / "data" / "preferences.json")
        << R"({"PlayerName": "Ace", "PlayerFlag": "UK", "CurrentLevel": 2, "x": )" << std::string(100000, '[')
        << std::string(100000, ']') << "}";
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    std::string arguments = GetParam().arguments;
    for (std::size_t at; (at = arguments.find("DIR")) != std::string::npos;) {
        arguments.replace(at, 3, dir.string());
    }
    const std::string command = std::string(BRAINFALL_BINARY) + " --headless --data-dir " +
                                (dir / "data").string() + " " + arguments + " 2> " +
                                (dir / "err.txt").string() + " > " +
                                (GetParam().stdoutToFullDisk ? "/dev/full" : (dir / "out.txt").string());
    const bool piped = arguments.find('|') != std::string::npos;
    // A pipeline's own status is the last command's: bash hands the game's through PIPESTATUS.
    const int status = std::system(
        (piped ? "bash -c '" + command.substr(0, command.find(" 2> " + (dir / "err.txt").string() + " > ")) +
                     "'"
               : command)
            .c_str());
    std::string out;
    for (const char* name : {"out.txt", "err.txt"}) {
        std::ifstream in(dir / name);
        out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), GetParam().exitCode) << out;
    EXPECT_NE(out.find(GetParam().says), std::string::npos) << out;
    if (GetParam().neverSays != nullptr) {
        EXPECT_EQ(out.find(GetParam().neverSays), std::string::npos) << out;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BadInputRun,
    testing::Values(
        RunCase{"DeeplyNestedSaveValue", "--frames 400", 0, "\"x\" are neither whole numbers nor texts",
                nullptr},
        RunCase{"ScreenshotToAFullDisk", "--frames 100 --screenshot-at 1:/dev/full", 1,
                "Cannot write screenshot /dev/full: /dev/full: No space left on device",
                "Screenshot written"},
        RunCase{"TraceToAFullDisk", "--frames 100 --trace /dev/full", 1,
                "Cannot write the trace: /dev/full: No space left on device", nullptr},
        RunCase{"OutputToAFullDisk", "--version", 1, "cannot write the standard output", nullptr, true},
        RunCase{"InputScriptIsAFolder", "--input DIR", 2, "a folder, not an input script", nullptr},
        RunCase{"StepTooSmallForGameTime", "--fixed-dt 1e-30", 2,
                "--fixed-dt needs a number of seconds from 0.001", nullptr},
        // Input that would fill memory, or a read error that would pass for an empty script.
        RunCase{"InputScriptIsADevice", "--input /dev/zero", 2, "/dev/zero: a device, not an input script",
                nullptr},
        RunCase{"InputScriptReadError", "--input /proc/self/mem", 2,
                "cannot read the input script: Input/output error", nullptr},
        // Named pipes with no one at the other end: a message at once, not a wait forever.
        RunCase{"TraceToAPipeNobodyReads", "--frames 10 --trace DIR/pipe", 1,
                "a named pipe that nothing reads", nullptr},
        RunCase{"ScreenshotToAPipeNobodyReads", "--frames 100 --screenshot-at 0.5:DIR/pipe", 1,
                "a named pipe that nothing reads", "Screenshot written"},
        // A reader that leaves: exit 1, as for any output that cannot be written (not SIGPIPE).
        RunCase{"StandardOutputReaderLeft",
                "--frames 2000 --autoplay 1 --transcript 2> DIR/err.txt | head -c 10 > /dev/null; exit "
                "${PIPESTATUS[0]}",
                1, "cannot write the standard output", nullptr}),
    [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

} // namespace

namespace {

std::string Output(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The checker decodes every picture as the game does: a picture cut short, an SVG under a .png
// name and a bomb of a size each leave their question out in play, and so are faults here.
TEST(CheckContent, PicturesTheGameCannotShowAreFaults) {
    const fs::path dir =
        fs::temp_directory_path() / ("brainfall-check-" + std::to_string(std::random_device{}()));
    const fs::path built = fs::path(BRAINFALL_BINARY).parent_path().parent_path() / "assets";
    fs::create_directories(dir);
    fs::copy(built, dir / "assets", fs::copy_options::recursive);
    // Three pictures of the puzzles, each damaged its own way.
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(dir / "assets" / "Puzzles")) {
        pictures.push_back(entry.path());
    }
    std::sort(pictures.begin(), pictures.end());
    ASSERT_GE(pictures.size(), 3u);
    const std::string good = Output(pictures[0]);
    std::ofstream(pictures[0], std::ios::binary) << good.substr(0, good.size() / 2);
    std::ofstream(pictures[1], std::ios::binary) << R"(<svg xmlns="http://www.w3.org/2000/svg"/>)";
    std::string bomb = good;
    bomb.replace(16, 8, std::string("\x00\x00\x40\x00\x00\x00\x40\x00", 8)); // 16384 x 16384
    std::ofstream(pictures[2], std::ios::binary) << bomb;

    const std::string command = "BRAINFALL_ASSETS_DIR=" + (dir / "assets").string() + " " + BRAINFALL_BINARY +
                                " --check-content > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = Output(dir / "out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    for (const fs::path& picture : {pictures[0], pictures[1], pictures[2]}) {
        EXPECT_NE(out.find("Puzzles/" + picture.stem().string() + "\" cannot be shown"), std::string::npos)
            << picture << "\n"
            << out;
    }
    EXPECT_NE(out.find("an SVG drawing, not a PNG"), std::string::npos) << out;
    EXPECT_NE(out.find("16384 x 16384 pixels"), std::string::npos) << out;
    fs::remove_all(dir);
}

// With no folder for the save data at all (no HOME, a working folder deleted), the run goes on
// with its progress in memory and says so.
TEST(DataFolder, NoneAtAllIsSaidAndTheGamePlays) {
    const fs::path dir =
        fs::temp_directory_path() / ("brainfall-nohome-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "gone");
    const std::string command = "cd " + (dir / "gone").string() + " && rmdir " + (dir / "gone").string() +
                                " && env -u HOME -u XDG_DATA_HOME -u BRAINFALL_DATA_DIR " + BRAINFALL_BINARY +
                                " --headless --frames 300 > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = Output(dir / "out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("no folder for the save data"), std::string::npos) << out;
    fs::remove_all(dir);
}

// A second game on the data folder of one that plays says so and leaves at once, before it could
// write over the first one's progress.
TEST(DataFolder, ASecondGameOnTheSameFolderSaysSoAndLeaves) {
    const fs::path dir =
        fs::temp_directory_path() / ("brainfall-twice-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "preferences.json")
        << R"({"PlayerName": "Ace", "PlayerFlag": "UK", "CurrentLevel": 2})";
    const pid_t first = ::fork();
    if (first == 0) {
        const std::string data = (dir / "data").string();
        ::execl(BRAINFALL_BINARY, BRAINFALL_BINARY, "--headless", "--data-dir", data.c_str(), "--frames",
                "100000000", "--autoplay", "1", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    // The first holds the lock once it has opened its save.
    for (int i = 0; i < 500 && !fs::exists(dir / "data" / "brainfall.lock"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string command = std::string(BRAINFALL_BINARY) + " --headless --frames 100 --data-dir " +
                                (dir / "data").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    const std::string out = Output(dir / "out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("Brainfall is already running"), std::string::npos) << out;
    EXPECT_EQ(out.find("Level: "), std::string::npos) << "the second game played: " << out;
    fs::remove_all(dir);
}

} // namespace
