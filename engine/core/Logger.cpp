#include "engine/core/Logger.h"

namespace engine {

void Logger::Write(LogLevel level, std::string_view text) {
    lines_.push_back(LogLine{level, std::string(text)});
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
