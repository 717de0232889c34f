#pragma once

namespace engine {
class Engine;
}

// Copies every analytics report into the match trace as "analytics" {"name", and its values}.
void TraceAnalyticsReports(engine::Engine& engine);
