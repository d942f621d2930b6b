#pragma once

#include <string>

namespace analytics {
class AnalyticsBackend;
}
namespace engine {
class Logger;
}

// The game's analytics boundary: named events without parameters. The only place where
// the game catches a failure: the service's own.
class AnalyticsService {
public:
    AnalyticsService() = delete;

    // The analytics service and the log its failures go to, chosen by the app once at
    // start-up. A null backend: events go nowhere.
    static void UseBackend(analytics::AnalyticsBackend* backend, engine::Logger* log);

    // Reports `name` with every blank turned into "_". A failure of the service is written
    // to the log as "Analytics: Error in Analytics: <message>" and goes no further.
    static void ReportEvent(const std::string& name);

private:
    static analytics::AnalyticsBackend* backend_;
    static engine::Logger* log_;
};
