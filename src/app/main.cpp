#include "app/AssetsFolder.h"
#include "app/GameLoop.h"
#include "app/LaunchOptions.h"
#include "app/PageAddressOptions.h"
#include "engine/core/Resources.h"
#include "engine/platform/Host.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/SaveMirror.h"
#include "match/ContentChecker.h"
#include "match/LevelManager.h"
#include "scenes/Levels.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// What was printed must have reached its file: a full disk or /dev/full is a failed run.
int CheckedExit(int code) {
    // The flush pushes out buffered text; ferror also catches a write that failed earlier, which a
    // later successful flush would not show.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "brainfall: cannot write the standard output: %s\n", std::strerror(errno));
        // A code that already tells of a failure is kept; only 0 becomes 1.
        return code == 0 ? 1 : code;
    }
    return code;
}

// A page is started with its address's query as its one argument (web/brainfall-page.js): the
// options it names, and the page's own save folder. A link that asks for something the game cannot
// do is said so in the console, and the game plays as it would with no options.
[[maybe_unused]] int RunInPage(std::string_view query) {
    const PageAddressArguments address = ArgumentsFromPageAddress(query);
    for (const std::string& line : address.ignored) {
        std::fprintf(stderr, "warning: %s\n", line.c_str());
    }
    const std::vector<std::string_view> arguments(address.arguments.begin(), address.arguments.end());
    LaunchOptionsResult parsed = ParseLaunchOptions(arguments);
    if (!address.Ok() || !parsed.Ok()) {
        std::fprintf(stderr, "error: brainfall: %s; the address's options are left out\n",
                     address.Ok() ? parsed.error.c_str() : address.error.c_str());
        parsed = ParseLaunchOptions({});
    }
    parsed.options.dataDir = engine::BrowserSaveFolder;
    return RunGame(parsed.options);
}

} // namespace

int main(int argc, char** argv) {
    if constexpr (engine::CurrentHost == engine::Host::Browser) {
        return RunInPage(argc > 1 ? argv[1] : "");
    }
    // A reader that has gone (`--transcript | head`) makes writes fail, seen at exit: exit 1, as
    // for any output that cannot be written, rather than death by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const LaunchOptionsResult parsed = ParseLaunchOptions(arguments);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "brainfall: %s\nTry 'brainfall --help' for the options.\n",
                     parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(LaunchOptionsUsage().c_str(), stdout);
        return CheckedExit(0);
    }
    if (parsed.options.version) {
        std::printf("brainfall %s\n", BRAINFALL_VERSION);
        return CheckedExit(0);
    }
    if (parsed.options.listLevels) {
        // Scripts iterate this instead of keeping their own list, so a new level is played too.
        const auto levels = Levels();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            std::printf("%.*s %.*s %d\n", static_cast<int>(levels[i].name.size()), levels[i].name.data(),
                        static_cast<int>(levels[i].kind.size()), levels[i].kind.data(),
                        LevelManager::CounterBefore(static_cast<int>(i), static_cast<int>(levels.size())));
        }
        return CheckedExit(0);
    }
    if (parsed.options.checkContent) {
        const engine::Resources resources(ResolveAssetsFolder());
        const std::vector<std::string> faults = CheckQuestionContent(resources, engine::LoadImageFile);
        for (const std::string& fault : faults) {
            std::printf("%s\n", fault.c_str());
        }
        if (faults.empty()) {
            std::printf("Question content in %s: no faults.\n", resources.Root().c_str());
        }
        std::printf("(%s)\n", QuestionContentLimits().c_str());
        return CheckedExit(faults.empty() ? 0 : 1);
    }
    return CheckedExit(RunGame(parsed.options));
}
