/*
 * Follows the trace's growing capture by index, copying out the tail past it on each Take.
 */
#include "play/TraceFeed.h"

#include "engine/core/Trace.h"

TraceFeed::TraceFeed(engine::Trace& trace) : _trace(trace) {
    _trace.SetCapture(true);
    // Records captured before this point are skipped.
    _next = _trace.Captured().size();
}

std::vector<nlohmann::json> TraceFeed::Take() {
    const auto& all = _trace.Captured();
    std::vector<nlohmann::json> fresh(all.begin() + static_cast<std::ptrdiff_t>(_next), all.end());
    _next = all.size();
    return fresh;
}
