// Replaying a script whose actions all fall in one moment: the frame that releases them must cost
// in proportion to their number (it once cost the square of it: a million taps took minutes).
#include "engine/input/InputScript.h"
#include "engine/platform/PlatformEvents.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void SameMomentTaps(benchmark::State& state) {
    std::vector<engine::ScriptAction> actions(static_cast<std::size_t>(state.range(0)));
    for (engine::ScriptAction& action : actions) {
        action.atSeconds = 1.0;
        action.x = 270.0f;
        action.y = 615.0f;
    }
    for (auto _ : state) {
        engine::InputScript script(actions);
        engine::PlatformEvents events;
        script.StepAt(1.0, events);
        script.StepAt(1.1, events);
        benchmark::DoNotOptimize(script.Finished());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SameMomentTaps)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();

} // namespace

BENCHMARK_MAIN();
