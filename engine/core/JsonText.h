#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Text for messages, logs and reports, whatever bytes a file held: always valid UTF-8 and
// short enough to read.

namespace engine {

// Characters of a value or a name shown in one message before it is cut with "...".
inline constexpr std::size_t MessageValueChars = 120;

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view text);

// `text` with every byte that is not part of well-formed UTF-8 written as the four
// characters \xNN (upper-case hex), so the place of a bad byte can still be found.
std::string ValidUtf8(std::string_view text);

// `text` cut to at most `maxChars` bytes (never inside a UTF-8 sequence), with "..." when cut.
std::string Shortened(std::string_view text, std::size_t maxChars = MessageValueChars);

// `text` as a JSON string literal for messages: quoted, escaped, bad bytes replaced, and
// cut to about `maxChars` characters.
std::string QuoteText(std::string_view text, std::size_t maxChars = MessageValueChars);

// `value` written as compact JSON for messages (as dump() writes it), cut to about `maxChars` characters.
// Safe for any nesting depth and any size: it stops writing once the budget is spent.
std::string JsonPreview(const nlohmann::json& value, std::size_t maxChars = MessageValueChars);

// "number 3", "string \"x\"", "array [1,2]": the value's kind and a short preview, for
// "expected ..., got ..." messages.
std::string KindOf(const nlohmann::json& value);

} // namespace engine
