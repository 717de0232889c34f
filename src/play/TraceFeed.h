#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {
class Trace;
}

// Hands out the trace records written since the last call, so watchers in the frame loop can
// follow the match as it happens. Needs the trace's capture on (Capture turns it on).
class TraceFeed {
public:
    explicit TraceFeed(engine::Trace& trace);

    // The records since the last call, oldest first.
    std::vector<nlohmann::json> Take();

private:
    engine::Trace& _trace;
    std::size_t _next = 0;
};
