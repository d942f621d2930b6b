/*
 * Tests the helpers that turn arbitrary bytes and JSON values into short, valid UTF-8 for
 * messages, and the Logger that applies the same escaping to its lines. Bad bytes become visible
 * \xNN text while good characters stay as they are. Long strings and very deep or wide JSON must
 * be cut to a bounded length.
 */
#include "engine/core/JsonText.h"

#include "engine/core/Logger.h"

#include <gtest/gtest.h>

namespace {

using engine::IsValidUtf8;
using Json = nlohmann::json;
using engine::ValidUtf8;

struct Utf8Case {
    const char* what;
    std::string bytes;
    bool valid;
    std::string shown; // what ValidUtf8 makes of it
};

TEST(JsonText, BadBytesAreEscapedAndGoodTextIsKept) {
    const Utf8Case cases[] = {
        {"plain text", "Level 1", true, "Level 1"},
        {"two, three and four byte characters", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x9A", true,
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x9A"},
        {"a lone high byte", "x\xFFy", false, "x\\xFFy"},
        {"a cut sequence at the end", "ab\xE2\x82", false, "ab\\xE2\\x82"},
        {"an overlong slash", "\xC0\xAF", false, "\\xC0\\xAF"},
        {"an overlong three-byte form", "\xE0\x80\xAF", false, "\\xE0\\x80\\xAF"},
        {"a surrogate", "\xED\xA0\x80", false, "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},
        {"a continuation byte alone", "\x80", false, "\\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
        EXPECT_EQ(ValidUtf8(c.bytes), c.shown) << c.what;
        // The repaired text must itself pass the check, whatever the row's input was.
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.bytes))) << c.what;
    }
}

TEST(JsonText, QuotesAreCutAndEscaped) {
    EXPECT_EQ(engine::QuoteText("truck"), "\"truck\"");
    EXPECT_EQ(engine::QuoteText("a\"b"), "\"a\\\"b\"");
    // Two steps show here: the bad byte first becomes the text \xFF, then quoting escapes that
    // backslash, so the result holds two.
    EXPECT_EQ(engine::QuoteText("x\xFF"), "\"x\\\\xFF\"");
    const std::string huge(1'000'000, 'A');
    const std::string quoted = engine::QuoteText(huge);
    EXPECT_LT(quoted.size(), engine::MessageValueChars + 10);
    // The dots stand after the closing quote, so they cannot be mistaken for part of the quoted
    // value.
    EXPECT_EQ(quoted.substr(quoted.size() - 5), "A\"...");
    // Never inside a character: "é" is two bytes.
    std::string accents;
    for (int i = 0; i < 100; ++i)
        accents += "\xC3\xA9";
    // A limit of 7 falls in the middle of the fourth two-byte character, so the cut has to avoid
    // splitting it.
    EXPECT_TRUE(IsValidUtf8(engine::Shortened(accents, 7)));
}

TEST(JsonText, PreviewsAreShortAndSafeForAnyValue) {
    EXPECT_EQ(engine::JsonPreview(Json::parse(R"({"a": [1, 2.5, "x"], "b": null})")),
              R"({"a":[1,2.5,"x"],"b":null})");
    EXPECT_EQ(engine::KindOf(Json("fast")), "string \"fast\"");

    // Nested far deeper than any recursive writer survives.
    Json deep = Json::array();
    for (int i = 0; i < 200000; ++i) {
        Json outer = Json::array();
        // Moving hands the inner array over; copying it would walk all the levels built so far on
        // each pass.
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    const std::string shown = engine::JsonPreview(deep);
    // The 3 extra characters leave room for the dots that mark a cut.
    EXPECT_LE(shown.size(), engine::MessageValueChars + 3);
    EXPECT_EQ(shown.substr(0, 3), "[[[");

    Json big = Json::array();
    for (int i = 0; i < 100000; ++i)
        big.push_back(i);
    EXPECT_LE(engine::JsonPreview(big).size(), engine::MessageValueChars + 3);
    EXPECT_TRUE(IsValidUtf8(engine::JsonPreview(Json(std::string("bad \xFF byte")))));
}

TEST(Logger, KeepsEveryLineValidUtf8) {
    engine::Logger log;
    std::string forwarded;
    log.AddSink([&](const engine::LogLine& line) { forwarded = line.text; });
    log.Error("settings: cannot use settings.json (last read: '\"\xFF\xFE')");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "settings: cannot use settings.json (last read: '\"\\xFF\\xFE')");
    // Sinks must get the escaped text, the same as the stored line, not the raw bytes passed to
    // Error.
    EXPECT_EQ(forwarded, log.Lines()[0].text);
    // With its default settings, dump() throws on a string that is not valid UTF-8.
    EXPECT_NO_THROW((void)Json(log.Lines()[0].text).dump());
}

} // namespace
