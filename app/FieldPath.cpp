/*
 * Turns text such as `Levels[0].coins` into a field name and a list of steps, then follows those
 * steps through a JSON value. Parse builds the path; both Find overloads run the same Walk, which
 * chooses by the step and by the kind of value it stands on. The field name itself is never looked
 * up: the caller passes that field's value, and the name serves only in messages. A found element
 * is a pointer into the caller's JSON, valid only while that JSON stays in place.
 */
#include "app/FieldPath.h"

#include "engine/core/JsonText.h"

#include <cctype>

namespace app {

namespace {

// The cast matters: isalpha is undefined for negative values, which bytes of non-ASCII text can be
// where char is signed.
bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Vectors and colours are JSON arrays; their members read by letter too.
int ElementLetter(const std::string& key) {
    // The two sets of four share positions through the remainder: "b" is at 6, and 6 % 4 is 2, the
    // same element as "z".
    static const char* const letters[] = {"x", "y", "z", "w", "r", "g", "b", "a"};
    for (int i = 0; i < 8; ++i)
        if (key == letters[i])
            return i % 4;
    return -1;
}

// Spells the path up to the value already reached, so a message names the part that was found: for
// `Levels[0].coins`, `upTo` 1 gives "Levels[0]".
std::string Describe(const FieldPath& path, std::size_t upTo) {
    std::string out = path.Field();
    for (std::size_t i = 0; i < upTo; ++i) {
        const auto& step = path.Steps()[i];
        out += step.key.empty() ? "[" + std::to_string(step.index) + "]" : "." + step.key;
    }
    return out;
}

// J is deduced as const or plain json, so one body serves both overloads. A letter is tried only
// after the object case, so a record's own member "x" is found by name.
template <class J> J* Walk(const FieldPath& path, J& value, std::string& error) {
    J* node = &value;
    for (std::size_t i = 0; i < path.Steps().size(); ++i) {
        const auto& step = path.Steps()[i];
        const std::string where = Describe(path, i);
        if (step.key.empty()) {
            if (!node->is_array()) {
                error = where + " is not an array (it is " + node->dump() + ")";
                return nullptr;
            }
            // The bound is tested first because `[]` on a non-const JSON array grows it to fit,
            // and on a const one is undefined past the end.
            if (static_cast<std::size_t>(step.index) >= node->size()) {
                error = where + " has " + std::to_string(node->size()) + " elements, no [" +
                        std::to_string(step.index) + "]";
                return nullptr;
            }
            node = &(*node)[static_cast<std::size_t>(step.index)];
        } else if (node->is_object()) {
            // Uses find because `[]` on a non-const object would insert the missing member.
            auto it = node->find(step.key);
            if (it == node->end()) {
                error = where + " has no member '" + step.key + "'";
                return nullptr;
            }
            node = &*it;
        } else if (int letter = ElementLetter(step.key); letter >= 0 && node->is_array()) {
            // `.w` on a three-element array stops here: letter 3 is not below size 3.
            if (static_cast<std::size_t>(letter) >= node->size()) {
                error = where + " has no ." + step.key + " (it is " + node->dump() + ")";
                return nullptr;
            }
            node = &(*node)[static_cast<std::size_t>(letter)];
        } else {
            error = where + " has no member '" + step.key + "' (it is " + node->dump() + ")";
            return nullptr;
        }
    }
    return node;
}

} // namespace

bool FieldPath::Parse(std::string_view text, FieldPath& out, std::string& error) {
    // Clears what an earlier parse left, so a reused path does not gather old steps.
    out = FieldPath();
    out.text_ = std::string(text);
    std::size_t i = 0;
    // Reads one name at `i` and moves past it; on failure `i` and `into` stay untouched.
    auto name = [&](std::string& into) {
        if (i >= text.size() || !IsNameStart(text[i]))
            return false;
        const std::size_t begin = i;
        while (i < text.size() && IsNameChar(text[i]))
            ++i;
        into = std::string(text.substr(begin, i - begin));
        return true;
    };
    if (!name(out.field_)) {
        error = "bad field path '" + std::string(text) + "': it must start with a field name";
        return false;
    }
    while (i < text.size()) {
        Step step;
        if (text[i] == '.') {
            ++i;
            if (!name(step.key)) {
                error = "bad field path '" + std::string(text) + "': a name must follow '.'";
                return false;
            }
        } else if (text[i] == '[') {
            ++i;
            const std::size_t begin = i;
            long long index = 0;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && index < 1000000000)
                index = index * 10 + (text[i++] - '0');
            // No digit read covers both `[]` and `[-1]`; the other tests catch a missing bracket.
            if (i == begin || i >= text.size() || text[i] != ']') {
                error = "bad field path '" + std::string(text) + "': expected [index] with a whole number";
                return false;
            }
            ++i;
            step.index = static_cast<int>(index);
        } else {
            // The whole character, never one byte of it: the message must stay UTF-8.
            const auto lead = static_cast<unsigned char>(text[i]);
            // The lead byte tells the length: 0xC3 gives 2. At the end of the text substr simply
            // returns what is left.
            const std::size_t width = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            error = "bad field path '" + std::string(text) + "': unexpected '" +
                    engine::ValidUtf8(text.substr(i, width)) + "'";
            return false;
        }
        // A name is never empty, so an empty key reliably marks an index step for Walk and
        // Describe.
        out.steps_.push_back(std::move(step));
    }
    return true;
}

// A path with no steps yields `value` itself.
const nlohmann::json* FieldPath::Find(const nlohmann::json& value, std::string& error) const {
    return Walk(*this, value, error);
}

nlohmann::json* FieldPath::Find(nlohmann::json& value, std::string& error) const {
    return Walk(*this, value, error);
}

} // namespace app
