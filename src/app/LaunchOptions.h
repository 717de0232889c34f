#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A picture of the window to write once the run's clock reaches atSeconds - counted from the
// first trace record of afterEvent when one is named (say "platform_activated").
struct ScreenshotRequest {
    double atSeconds = 0.0;
    std::filesystem::path file;
    std::string afterEvent;

    friend bool operator==(const ScreenshotRequest&, const ScreenshotRequest&) = default;
};

// The range --fixed-dt accepts: a step below a millisecond is too small for game time kept in
// floats to advance, so a run would never reach its end.
constexpr float MinFixedDeltaSeconds = 0.001f;
constexpr float MaxFixedDeltaSeconds = 10.0f;

struct WindowSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
// The sizes --window accepts, in points: from a small phone's to a large desktop screen's.
constexpr int MinWindowSide = 120;
constexpr int MaxWindowSide = 4096;

// What the command line asks of this run.
struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool checkContent = false; // check the question assets and exit
    bool listLevels = false;   // print the table of levels and exit
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> traceFile;
    std::optional<long> frames;             // quit after this many frames
    std::optional<float> fixedDeltaSeconds; // frames of a fixed step instead of the clock
    std::optional<std::string> scene;       // start in this scene instead of the first one
    std::vector<ScreenshotRequest> screenshots;
    std::optional<long> benchFrames;                  // time this many drawn frames, print the figures, quit
    std::optional<std::filesystem::path> inputScript; // replay the taps, drags, text and keys in it
    std::optional<double> autoplay;                   // a bot plays, right with this probability (0 to 1)
    bool untilLevelEnd = false;                       // quit once a level's outcome has been on show
    bool transcript = false;                          // print the turns as they are played
    bool showLog = false;                             // the name screen's on-screen debugging log
    std::optional<WindowSize> window;                 // the window's size in points instead of 540 x 960
    std::optional<std::string> language;              // the interface's language code, stored for later runs
};

struct LaunchOptionsResult {
    LaunchOptions options;
    std::string error; // empty when the command line was understood

    bool Ok() const { return error.empty(); }
};

// Reads the arguments after the program name. Options take their value as the next argument
// or after "=" ("--seed 7" or "--seed=7").
LaunchOptionsResult ParseLaunchOptions(std::span<const std::string_view> arguments);

// The --help text.
std::string LaunchOptionsUsage();
