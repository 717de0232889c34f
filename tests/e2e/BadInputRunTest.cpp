// The binary given bad input, bad options or an output that cannot be written: each gives a
// clear message and the exit code that says what happened; a damaged save never stops the game.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>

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
    std::string arguments = GetParam().arguments;
    for (std::size_t at; (at = arguments.find("DIR")) != std::string::npos;) {
        arguments.replace(at, 3, dir.string());
    }
    const std::string command = std::string(BRAINFALL_BINARY) + " --headless --data-dir " +
                                (dir / "data").string() + " " + arguments + " 2> " +
                                (dir / "err.txt").string() + " > " +
                                (GetParam().stdoutToFullDisk ? "/dev/full" : (dir / "out.txt").string());
    const int status = std::system(command.c_str());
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
                "--fixed-dt needs a number of seconds from 0.001", nullptr}),
    [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

} // namespace
