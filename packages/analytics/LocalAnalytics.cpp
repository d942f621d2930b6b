/*
 * Writes each event name as a JSON line and turns a failed append into an exception.
 */
#include "packages/analytics/LocalAnalytics.h"

#include <stdexcept>

namespace analytics {

void LocalAnalytics::LogEvent(const std::string& name) {
    if (!file_.Append({{"event", name}}))
        throw std::runtime_error("cannot write the event to " + file_.File().string());
}

} // namespace analytics
