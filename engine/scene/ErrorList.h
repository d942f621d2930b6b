#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The problems found in one file, one line each, so a level designer sees them all at once.
class ErrorList {
public:
    static constexpr std::size_t MaxShown = 40; // lines kept in Text(); the rest are counted

    void Add(std::string message) { messages_.push_back(std::move(message)); }
    bool Empty() const { return messages_.empty(); }
    std::size_t Count() const { return messages_.size(); }
    const std::vector<std::string>& Messages() const { return messages_; }
    // Every message on its own line (at most MaxShown, then how many more there were).
    std::string Text() const;

private:
    std::vector<std::string> messages_;
};

// "; did you mean "x"?" for the closest of `known`, or the short list of what is known, or "".
std::string Suggest(std::string_view word, const std::vector<std::string>& known);

// `text` quoted as in JSON, for messages.
std::string Quote(std::string_view text);

} // namespace engine
