/*
 * Stores event names in order, or throws before storing while a failure message is set.
 */
#include "packages/analytics/RecordingAnalytics.h"

#include <stdexcept>

namespace analytics {

void RecordingAnalytics::LogEvent(const std::string& name) {
    if (!failure_.empty())
        throw std::runtime_error(failure_);
    events_.push_back(name);
}

} // namespace analytics
