/*
 * Each append makes the directory if needed, opens the file anew, writes one line and flushes it;
 * a failing step leaves its reason in a string, and that string being empty is what counts as
 * success.
 */
#include "engine/platform/JsonLinesLog.h"

#include "engine/core/Logger.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

JsonLinesLog::JsonLinesLog(std::filesystem::path file, Logger* log) : file_(std::move(file)), log_(log) {}

bool JsonLinesLog::Append(const nlohmann::json& value) {
    std::string problem;
    std::error_code ec;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        problem = ec.message();
    } else {
        std::ofstream out(file_, std::ios::binary | std::ios::app);
        if (!out) {
            problem = std::strerror(errno);
        } else {
            // Replace rather than throw on text that is not UTF-8: a log line must never fail the caller.
            out << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            // The stream buffers, so a full disk may show only here; without the flush the check
            // below could pass for a line that never reached the file.
            out.flush();
            if (!out)
                problem = std::strerror(errno);
        }
    }
    if (problem.empty())
        return true;
    if (!reported_ && log_ != nullptr)
        log_->Error("cannot write " + file_.string() + ": " + problem);
    // Never cleared, so a failure after a later successful write stays out of the log too.
    reported_ = true;
    return false;
}

} // namespace engine
