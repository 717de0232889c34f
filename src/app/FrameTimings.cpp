/*
 * Sorts a copy of the recorded frame times and prints their summary.
 */
#include "app/FrameTimings.h"

#include <algorithm>
#include <cstdio>

void FrameTimings::Print(const std::string& scene) const {
    if (_milliseconds.empty()) {
        return;
    }
    std::vector<double> sorted = _milliseconds;
    std::sort(sorted.begin(), sorted.end());
    // With an even count this is the upper middle value: index 2 of 4.
    const double median = sorted[sorted.size() / 2];
    // 200 frames give index 198, one frame gives 0.
    const std::size_t p99 = std::min(sorted.size() - 1, (sorted.size() * 99) / 100);
    std::printf("bench: %zu frames of scene \"%s\": median %.3f ms, 99th percentile %.3f ms per frame "
                "(wall time of the whole frame, drawing and glFinish included)\n",
                sorted.size(), scene.c_str(), median, sorted[p99]);
}
