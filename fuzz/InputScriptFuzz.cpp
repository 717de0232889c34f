// Any input script: parsed into well-formed actions in time order, or refused with its line, and
// the actions it gives replay to the end.
#include "FuzzCheck.h"
#include "engine/input/InputScript.h"
#include "engine/platform/PlatformEvents.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::InputScriptParse parsed = engine::ParseInputScript(text, "fuzz.txt");
    if (!parsed.Ok()) {
        FUZZ_CHECK(parsed.actions.empty());
        FUZZ_CHECK(parsed.error.starts_with("fuzz.txt:"));
        return 0;
    }
    double previous = 0.0;
    for (const engine::ScriptAction& action : parsed.actions) {
        FUZZ_CHECK(std::isfinite(action.atSeconds) && action.atSeconds >= previous);
        FUZZ_CHECK(std::isfinite(action.durationSeconds) && action.durationSeconds >= 0.0);
        FUZZ_CHECK(std::isfinite(action.x) && std::isfinite(action.y));
        previous = action.atSeconds;
    }
    // Replayed at each moment something is due, then long after: every press is released.
    engine::InputScript script(parsed.actions);
    engine::PlatformEvents events;
    for (const engine::ScriptAction& action : parsed.actions) {
        script.StepAt(action.atSeconds, events);
        script.StepAt(action.atSeconds + action.durationSeconds, events);
        events.Clear();
    }
    script.StepAt(std::numeric_limits<double>::max(), events);
    script.StepAt(std::numeric_limits<double>::max(), events);
    FUZZ_CHECK(script.Finished());
    return 0;
}
