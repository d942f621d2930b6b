/*
 * Hands named events to the chosen analytics backend and turns an exception from it into one log
 * line, or drops it when no log was given.
 */
#include "game/services/AnalyticsService.h"

#include "engine/core/Logger.h"
#include "packages/analytics/AnalyticsBackend.h"

#include <algorithm>
#include <exception>

analytics::AnalyticsBackend* AnalyticsService::backend_ = nullptr;
engine::Logger* AnalyticsService::log_ = nullptr;

void AnalyticsService::UseBackend(analytics::AnalyticsBackend* backend, engine::Logger* log) {
    backend_ = backend;
    log_ = log;
}

void AnalyticsService::ReportEvent(const std::string& name) {
    std::string eventName = name;
    // Only the space character is replaced: "level 3 won" becomes "level_3_won", while a tab stays
    // as it is.
    std::replace(eventName.begin(), eventName.end(), ' ', '_');
    if (backend_ == nullptr)
        return;
    // Holds the message beyond the handlers, because the exception is gone by the time the log
    // line is written.
    std::string failure;
    try {
        backend_->LogEvent(eventName);
        return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown error";
    }
    if (log_ != nullptr)
        log_->Error("Analytics: Error in Analytics: " + failure);
}
