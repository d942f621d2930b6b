#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One line the game or the engine wrote, kept for the scenario report and tests.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Collects log lines and forwards them to the sinks (stderr, report). Owned by the engine
// instance and handed to the modules that write; nothing here is global.
class Logger {
public:
    using Sink = std::function<void(const LogLine&)>;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // Keeps and forwards `text`, any byte that is not valid UTF-8 written as \xNN.
    void Write(LogLevel level, std::string_view text);

    // Adds a receiver for every later line.
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    // Every line written so far, in order.
    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some line so far contains `text`.
    bool Contains(std::string_view text) const;

private:
    std::vector<LogLine> lines_;
    std::vector<Sink> sinks_;
};

const char* ToString(LogLevel level);

} // namespace engine
