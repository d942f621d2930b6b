/*
 * Checks that a path such as records[0].spawn[2] parses and then walks a JSON value to the right
 * element, or stops with a message telling where it got stuck. A table of paths runs through one
 * parameterized test against a shared constant document, and two further tests cover writing
 * through the found pointer and text that must not parse. Parse has to succeed before Find is
 * called, and both report through the same error string.
 */
#include "app/FieldPath.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using nlohmann::json;

// The cases lean on its shape: the second record has no spawn, spawn holds three numbers and tint
// four.
const json kLevels = json::parse(R"({"records": [{"coins": 10, "spawn": [1, 2, 3]}, {"coins": 20}],
                                     "tint": [0.5, 0.25, 1, 1]})");

struct Read {
    const char* path;
    const char* expected; // JSON, or null when the path must find nothing
    const char* error;    // part of the message when it finds nothing
};

class ReadsPath : public testing::TestWithParam<Read> {};

TEST_P(ReadsPath, InsideTheFieldValue) {
    FieldPath path;
    std::string error;
    ASSERT_TRUE(FieldPath::Parse(GetParam().path, path, error)) << error;
    // The field itself is the first name; the steps walk its value.
    const json& root = kLevels.at(path.Field());
    // For records[1].coins the root is the records array, so only [1] and .coins are left to walk,
    // giving 20.
    const json* found = path.Find(root, error);
    if (GetParam().expected) {
        ASSERT_NE(found, nullptr) << error;
        EXPECT_EQ(*found, json::parse(GetParam().expected));
    } else {
        EXPECT_EQ(found, nullptr);
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// Letters work as indexes into number arrays: .y is spawn[1], which is 2, .g is tint[1] and .a is
// tint[3]. With three numbers in spawn, .w has nothing to name.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadsPath,
    testing::Values(Read{"records", R"([{"coins": 10, "spawn": [1, 2, 3]}, {"coins": 20}])", ""},
                    Read{"records[1].coins", "20", ""}, Read{"records[0].spawn[2]", "3", ""},
                    Read{"records[0].spawn.y", "2", ""}, Read{"tint.g", "0.25", ""}, Read{"tint.a", "1", ""},
                    Read{"records[2].coins", nullptr, "records has 2 elements, no [2]"},
                    Read{"records[1].spawn", nullptr, "records[1] has no member 'spawn'"},
                    Read{"records.coins", nullptr, "records has no member 'coins'"},
                    Read{"records[0].coins[0]", nullptr, "records[0].coins is not an array"},
                    Read{"records[0].spawn.w", nullptr, "has no .w"}));

TEST(FieldPath, WritesThroughTheElementItFinds) {
    FieldPath path;
    std::string error;
    ASSERT_TRUE(FieldPath::Parse("records[1].coins", path, error));
    // A copy, because kLevels is const and the test needs an element it can assign to.
    json value = kLevels.at("records");
    json* element = path.Find(value, error);
    ASSERT_NE(element, nullptr);
    *element = 55;
    EXPECT_EQ(value[1]["coins"], 55);
    // The neighbouring record must keep its value, which shows that only the addressed element
    // changed.
    EXPECT_EQ(value[0]["coins"], 10);
}

TEST(FieldPath, RefusesTextThatIsNoPath) {
    for (const char* text : {"", "1abc", "a.", "a[", "a[]", "a[x]", "a[-1]", "a[1", "a..b", "a b", "a[1]x"}) {
        FieldPath path;
        std::string error;
        EXPECT_FALSE(FieldPath::Parse(text, path, error)) << text;
        EXPECT_NE(error.find("bad field path"), std::string::npos) << text << ": " << error;
    }
}

} // namespace
} // namespace app
