#pragma once

#include <string>

namespace analytics {

// The analytics service as the game's boundary sees it: named events without parameters.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    // Reports one event. A failure is thrown (a std::exception with the service's message).
    virtual void LogEvent(const std::string& name) = 0;
};

} // namespace analytics
