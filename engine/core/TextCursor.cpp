#include "engine/core/TextCursor.h"

#include <algorithm>

namespace engine {

std::size_t TextCursor::StringStart() const {
    const std::size_t end = Offset();
    if (end == 0 || text_[end - 1] != '"')
        return end;
    // Inside a JSON string every quote is escaped, so the opening quote is the first one
    // back that follows an even number of backslashes.
    for (std::size_t i = end - 1; i-- > 0;) {
        if (text_[i] != '"')
            continue;
        std::size_t slashes = 0;
        while (slashes < i && text_[i - 1 - slashes] == '\\')
            ++slashes;
        if (slashes % 2 == 0)
            return i;
    }
    return end;
}

std::string TextCursor::LineColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

} // namespace engine
