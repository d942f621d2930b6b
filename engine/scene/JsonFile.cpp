#include "engine/scene/JsonFile.h"

#include "engine/core/JsonText.h"
#include "engine/core/TextCursor.h"
#include "engine/scene/ErrorList.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

std::string Where(std::string_view text, std::size_t offset) {
    return TextCursor::LineColumn(text, offset);
}

// The reader's own reason, without its "[json.exception...] parse error at ...: " preamble,
// shortened and in valid UTF-8 (its "last read" quotes the raw bytes of the file).
std::string Reason(const std::string& what) {
    std::string reason = what;
    if (reason.rfind("[json.exception.", 0) == 0) {
        const auto tagEnd = reason.find("] ");
        if (tagEnd != std::string::npos)
            reason = reason.substr(tagEnd + 2);
    }
    const auto column = reason.find("column ");
    const auto colon = column == std::string::npos ? std::string::npos : reason.find(": ", column);
    if (colon != std::string::npos)
        reason = reason.substr(colon + 2);
    return ValidUtf8(Shortened(reason, 300));
}

// Finds where the text breaks a limit, before the parser builds anything: nesting too deep,
// a string too long, a list too long. Follows the parser's idea of strings and comments; a
// text it would refuse anyway may be reported at a different place. Empty when within limits.
std::string CheckLimits(std::string_view text, const std::string& label) {
    std::vector<std::size_t> items; // entries so far of each open array or object
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t begin = i++;
            while (i < n && text[i] != '"') {
                if (text[i] == '\\')
                    ++i;
                ++i;
            }
            if (i - begin - 1 > JsonLimits::MaxTextBytes)
                return label + ":" + Where(text, begin) + ": a text longer than " +
                       std::to_string(JsonLimits::MaxTextBytes) + " bytes";
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const auto end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 1;
        } else if (c == '[' || c == '{') {
            if (!items.empty() && items.back() == 0)
                items.back() = 1;
            items.push_back(0);
            if (items.size() > JsonLimits::MaxDepth)
                return label + ":" + Where(text, i) + ": nested more than " +
                       std::to_string(JsonLimits::MaxDepth) + " lists and objects deep";
        } else if (c == ']' || c == '}') {
            if (!items.empty())
                items.pop_back();
        } else if (c == ',' && !items.empty()) {
            if (++items.back() >= JsonLimits::MaxItems)
                return label + ":" + Where(text, i) + ": a list or object of more than " +
                       std::to_string(JsonLimits::MaxItems) + " entries";
        }
    }
    return {};
}

// Builds the document from the parser's events. Unlike the library's own builder it keeps
// the position of every fault (a number beyond the double range included) and never throws.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    DocumentBuilder(Json& root, const TextCursor& cursor) : root_(root), cursor_(cursor) {}

    std::size_t faultAt = 0; // byte offset of the fault
    std::string fault;       // the parser's reason, or a key given twice
    bool duplicate = false;  // the fault is a key given twice

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool value) override { return Put(Json(value)); }
    bool number_integer(number_integer_t value) override { return Put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)); }
    bool string(string_t& value) override { return Put(Json(std::move(value))); }
    bool binary(binary_t&) override { return Put(Json(nullptr)); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        Json& object = *open_.back();
        if (object.contains(key)) {
            // The reader would keep the last of two equal keys; a designer's typo would vanish.
            // The second one is the slip to point at.
            faultAt = cursor_.StringStart();
            fault = "the key " + Quote(key) + " is given twice in one object";
            duplicate = true;
            return false;
        }
        slot_ = &object[key];
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // `position` counts the characters read, the one that could not be used included.
        faultAt = position > 0 ? position - 1 : 0;
        fault = Reason(e.what());
        return false;
    }

private:
    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    Json* Place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool Open(Json empty) {
        open_.push_back(Place(std::move(empty)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    const TextCursor& cursor_;
    std::vector<Json*> open_;
    Json* slot_ = nullptr;
};

} // namespace

bool ParseJsonText(std::string_view text, const std::string& label, Json& out, std::string& error) {
    if (text.size() > JsonLimits::MaxFileBytes) {
        error =
            label + ": the file is larger than " + std::to_string(JsonLimits::MaxFileBytes >> 20) + " MiB";
        return false;
    }
    error = CheckLimits(text, label);
    if (!error.empty())
        return false;
    Json document;
    TextCursor cursor(text);
    DocumentBuilder builder(document, cursor);
    bool parsed = false;
    try {
        parsed =
            Json::sax_parse(cursor.Begin(), cursor.End(), &builder, Json::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        // The builder refuses by returning false; anything thrown is the library's own fault.
        error = label + ": bad JSON: " + Reason(e.what());
        return false;
    }
    if (!parsed) {
        error = label + ":" + Where(text, builder.faultAt) + ": " + (builder.duplicate ? "" : "bad JSON: ") +
                builder.fault;
        return false;
    }
    out = std::move(document);
    return true;
}

bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    const std::string tooLarge = file.string() + ": the file is larger than " +
                                 std::to_string(JsonLimits::MaxFileBytes >> 20) + " MiB";
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = file.string() + ": cannot open the file";
        return false;
    }
    // Checked before opening: a FIFO in place of a content file would block the start, a
    // link to a device would never end.
    if (!std::filesystem::is_regular_file(status)) {
        error = file.string() + ": not a regular file";
        return false;
    }
    if (std::filesystem::file_size(file, ec) > JsonLimits::MaxFileBytes && !ec) {
        error = tooLarge;
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the file";
        return false;
    }
    std::string text;
    std::vector<char> buffer(1u << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > JsonLimits::MaxFileBytes) {
            error = tooLarge;
            return false;
        }
    }
    if (in.bad()) {
        error = file.string() + ": cannot read the file";
        return false;
    }
    out = std::move(text);
    return true;
}

bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error) {
    std::string text;
    return ReadTextFile(file, text, error) && ParseJsonText(text, file.string(), out, error);
}

} // namespace engine
