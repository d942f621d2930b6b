#include "engine/core/Logger.h"

#include "engine/core/JsonText.h"

namespace engine {

void Logger::Write(LogLevel level, std::string_view text) {
    // A line may quote bytes from any file; sinks and the report get valid UTF-8 whatever they were.
    lines_.push_back(LogLine{level, ValidUtf8(text)});
    for (const auto& sink : sinks_)
        sink(lines_.back());
}

bool Logger::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos)
            return true;
    return false;
}

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

} // namespace engine
