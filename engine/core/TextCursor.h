#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace engine {

// Reads a text for the JSON parser one character at a time and keeps how far it got, so a
// parser callback that is handed no position (a key, a value) can still say where it stands.
// Pass Begin() and End() to Json::sax_parse; Offset() is then the byte offset (from 0) of the
// next character the parser will read.
class TextCursor {
public:
    // An input iterator over the text that reports each step to its cursor.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;

        Iterator() = default;
        Iterator(const char* at, TextCursor* cursor) : at_(at), cursor_(cursor) {}

        reference operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            if (cursor_)
                cursor_->at_ = at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        const char* at_ = nullptr;
        TextCursor* cursor_ = nullptr;
    };

    // `text` must outlive the cursor.
    explicit TextCursor(std::string_view text) : text_(text), at_(text.data()) {}
    TextCursor(const TextCursor&) = delete;
    TextCursor& operator=(const TextCursor&) = delete;

    Iterator Begin() { return {text_.data(), this}; }
    Iterator End() { return {text_.data() + text_.size(), nullptr}; }

    // Bytes read so far, 0 to the text's size.
    std::size_t Offset() const { return static_cast<std::size_t>(at_ - text_.data()); }

    // Where the string that ends just before Offset() begins, its opening quote: what a key
    // callback needs to point at its key. Offset() when the text read does not end in a string.
    std::size_t StringStart() const;

    // "line:column" (both from 1, the column in bytes) of byte `offset` of `text`.
    static std::string LineColumn(std::string_view text, std::size_t offset);

private:
    std::string_view text_;
    const char* at_;
};

} // namespace engine
