/*
 * Turns the command line into a LaunchOptions and writes the help text, both from one table of
 * options. ParseLaunchOptions walks the arguments from left to right, finds each name in the
 * table, settles where its value comes from and hands that to the entry's apply, which checks and
 * stores it. The first fault ends the walk with a message; the options stored before it stay in
 * the result, so Ok() has to be asked before they are used. LaunchOptionsUsage walks the same
 * table, so a new entry is both parsed and listed.
 */
#include "app/LaunchOptions.h"

#include "engine/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// valueName does two jobs: the help shows it, and when empty it tells the parser that the option
// takes no value. The text apply returns is put between the option's name and the value given, so
// it must read as the rest of a sentence: "--frames needs a non-negative integer, got '-1'".
struct OptionSpec {
    std::string_view name;
    std::string_view valueName; // empty for a flag
    std::string_view help;
    // Applies the value; returns a fault text, empty when the value is good.
    std::function<std::string(LaunchOptions&, std::string_view)> apply;
};

template <class T> bool ParseNumber(std::string_view text, T& value) {
    return engine::ParseNumberText(text, value);
}

// Built on the first call and not changed after, so the pointer ParseLaunchOptions holds to an
// entry stays good. The order here is the order of the help. An apply that takes a value checks it
// before storing, so a refused one leaves the options as they were. An option given twice keeps
// its last value, except --screenshot-at, which adds to a list.
const std::vector<OptionSpec>& Specs() {
    static const std::vector<OptionSpec> specs = {
        {"--help", "", "show this help and exit",
         [](LaunchOptions& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
        {"--version", "", "print the version and exit",
         [](LaunchOptions& o, std::string_view) {
             o.version = true;
             return std::string();
         }},
        {"--seed", "N", "seed the random numbers (a non-negative integer) for a repeatable run",
         [](LaunchOptions& o, std::string_view v) {
             std::uint64_t seed = 0;
             if (!ParseNumber(v, seed)) {
                 return std::string("needs a non-negative integer");
             }
             // Zero is a seed like another: GameRun asks whether the field is set, not what it
             // holds, before it falls back on a random one.
             o.seed = seed;
             return std::string();
         }},
        {"--data-dir", "DIR", "keep save data in DIR (also $BRAINFALL_DATA_DIR)",
         [](LaunchOptions& o, std::string_view v) {
             // An empty text gets here from "--data-dir=" or from an empty argument.
             if (v.empty()) {
                 return std::string("needs a folder");
             }
             o.dataDir = std::filesystem::path(v);
             return std::string();
         }},
        {"--trace", "FILE", "write the match trace, one JSON object per line, to FILE",
         [](LaunchOptions& o, std::string_view v) {
             if (v.empty()) {
                 return std::string("needs a file name");
             }
             o.traceFile = std::filesystem::path(v);
             return std::string();
         }},
        {"--check-content", "", "check the question assets, print one line per fault and exit (1 on faults)",
         [](LaunchOptions& o, std::string_view) {
             o.checkContent = true;
             return std::string();
         }},
        {"--list-levels", "",
         "print one line per level and exit: its scene, its short name and the stored CurrentLevel\n"
         "                    from which a returning player's next level is that one",
         [](LaunchOptions& o, std::string_view) {
             o.listLevels = true;
             return std::string();
         }},
        {"--headless", "", "run without a window or sound card (offscreen video, dummy audio)",
         [](LaunchOptions& o, std::string_view) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", "N", "quit after N frames",
         [](LaunchOptions& o, std::string_view v) {
             long frames = 0;
             // Zero passes: FrameLoop compares its count with the limit before it runs a frame, so
             // --frames 0 starts the game and quits without running one.
             if (!ParseNumber(v, frames) || frames < 0) {
                 return std::string("needs a non-negative integer");
             }
             o.frames = frames;
             return std::string();
         }},
        {"--fixed-dt", "S", "run frames of S seconds each (0.001 to 10) instead of following the clock",
         [](LaunchOptions& o, std::string_view v) {
             // Read as a float, the type of the bounds: as a double, 0.001 would lie just below
             // 0.001f and be refused.
             float seconds = 0.0f;
             // Smaller steps would stall the game's float timers, and a headless run's end with them.
             if (!ParseNumber(v, seconds) || !std::isfinite(seconds) || seconds < MinFixedDeltaSeconds ||
                 seconds > MaxFixedDeltaSeconds) {
                 return std::string("needs a number of seconds from 0.001 to 10");
             }
             o.fixedDeltaSeconds = seconds;
             return std::string();
         }},
        {"--scene", "NAME", "start in the scene NAME (for example Showcase)",
         [](LaunchOptions& o, std::string_view v) {
             if (v.empty()) {
                 return std::string("needs a scene name");
             }
             o.scene = std::string(v);
             return std::string();
         }},
        {"--screenshot-at", "S:FILE",
         "write the window as a PNG to FILE at S seconds of the run, or S seconds after the first\n"
         "                    trace event EVENT with EVENT+S:FILE (repeatable)",
         [](LaunchOptions& o, std::string_view v) {
             // The first colon ends the time, so the file name may hold more of them.
             // "platform_activated+1.5:a.png" splits into the event "platform_activated", the time
             // "1.5" and the file "a.png"; "2:a.png" names no event.
             const auto colon = v.find(':');
             std::string_view when = v.substr(0, colon);
             std::string_view event;
             if (const auto plus = when.find('+'); plus != std::string_view::npos) {
                 event = when.substr(0, plus);
                 when = when.substr(plus + 1);
             }
             // An empty event passes, since all_of is true of no characters; that is the plain
             // SECONDS:FILE form. Digits fail, so "1e+3:a.png", which the plus cuts into "1e" and
             // "3", is refused instead of waiting for an event "1e".
             const bool eventName = std::all_of(event.begin(), event.end(),
                                                [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
             double seconds = 0.0;
             // The last test catches a plus with no event before it: in "+2:a.png" the time left
             // is "2", one character, while the colon stands at 2. Without a plus the two numbers
             // are equal.
             if (colon == std::string_view::npos || !ParseNumber(when, seconds) || !std::isfinite(seconds) ||
                 seconds < 0.0 || colon + 1 == v.size() || !eventName ||
                 (event.empty() && when.size() != colon)) {
                 return std::string(
                     "needs SECONDS:FILE.png or EVENT+SECONDS:FILE.png with seconds of at least 0");
             }
             o.screenshots.push_back(
                 {seconds, std::filesystem::path(v.substr(colon + 1)), std::string(event)});
             return std::string();
         }},
        {"--bench-frames", "N",
         "draw N frames of the scene, print the median and 99th percentile frame time, quit",
         [](LaunchOptions& o, std::string_view v) {
             long frames = 0;
             // Unlike --frames, zero is refused: it would leave no frame times to take a median
             // of. When --frames is given too, the smaller of the two counts ends the run.
             if (!ParseNumber(v, frames) || frames <= 0) {
                 return std::string("needs a positive integer");
             }
             o.benchFrames = frames;
             return std::string();
         }},
        {"--autoplay", "P",
         "a bot answers for the player, right with probability P (0 to 1), and goes on after each level",
         [](LaunchOptions& o, std::string_view v) {
             double p = 0.0;
             // Both range tests are false for a NaN, so isfinite is what keeps one out.
             if (!ParseNumber(v, p) || !std::isfinite(p) || p < 0.0 || p > 1.0) {
                 return std::string("needs a probability from 0 to 1");
             }
             o.autoplay = p;
             return std::string();
         }},
        {"--until", "WHEN", "quit when WHEN happens; level-end: once the level's outcome is on show",
         [](LaunchOptions& o, std::string_view v) {
             if (v != "level-end") {
                 return std::string("knows only level-end");
             }
             // This also lengthens the time limit of a headless run with neither --frames nor
             // --bench-frames, from 30 s to 900 s, so that a level has time to end.
             o.untilLevelEnd = true;
             return std::string();
         }},
        {"--lang", "CODE",
         "show the interface in the language CODE (en, fr, de, it) and keep it for later runs",
         [](LaunchOptions& o, std::string_view v) {
             // The codes of the interface's languages, as the save keeps them.
             if (v != "en" && v != "fr" && v != "de" && v != "it") {
                 return std::string("needs en, fr, de or it");
             }
             o.language = std::string(v);
             return std::string();
         }},
        {"--transcript", "",
         "print each turn as it is played: who was asked what, who answered what, who fell",
         [](LaunchOptions& o, std::string_view) {
             o.transcript = true;
             return std::string();
         }},
        {"--show-log", "",
         "show the name screen's debugging log (hits under the flag marker, the flag taken)",
         [](LaunchOptions& o, std::string_view) {
             o.showLog = true;
             return std::string();
         }},
        {"--window", "WxH", "open the window W x H points large (120 to 4096 each; default 540x960)",
         [](LaunchOptions& o, std::string_view v) {
             // In "960x540" the x stands at 3: the width is the text before it, the height all
             // that follows. The x must be a small letter, and both bounds are themselves allowed.
             const auto x = v.find('x');
             WindowSize size;
             if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), size.width) ||
                 !ParseNumber(v.substr(x + 1), size.height) || size.width < MinWindowSide ||
                 size.height < MinWindowSide || size.width > MaxWindowSide || size.height > MaxWindowSide) {
                 return std::string("needs WIDTHxHEIGHT, each from 120 to 4096, such as 960x540");
             }
             o.window = size;
             return std::string();
         }},
        {"--input", "FILE", "replay the taps, drags, typed text and keys of FILE at their times in the run",
         [](LaunchOptions& o, std::string_view v) {
             if (v.empty()) {
                 return std::string("needs a file name");
             }
             // Only the path is kept here. GameRun::Start loads the file, and a malformed script
             // ends the launch there with exit code 2.
             o.inputScript = std::filesystem::path(v);
             return std::string();
         }},
    };
    return specs;
}

} // namespace

LaunchOptionsResult ParseLaunchOptions(std::span<const std::string_view> arguments) {
    LaunchOptionsResult result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        // The split is at the first "=", so "--input=a=b.txt" gives the file "a=b.txt". An empty
        // inlineValue still counts as given: "--scene=" does not go on to take the next argument
        // but reaches apply as an empty text.
        if (const auto eq = argument.find('='); argument.starts_with("--") && eq != std::string_view::npos) {
            name = argument.substr(0, eq);
            inlineValue = argument.substr(eq + 1);
        }
        const OptionSpec* spec = nullptr;
        for (const auto& candidate : Specs()) {
            // The search runs on after a match, so names in the table must differ: of two alike,
            // the later would win.
            if (candidate.name == name) {
                spec = &candidate;
            }
        }
        if (spec == nullptr) {
            result.error = argument.starts_with("-") ? "unknown option '" + std::string(argument) + "'"
                                                     : "unexpected argument '" + std::string(argument) + "'";
            return result;
        }
        std::string_view value;
        if (spec->valueName.empty()) {
            // Even "--headless=" is refused, as the "=" alone sets inlineValue.
            if (inlineValue) {
                result.error = std::string(spec->name) + " takes no value";
                return result;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            // Moves i on too, or the loop would read the value as an option next. The value is
            // taken whatever it looks like: "-1" after --frames reaches apply, whose message then
            // says what was expected.
            value = arguments[++i];
        } else {
            result.error = std::string(spec->name) + " needs a value (" + std::string(spec->valueName) + ")";
            return result;
        }
        if (std::string fault = spec->apply(result.options, value); !fault.empty()) {
            result.error = std::string(spec->name) + " " + fault + ", got '" + std::string(value) + "'";
            return result;
        }
    }
    return result;
}

std::string LaunchOptionsUsage() {
    std::string text =
        "Usage: brainfall [OPTION]...\nA quiz game: answer right or drop through the floor.\n\n";
    for (const auto& spec : Specs()) {
        // Appending piece by piece: "literal" + std::string trips a false -Wrestrict in g++ 12 -O2.
        std::string left = "  ";
        left.append(spec.name);
        if (!spec.valueName.empty()) {
            left.append(" ").append(spec.valueName);
        }
        // Pads to 20 columns, with at least one space before the help: "  --seed N" grows from 10
        // characters to 20, "  --screenshot-at S:FILE" from 24 to 25. Help texts of two lines
        // carry their own indent for the second.
        left.resize(std::max<std::size_t>(left.size() + 1, 20), ' ');
        text += left + std::string(spec.help) + "\n";
    }
    text += "\nWith no display the game runs headless and says so; headless with no --frames it quits\n"
            "after 30 s.\nTimes count the run's clock: game time, plus the time the game spent paused.\n";
    return text;
}
