/*
 * Installs a listener that forwards analytics events to the trace, where the event's name replaces
 * any value called "name".
 */
#include "match/MatchTrace.h"

#include "engine/core/Engine.h"

void TraceAnalyticsReports(engine::Engine& engine) {
    engine.GetAnalytics().SetListener([&engine](const engine::AnalyticsEvent& event) {
        nlohmann::json fields = event.values.is_object() ? event.values : nlohmann::json::object();
        fields["name"] = event.name;
        engine.GetTrace().Write("analytics", fields);
    });
}
