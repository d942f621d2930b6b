#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

class Logger;

// A log file of one JSON value per line, appended to and never rewritten. A write that
// fails is reported once (path and the system's reason); later lines are still tried.
class JsonLinesLog {
public:
    // `log` receives the failure; may be null. The file and its directory are made on the
    // first line.
    JsonLinesLog(std::filesystem::path file, Logger* log);

    // Appends `value` as one line; false when it could not be written.
    bool Append(const nlohmann::json& value);

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    Logger* log_;
    bool reported_ = false;
};

} // namespace engine
