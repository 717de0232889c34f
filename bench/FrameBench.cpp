// The game's costs against their anchors, side by side in one run (the machine is shared, so
// absolute times drift; ratios to an anchor measured beside them do not). Every anchor is the
// plain SDL + GL program empty_gl_window, none of the game's code in it:
//   - frames of each scene, drawn at 540 x 960, against its empty frame (a clear and a swap): the
//     first 10 s of each scene, then every frame of whole autoplayed levels of several seeds;
//   - the launch to the first drawn frame against its launch;
//   - an autoplayed level headless against real time;
//   - peak memory, a whole level played and drawn, against its peak.
// The frames are measured again in a child run with LP_NUM_THREADS=2 pinned to two processors,
// as on a two-core machine.
//
//   frame_bench                 everything (several minutes)
//   frame_bench --frames-only [--passes] [--spikes] [--first-10s] [SCENE...]
//                               the frames alone (what the two-thread child runs), of the named
//                               scenes only if any are named; --passes also times each pass of
//                               the renderer (waiting for the GPU after each, so they add up to
//                               a little more than the frame); --spikes runs each scene three
//                               times and lists the frames whose least time is over twice the
//                               median, with what the renderer did in them; --first-10s leaves
//                               the whole levels out
//   frame_bench --launch-only   the launch to the first drawn frame alone (under a minute)

#include "app/AssetsFolder.h"
#include "app/Backends.h"
#include "app/LaunchOptions.h"
#include "app/PlayAids.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "scenes/GameScenes.h"
#include "scenes/Levels.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float Step = 1.0f / 60.0f;
constexpr std::uint64_t Seed = 4;
// The seeds whole levels are played with: short and long matches, wins and losses among them.
constexpr std::uint64_t WholeLevelSeeds[] = {1, 4, 7};
constexpr int WholeLevelWarmupFrames = 60;
// Far beyond any level's end (a long one takes about 4,000 frames); a run cut there says so.
constexpr int WholeLevelFrameLimit = 20'000;

// A returning player whose counter is on the gate level: no name screen in the way.
constexpr std::string_view ReturningPlayer =
    R"({"PlayerName": "Ace", "PlayerFlag": "UK", "CurrentLevel": 2})";

struct SceneRun {
    std::string scene;
    int warmupFrames; // shader compilation, first uploads and the opening glide are left out
    int frames;
};
// The start screen moves on after 2.5 s, so it is timed before that; then every level of the table.
std::vector<SceneRun> Scenes() {
    std::vector<SceneRun> runs = {{"Start", 30, 110}, {"Name", 30, 300}};
    for (const LevelDef& level : Levels()) {
        runs.push_back({std::string(level.name), 60, 600});
    }
    return runs;
}
constexpr int AnchorFrames = 300;

struct Figures {
    double median = 0.0;
    double p99 = 0.0;
};

Figures Summarise(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    const std::size_t p99 = std::min(values.size() - 1, (values.size() * 99) / 100);
    return {values[values.size() / 2], values[p99]};
}

double Median(std::vector<double> values) {
    return Summarise(std::move(values)).median;
}

// A data folder of its own for each run, removed afterwards.
class DataFolder {
public:
    explicit DataFolder(bool returning) {
        char pattern[] = "/tmp/frame_bench_XXXXXX";
        const char* made = mkdtemp(pattern);
        // Never fall back to a shared folder: the destructor removes what this one holds.
        if (made == nullptr) {
            std::perror("frame_bench: cannot make a data folder");
            std::exit(1);
        }
        _path = made;
        std::string error;
        if (returning && !engine::WriteWholeFile(_path / "preferences.json", ReturningPlayer, error)) {
            std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
            std::exit(1);
        }
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

engine::EngineConfig QuietConfig(const std::filesystem::path& data, std::uint64_t seed = Seed) {
    engine::EngineConfig config;
    config.seed = seed;
    config.dataFolder = data;
    config.assetsFolder = ResolveAssetsFolder();
    config.echoLog = false;
    return config;
}

// Milliseconds of each renderer pass, frame by frame, when they are timed.
using PassTimes = std::array<std::vector<double>, static_cast<std::size_t>(engine::RenderPass::Count)>;

// What the renderer did in each frame, beside its time (the share it drew again; for --spikes
// the rest).
using FrameStats = std::vector<engine::RenderStats>;

// Wall time of each frame, drawing and glFinish included, as --bench-frames times them.
std::vector<double> TimeFrames(engine::Engine& engine, int warmup, int frames,
                               const engine::GlRenderer* renderer = nullptr, PassTimes* passes = nullptr,
                               FrameStats* stats = nullptr) {
    engine.RunFrames(warmup, Step);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        const auto start = Clock::now();
        engine.Frame(Step);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (renderer != nullptr && passes != nullptr) {
            for (std::size_t pass = 0; pass < passes->size(); ++pass) {
                (*passes)[pass].push_back(renderer->Stats().passMilliseconds[pass]);
            }
        }
        if (renderer != nullptr && stats != nullptr) {
            stats->push_back(renderer->Stats());
        }
    }
    return ms;
}

// The frames over twice the median (or at the 99th percentile and above), each with its time outside the
// renderer (the game, the interface, text rasterising) and what the renderer did that most frames do not.
void PrintSpikes(const std::vector<double>& ms, const FrameStats& stats) {
    const Figures figures = Summarise(ms);
    const double median = figures.median;
    int count = 0;
    for (std::size_t i = 0; i < ms.size() && i < stats.size(); ++i) {
        // The 99th percentile too, when it is under twice the median: what sets it.
        if (ms[i] < std::min(median * 2.0, figures.p99)) {
            continue;
        }
        count += ms[i] > median * 2.0 ? 1 : 0;
        const engine::RenderStats& s = stats[i];
        std::printf(
            "    frame %3zu %7.2f ms (%4.1fx median): render %6.2f (its thread %5.2f), outside "
            "%6.2f; redrawn %3.0f %%;%s shadow texels %ld "
            "(%d casters); textures %d (%ld texels), meshes %d\n",
            i, ms[i], ms[i] / median, s.renderMilliseconds, s.renderThreadMilliseconds,
            ms[i] - s.renderMilliseconds, 100.0 * static_cast<double>(s.redrawnPixels) / (540.0 * 960.0),
            s.shadowMapDrawnWhole ? " whole shadow map;"
            : s.shadowMapSlid     ? " shadow map slid;"
                                  : "",
            s.shadowTexelsDrawn, s.shadowCasters, s.texturesUploaded, s.texelsUploaded, s.meshesUploaded);
        if (s.passMilliseconds[0] + s.passMilliseconds[1] > 0.0) {
            std::printf("      passes ms:");
            for (std::size_t pass = 0; pass < static_cast<std::size_t>(engine::RenderPass::Count); ++pass) {
                std::printf(" %s %.2f", engine::RenderPassNames[pass], s.passMilliseconds[pass]);
            }
            std::printf("\n");
        }
    }
    std::printf("    %d of %zu frames over twice the median (%.2f ms)\n", count, ms.size(), median);
    // The frames by what their shadow map took: kept, patches drawn again, drawn whole.
    std::vector<double> kept, patched, whole;
    for (std::size_t i = 0; i < ms.size() && i < stats.size(); ++i) {
        (stats[i].shadowMapDrawnWhole     ? whole
         : stats[i].shadowTexelsDrawn > 0 ? patched
                                          : kept)
            .push_back(ms[i]);
    }
    std::vector<double> thread;
    for (const engine::RenderStats& frame : stats) {
        thread.push_back(frame.renderThreadMilliseconds);
    }
    std::printf("    render thread's processor time: median %.2f ms\n", Median(thread));
    std::printf("    shadow map kept: %zu frames, median %.2f ms; patched: %zu, %.2f ms; drawn whole: %zu, "
                "%.2f ms\n",
                kept.size(), Median(kept), patched.size(), Median(patched), whole.size(), Median(whole));
}

struct ChildRun {
    bool ok = false;
    double seconds = 0.0;
    double peakMegabytes = 0.0;
};

// Runs a program to its end: wall time and peak resident memory.
ChildRun Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ChildRun result;
    if (spawned != 0) {
        std::fprintf(stderr, "frame_bench: cannot start %s\n", argv[0]);
        return result;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return result;
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!result.ok) {
        std::fprintf(stderr, "frame_bench: %s failed\n", argv[0]);
    }
    return result;
}

std::string Self() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Runs a program to its end and returns what it printed on stdout; nullopt if it failed.
std::optional<std::string> RunAndRead(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("frame_bench: pipe");
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        std::fprintf(stderr, "frame_bench: cannot start %s\n", argv[0]);
        return std::nullopt;
    }
    std::string printed;
    char buffer[4096];
    for (ssize_t got = 0; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        printed.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "frame_bench: %s failed\n", argv[0]);
        return std::nullopt;
    }
    return printed;
}

// The anchor's empty frames, timed in the plain program.
std::optional<std::vector<double>> EmptyFrames() {
    const std::optional<std::string> printed =
        RunAndRead({BRAINFALL_EMPTY_WINDOW, "--frames", std::to_string(AnchorFrames), "--warmup", "30"});
    if (!printed) {
        return std::nullopt;
    }
    std::vector<double> ms;
    std::size_t at = 0;
    while (at < printed->size()) {
        const std::size_t end = std::min(printed->find('\n', at), printed->size());
        if (end > at) {
            ms.push_back(std::strtod(printed->substr(at, end - at).c_str(), nullptr));
        }
        at = end + 1;
    }
    if (ms.size() != static_cast<std::size_t>(AnchorFrames)) {
        std::fprintf(stderr, "frame_bench: the empty window timed %zu frames, not %d\n", ms.size(),
                     AnchorFrames);
        return std::nullopt;
    }
    return ms;
}

// The scene as the game plays it: its backends, the bot in the player's seat, every frame drawn.
std::optional<std::vector<double>> SceneFrames(const SceneRun& run, PassTimes* passes, FrameStats* stats) {
    DataFolder data(true);
    LaunchOptions options;
    options.headless = true;
    options.seed = Seed;
    options.benchFrames = run.frames;
    options.autoplay = 0.8;
    engine::Engine engine(QuietConfig(data.Path()));
    const Backends backends = ChooseBackends(engine, options, true);
    if (!backends.Ok() || backends.renderer == nullptr) {
        std::fprintf(stderr, "frame_bench: cannot draw %s: %s\n", run.scene.c_str(), backends.error.c_str());
        return std::nullopt;
    }
    backends.renderer->SetPassTimings(passes != nullptr);
    PlayAids aids(engine, options, Seed);
    aids.SeatBot();
    RegisterGameScenes(engine);
    if (!engine.LoadSceneNow(run.scene)) {
        return std::nullopt;
    }
    return TimeFrames(engine, run.warmupFrames, run.frames, backends.renderer, passes, stats);
}

// A whole level as the game plays it, from its loading to its outcome on show for a second: the
// time of every frame after the warm-up. Null if it cannot be drawn or never ends.
std::optional<std::vector<double>> WholeLevelFrames(const std::string& level, std::uint64_t seed) {
    DataFolder data(true);
    LaunchOptions options;
    options.headless = true;
    options.seed = seed;
    options.benchFrames = WholeLevelFrameLimit;
    options.autoplay = 0.8;
    options.untilLevelEnd = true;
    engine::Engine engine(QuietConfig(data.Path(), seed));
    const Backends backends = ChooseBackends(engine, options, true);
    if (!backends.Ok() || backends.renderer == nullptr) {
        std::fprintf(stderr, "frame_bench: cannot draw %s: %s\n", level.c_str(), backends.error.c_str());
        return std::nullopt;
    }
    PlayAids aids(engine, options, seed);
    aids.SeatBot();
    RegisterGameScenes(engine);
    if (!engine.LoadSceneNow(level)) {
        return std::nullopt;
    }
    std::vector<double> ms;
    for (int frame = 0; frame < WholeLevelFrameLimit; ++frame) {
        const auto start = Clock::now();
        engine.Frame(Step);
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (frame >= WholeLevelWarmupFrames) {
            ms.push_back(took);
        }
        if (aids.AfterFrame()) {
            return ms;
        }
    }
    std::fprintf(stderr, "frame_bench: %s (seed %llu) did not end within %d frames\n", level.c_str(),
                 static_cast<unsigned long long>(seed), WholeLevelFrameLimit);
    return std::nullopt;
}

const char* ThreadsLabel() {
    const char* threads = std::getenv("LP_NUM_THREADS");
    return threads != nullptr && *threads != '\0' ? threads : "default";
}

// Each scene between two blocks of empty frames; its ratios are to the median of the two blocks
// around it, so a machine that slows down or speeds up during the run shifts both alike.
int Frames(const std::vector<std::string>& only, bool timePasses, bool spikes, bool wholeLevels) {
    std::printf("Frames at 540 x 960, rasteriser threads: %s (ratios to the median of the plain empty\n"
                "window's frames timed before and after; targets: levels at most 6x median and 12x at the\n"
                "99th percentile)\n",
                ThreadsLabel());
    std::printf("First 10 s of each scene (%d frames after a warm-up of %d for levels):\n", 600, 60);
    std::printf("  %-13s %10s %10s %12s %12s\n", "scene", "median ms", "p99 ms", "median/empty", "p99/empty");
    std::optional<std::vector<double>> before = EmptyFrames();
    if (!before) {
        return 1;
    }
    std::vector<double> allEmpty = *before;
    // Each level's first-10-s ratios, printed again beside its whole levels'.
    std::vector<std::pair<std::string, Figures>> firstTen;
    for (const SceneRun& run : Scenes()) {
        if (!only.empty() && std::find(only.begin(), only.end(), run.scene) == only.end()) {
            continue;
        }
        PassTimes passes;
        FrameStats stats;
        const std::optional<std::vector<double>> frames =
            SceneFrames(run, timePasses ? &passes : nullptr, &stats);
        const std::optional<std::vector<double>> after = EmptyFrames();
        if (!frames || !after) {
            return 1;
        }
        const double anchor = (Median(*before) + Median(*after)) * 0.5;
        const Figures figures = Summarise(*frames);
        std::printf("  %-13s %10.3f %10.3f %11.1fx %11.1fx\n", run.scene.c_str(), figures.median, figures.p99,
                    figures.median / anchor, figures.p99 / anchor);
        firstTen.emplace_back(run.scene, Figures{figures.median / anchor, figures.p99 / anchor});
        std::vector<double> shares;
        for (const engine::RenderStats& frame : stats) {
            shares.push_back(static_cast<double>(frame.redrawnPixels) / (540.0 * 960.0));
        }
        const auto whole =
            std::count_if(shares.begin(), shares.end(), [](double share) { return share >= 1.0; });
        const auto none = std::count(shares.begin(), shares.end(), 0.0);
        std::printf(
            "    redrawn: median %.0f %% of the frame; %.0f %% of frames whole, %.0f %% kept whole\n",
            Median(shares) * 100.0,
            100.0 * static_cast<double>(whole) / static_cast<double>(std::max<std::size_t>(1, shares.size())),
            100.0 * static_cast<double>(none) / static_cast<double>(std::max<std::size_t>(1, shares.size())));
        if (timePasses) {
            std::printf("    passes, median ms:");
            for (std::size_t pass = 0; pass < passes.size(); ++pass) {
                std::printf(" %s %.3f", engine::RenderPassNames[pass], Median(passes[pass]));
            }
            std::printf("\n");
        }
        if (spikes) {
            // The same seeded frames twice more: each frame's least time of the three leaves out
            // what the shared machine did to one run, and keeps what the game does every time.
            std::vector<double> least = *frames;
            for (int again = 0; again < 2; ++again) {
                FrameStats moreStats;
                const std::optional<std::vector<double>> more = SceneFrames(run, nullptr, &moreStats);
                if (!more) {
                    return 1;
                }
                for (std::size_t i = 0; i < least.size() && i < more->size() && i < moreStats.size(); ++i) {
                    if ((*more)[i] < least[i]) {
                        least[i] = (*more)[i];
                        stats[i] = moreStats[i];
                    }
                }
            }
            const Figures floor = Summarise(least);
            std::printf("    each frame's least of 3 runs: median %.3f ms, p99 %.3f ms: %.1fx / %.1fx\n",
                        floor.median, floor.p99, floor.median / anchor, floor.p99 / anchor);
            PrintSpikes(least, stats);
        }
        std::fflush(stdout);
        allEmpty.insert(allEmpty.end(), after->begin(), after->end());
        before = after;
    }
    if (wholeLevels) {
        std::printf(
            "Whole autoplayed levels, every frame from the warm-up of %d to the outcome on show for 1 s\n"
            "(bot right 80 %%; seeds",
            WholeLevelWarmupFrames);
        for (std::uint64_t seed : WholeLevelSeeds) {
            std::printf(" %llu", static_cast<unsigned long long>(seed));
        }
        std::printf("; the seeds' frames pooled):\n");
        std::printf("  %-13s %7s %10s %10s %12s %12s   %s\n", "scene", "frames", "median ms", "p99 ms",
                    "median/empty", "p99/empty", "first 10 s");
        for (const LevelDef& row : Levels()) {
            const std::string level(row.name);
            if (!only.empty() && std::find(only.begin(), only.end(), level) == only.end()) {
                continue;
            }
            std::vector<double> pooled;
            std::vector<double> anchors;
            std::string perSeed;
            for (std::uint64_t seed : WholeLevelSeeds) {
                const std::optional<std::vector<double>> frames = WholeLevelFrames(level, seed);
                const std::optional<std::vector<double>> after = EmptyFrames();
                if (!frames || !after) {
                    return 1;
                }
                const double anchor = (Median(*before) + Median(*after)) * 0.5;
                const Figures figures = Summarise(*frames);
                char line[160];
                std::snprintf(line, sizeof line, "    seed %llu: %zu frames, median %.1fx, p99 %.1fx\n",
                              static_cast<unsigned long long>(seed), frames->size(), figures.median / anchor,
                              figures.p99 / anchor);
                perSeed += line;
                pooled.insert(pooled.end(), frames->begin(), frames->end());
                anchors.push_back(anchor);
                allEmpty.insert(allEmpty.end(), after->begin(), after->end());
                before = after;
            }
            const double anchor = Median(anchors);
            const Figures figures = Summarise(pooled);
            std::string beside = "(not timed)";
            for (const auto& [scene, ratios] : firstTen) {
                if (scene == level) {
                    char text[64];
                    std::snprintf(text, sizeof text, "%.1fx / %.1fx", ratios.median, ratios.p99);
                    beside = text;
                }
            }
            std::printf("  %-13s %7zu %10.3f %10.3f %11.1fx %11.1fx   %s\n%s", level.c_str(), pooled.size(),
                        figures.median, figures.p99, figures.median / anchor, figures.p99 / anchor,
                        beside.c_str(), perSeed.c_str());
            std::fflush(stdout);
        }
    }
    const Figures empty = Summarise(allEmpty);
    std::printf("  %-13s %10.3f %10.3f   (the plain window's, all blocks)\n", "empty frame", empty.median,
                empty.p99);
    return 0;
}

// Launch to the first drawn frame (and out again), the game against the plain empty window, in
// turn: a first launch (the title screen) and one straight into the ice level.
void Launch() {
    constexpr int Runs = 7;
    struct Start {
        const char* what;
        std::vector<std::string> options;
    };
    const Start starts[] = {{"the title screen", {}}, {"straight into LevelIce", {"--scene", "LevelIce"}}};
    std::printf("Launch to the first drawn frame and out, against the plain empty window's (target at most "
                "2.5x):\n");
    for (const Start& start : starts) {
        std::vector<double> game;
        std::vector<double> empty;
        for (int i = 0; i < Runs; ++i) {
            DataFolder data(false);
            const ChildRun window = Run({BRAINFALL_EMPTY_WINDOW});
            std::vector<std::string> arguments = {BRAINFALL_BINARY,     "--headless",     "--data-dir",
                                                  data.Path().string(), "--bench-frames", "1"};
            arguments.insert(arguments.end(), start.options.begin(), start.options.end());
            const ChildRun launch = Run(arguments);
            if (!window.ok || !launch.ok) {
                return;
            }
            empty.push_back(window.seconds);
            game.push_back(launch.seconds);
        }
        const double g = Median(game);
        const double e = Median(empty);
        std::printf("  %-24s %.3f s against %.3f s: %.2fx\n", start.what, g, e, g / e);
    }
}

// The game time a run reached, from the last record of its trace.
double TracedSeconds(const std::filesystem::path& trace) {
    std::ifstream in(trace);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    const nlohmann::json record = nlohmann::json::parse(last, nullptr, false);
    return record.is_object() && record.contains("t") ? record["t"].get<double>() : 0.0;
}

void Headless() {
    std::printf("An autoplayed level headless, nothing drawn, against real time (target at least 800x):\n");
    for (const LevelDef& row : Levels()) {
        const std::string level(row.name);
        std::vector<double> ratios;
        for (int i = 0; i < 3; ++i) {
            DataFolder data(true);
            const std::filesystem::path trace = data.Path() / "trace.jsonl";
            const ChildRun run = Run({BRAINFALL_BINARY, "--headless", "--data-dir", data.Path().string(),
                                      "--scene", level, "--seed", std::to_string(Seed), "--autoplay", "0.8",
                                      "--until", "level-end", "--trace", trace.string()});
            if (!run.ok) {
                return;
            }
            ratios.push_back(TracedSeconds(trace) / run.seconds);
        }
        std::printf("  %-13s %6.0fx real time\n", level.c_str(), Median(ratios));
    }
}

void Memory() {
    const ChildRun window = Run({BRAINFALL_EMPTY_WINDOW});
    if (!window.ok) {
        return;
    }
    std::printf(
        "Peak memory, a whole level played and drawn, against the plain empty window's %.0f MB (target "
        "at most +40 MB):\n",
        window.peakMegabytes);
    for (const LevelDef& row : Levels()) {
        const std::string level(row.name);
        DataFolder data(true);
        const ChildRun run =
            Run({BRAINFALL_BINARY, "--headless", "--data-dir", data.Path().string(), "--scene", level,
                 "--seed", std::to_string(Seed), "--autoplay", "0.8", "--until", "level-end",
                 "--bench-frames", std::to_string(WholeLevelFrameLimit)});
        if (!run.ok) {
            return;
        }
        std::printf("  %-13s %6.0f MB: %+.0f MB\n", level.c_str(), run.peakMegabytes,
                    run.peakMegabytes - window.peakMegabytes);
    }
}

// Runs this program again with the arguments, its output passed through; LP_NUM_THREADS set if given.
bool RunSelf(std::vector<std::string> arguments, const char* threads) {
    arguments.insert(arguments.begin(), Self());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    if (threads != nullptr) {
        setenv("LP_NUM_THREADS", threads, 1);
    }
    pid_t pid = 0;
    int status = 1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
        waitpid(pid, &status, 0);
    }
    if (threads != nullptr) {
        unsetenv("LP_NUM_THREADS");
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Keeps this process, and the programs it starts, on the first two processors it may use: a
// two-core machine's, rather than two threads spread over fifteen.
bool PinToTwoProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return false;
    }
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    return taken == 2 && sched_setaffinity(0, sizeof two, &two) == 0;
}

} // namespace

int main(int argc, char** argv) {
    // The same drivers the game uses headless.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "--frames-only") {
        std::vector<std::string> only;
        bool timePasses = false;
        bool spikes = false;
        bool wholeLevels = true;
        for (int i = 2; i < argc; ++i) {
            const std::string_view argument = argv[i];
            if (argument == "--passes") {
                timePasses = true;
            } else if (argument == "--spikes") {
                spikes = true;
            } else if (argument == "--first-10s") {
                wholeLevels = false;
            } else if (argument == "--two-processors") {
                if (!PinToTwoProcessors()) {
                    std::fprintf(stderr, "frame_bench: cannot keep to two processors\n");
                    return 1;
                }
                std::printf("(kept to two processors)\n");
            } else {
                only.emplace_back(argument);
            }
        }
        return Frames(only, timePasses, spikes, wholeLevels);
    }
    if (mode == "--launch-only") {
        Launch();
        return 0;
    }
    // The frames run in children, so this process stays small: a child's peak memory as the
    // kernel reports it counts the memory of the process that started it.
    std::fflush(stdout);
    if (!RunSelf({"--frames-only"}, nullptr)) {
        return 1;
    }
    std::printf("\n");
    std::fflush(stdout);
    // The rasteriser reads its thread count once, when the driver loads: a child of its own.
    if (!RunSelf({"--frames-only", "--two-processors"}, "2")) {
        return 1;
    }
    std::printf("\n");
    Launch();
    Headless();
    Memory();
    return 0;
}
