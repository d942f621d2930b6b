#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The problems found in one file, one line each, so a level designer sees them all at once.
class ErrorList {
public:
    static constexpr std::size_t MaxShown = 40;       // lines kept in Text(); the rest are counted
    static constexpr std::size_t MaxKept = 1000;      // messages kept at all; a broken file can make millions
    static constexpr std::size_t MaxLineChars = 2000; // one message is cut after this many bytes

    void Add(std::string message);
    bool Empty() const { return count_ == 0; }
    // Every problem added, including those no longer kept.
    std::size_t Count() const { return count_; }
    // True when so many problems were found that reading on only counts more of them.
    bool Full() const { return count_ >= MaxKept; }
    const std::vector<std::string>& Messages() const { return messages_; }
    // Every message on its own line (at most MaxShown, then how many more there were).
    std::string Text() const;

private:
    std::vector<std::string> messages_;
    std::size_t count_ = 0;
};

// Names longer than this are not compared for a did-you-mean suggestion (a typo is short).
inline constexpr std::size_t MaxSuggestedWord = 64;

// "; did you mean "x"?" for the closest of `known`, or the short list of what is known, or "".
// Bounded work whatever the sizes: long words and long lists are not compared in full.
std::string Suggest(std::string_view word, const std::vector<std::string>& known);

// `text` quoted as in JSON, for messages: cut when long, bytes that are not UTF-8 escaped.
std::string Quote(std::string_view text);

} // namespace engine
