/*
 * Turns arbitrary bytes and JSON values into bounded, printable message text. SequenceAt judges
 * one UTF-8 character at a time, and both the validity test and the escaping walk over a text by
 * the lengths it returns. QuoteText cuts first, then escapes bad bytes, then lets the JSON library
 * quote the result. Preview writes a value recursively into one shared string whose size is the
 * budget spent so far, and KindOf puts the type name in front of that preview.
 */
#include "engine/core/JsonText.h"

namespace engine {

namespace {

// The length of the well-formed UTF-8 sequence starting at `i`, or 0 when the byte there
// does not start one.
std::size_t SequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(text[k]);
    };
    const unsigned char b = byte(i);
    if (b < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms; 80 to BF are
    // continuation bytes and F5 upwards would exceed U+10FFFF, so these end in 0.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0; // overlong below
        if (b == 0xED)
            high = 0x9F; // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90; // overlong below
        if (b == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        // Only the second byte has a narrowed range: ED A0 80 fails here as A0 is above 9F, while
        // E2 82 AC passes with length 3.
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (c < lo || c > hi)
            return 0;
    }
    return length;
}

// Appends `value` to `out` while `out` is shorter than `limit`; true when it all fit.
bool Preview(const nlohmann::json& value, std::size_t limit, std::string& out) {
    // Each nested array or object adds a bracket before recursing, so this test also bounds the
    // recursion depth by limit.
    if (out.size() >= limit)
        return false;
    switch (value.type()) {
    case nlohmann::json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first)
                out += ',';
            first = false;
            if (!Preview(item, limit, out))
                return false;
        }
        out += ']';
        return out.size() <= limit;
    }
    case nlohmann::json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first)
                out += ',';
            first = false;
            // The comma may already have used up the budget, and min keeps the unsigned
            // subtraction from wrapping round.
            out += QuoteText(key, limit - std::min(limit, out.size()));
            out += ':';
            if (!Preview(item, limit, out))
                return false;
        }
        out += '}';
        return out.size() <= limit;
    }
    case nlohmann::json::value_t::string:
        out += QuoteText(value.get_ref<const std::string&>(), limit - out.size());
        return out.size() <= limit;
    default:
        out += value.dump();
        return out.size() <= limit;
    }
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceAt(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text))
        return std::string(text);
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceAt(text, i);
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        // Only one byte is skipped, so a valid character right after a bad byte survives: C3 28
        // becomes \xC3(.
        const auto b = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += Hex[b >> 4];
        out += Hex[b & 0xF];
    }
    return out;
}

std::string Shortened(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars)
        return std::string(text);
    // text[cut] is the first byte dropped. For 61 C3 A9 cut at 2 that is A9, so cut backs off to 1
    // and "a..." results.
    std::size_t cut = maxChars;
    // Back off to the start of a character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string QuoteText(std::string_view text, std::size_t maxChars) {
    const bool cut = text.size() > maxChars;
    std::string shown = cut ? Shortened(text, maxChars) : std::string(text);
    if (cut)
        shown.resize(shown.size() - 3); // the dots go outside the quotes
    // Escaping comes after the cut, so the literal can be longer than maxChars.
    std::string quoted =
        nlohmann::json(ValidUtf8(shown)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return cut ? quoted + "..." : quoted;
}

std::string JsonPreview(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    if (!Preview(value, maxChars, out) || out.size() > maxChars)
        return Shortened(out, maxChars);
    return out;
}

std::string KindOf(const nlohmann::json& value) {
    return std::string(value.type_name()) + " " + JsonPreview(value);
}

} // namespace engine
