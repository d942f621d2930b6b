// Files no designer would write on purpose but a slip, a bad merge or a broken disk can make:
// each is refused by name, never a crash, a hang or a bare library message.
#include "engine/core/JsonText.h"
#include "engine/scene/ErrorList.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/scene/SceneTestTypes.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace scenetest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Reserves the full length first, so the long inputs below are built without regrowing the string:
// Repeat("0,", 200000) asks once for 400000 bytes. Zero times gives an empty string.
std::string Repeat(const std::string& part, std::size_t times) {
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

std::string Scene(const std::string& objects) {
    return R"({"name": "Bad", "objects": [)" + objects + "]}";
}

// The value is raw JSON too. A text needs its own quotes, as in the megabyte case, while 1e400 or
// a run of brackets goes in bare.
std::string GaugeWith(const std::string& value) {
    return Scene(R"({"id": "a", "name": "A", "components": [{"type": "Gauge", "value": )" + value + "}]}");
}

// A chain of `depth` objects, each the only child of the one before.
std::string Chain(std::size_t depth) {
    // Each round opens one object and leaves its "children" list open; the closing "]}" pairs are
    // added at the end, one per object. Chain(2) gives c0 holding c1, and c1 holding an empty
    // list. The ids differ, so depth is the one thing wrong with the text.
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += R"({"id": "c)" + std::to_string(i) + R"(", "name": "C", "children": [)";
    return text + Repeat("]}", depth);
}

// `text` is a std::string because one case carries a NUL byte, which a plain C string would end
// at.
struct HostileFile {
    const char* what;
    std::string text;
    std::vector<std::string> words; // each must be in the message
};

class HostileFileTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileTest, IsRefusedByNameAndNothingEnters) {
    TestWorld t;
    const HostileFile& c = GetParam();
    std::string error;
    auto scene = SceneFile::FromText(t.world, c.text, "hostile.json", error);
    std::vector<std::unique_ptr<GameObject>> roots;
    // Some cases fail while the text is read and others while the objects are built, so both steps
    // run and either may fill `error`. Build is skipped when there is no scene. The roots stay in
    // this local list and are never handed to the world.
    const bool built = scene && scene->Build(t.world, roots, error);
    EXPECT_FALSE(built) << c.what;
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // message begins with the file name. Shortened keeps a failing test from printing a huge
    // message.
    EXPECT_EQ(error.rfind("hostile.json", 0), 0u) << c.what << ": " << engine::Shortened(error, 300);
    for (const auto& word : c.words)
        EXPECT_THAT(error, HasSubstr(word)) << c.what;
    // The JSON library starts its own exception texts with this word, so finding it would mean a
    // bare library message got through.
    EXPECT_THAT(error, Not(HasSubstr("json.exception"))) << c.what;
    // The message may quote bytes from a file that is not valid UTF-8, so those must be escaped,
    // as the "\\xFF" case expects.
    EXPECT_TRUE(engine::IsValidUtf8(error)) << c.what;
    // The limit lies well below the 60000-letter names in the cases, so a message that quoted one
    // in full would fail here.
    EXPECT_LT(error.size(), 20000u) << c.what << ": the message stays readable";
    EXPECT_TRUE(t.world.Roots().empty()) << c.what;
}

// The number cases fall on two sides of a line. 1e400 is beyond a double (about 1.8e308), so it
// fails during parsing with a line position; 1e300 fits a double but not a float (about 3.4e38),
// so it fails later, with the field named. Sizes are chosen past the limits named in the messages:
// 1 << 20 is 1048576 bytes against 65536, and the long list has 200001 entries against 100000.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFileTest,
    ::testing::Values(
        HostileFile{
            "number beyond the double range", GaugeWith("1e400"), {"hostile.json:1:", "number overflow"}},
        HostileFile{"negative number beyond the double range", GaugeWith("-1e400"), {"number overflow"}},
        HostileFile{"number beyond the float range", GaugeWith("1e300"), {"field \"value\"", "out of range"}},
        HostileFile{"vector beyond the float range",
                    Scene(R"({"id": "a", "name": "A", "position": [1e300, 0, 0]})"),
                    {"object \"a\" (A)", "\"position\"", "beyond the float range"}},
        HostileFile{"value nested 60 000 deep",
                    GaugeWith(Repeat("[", 60000) + Repeat("]", 60000)),
                    {"hostile.json:1:", "nested more than 128"}},
        HostileFile{"objects nested 60 000 deep", Repeat("{\"a\":", 60000) + Repeat("}", 60000), {"nested"}},
        HostileFile{"chain of 20 000 children", Scene(Chain(20000)), {"nested more than 128"}},
        HostileFile{"unclosed nesting", Repeat("[", 100000), {"nested more than 128"}},
        HostileFile{"text of a megabyte",
                    GaugeWith("\"" + std::string(1 << 20, 'x') + "\""),
                    {"a text longer than 65536 bytes"}},
        HostileFile{"list of 200 000 entries",
                    GaugeWith("[" + Repeat("0,", 200000) + "0]"),
                    {"more than 100000 entries"}},
        HostileFile{"a long unknown type name",
                    Scene(R"({"id": "a", "name": "A", "components": [{"type": ")" + std::string(60000, 'Q') +
                          R"("}]})"),
                    {"unknown component type", "QQQ..."}},
        HostileFile{"a long unknown field name",
                    Scene(R"({"id": "a", "name": "A", "components": [{"type": "Gauge", ")" +
                          std::string(60000, 'v') + R"(": 1}]})"),
                    {"unknown field"}},
        HostileFile{"a long dangling reference",
                    Scene(R"({"id": "a", "name": "A", "components": [{"type": "Holder", "target": ")" +
                          std::string(60000, 'd') + R"("}]})"),
                    {"field \"target\"", "no object with id"}},
        HostileFile{"invalid UTF-8 in a name",
                    Scene("{\"id\": \"a\", \"name\": \"A\xFF\"}"),
                    {"hostile.json:1:", "ill-formed UTF-8", "\\xFF"}},
        HostileFile{"invalid UTF-8 in a key",
                    Scene("{\"id\": \"a\", \"na\xC0\xAFme\": \"A\"}"),
                    {"ill-formed UTF-8"}},
        HostileFile{"a NUL byte", Scene(std::string(R"({"id": "a", "name": "A"})") + '\0'), {"bad JSON"}},
        HostileFile{"type swapped to a list",
                    Scene(R"({"id": "a", "name": "A", "components": {"type": "Gauge"}})"),
                    {"\"components\" must be a list"}},
        HostileFile{"type swapped in a record",
                    Scene(R"({"id": "a", "name": "A", "components": [{"type": "Holder", "stats": [1]}]})"),
                    {"field \"stats\"", "record"}},
        HostileFile{
            "a flood of problems",
            Scene(Repeat(R"({"id": "a", "name": "A", "layer": 99},)", 20000) + R"({"id": "z", "name": "Z"})"),
            {"\"layer\" must be an integer", "more problems"}}),
    CaseName<HostileFile>);

TEST(HostileFile, AFloodOfProblemsIsCountedNotKept) {
    TestWorld t;
    std::string error;
    // The repeated part ends in a comma, so a last object without one is needed to keep the list
    // valid JSON. The 50000 copies share the id "a" and an unknown component type.
    const std::string text =
        Scene(Repeat(R"({"id": "a", "name": "A", "components": [{"type": "Nope"}]},)", 50000) +
              R"({"id": "z", "name": "Z"})");
    // Newlines are counted below: MaxShown problem lines and one closing line are joined by
    // MaxShown newlines, which is the most allowed.
    EXPECT_FALSE(SceneFile::FromText(t.world, text, "hostile.json", error));
    // At most the shown lines and one line with the count of the rest.
    EXPECT_LE(std::count(error.begin(), error.end(), '\n'), static_cast<long>(ErrorList::MaxShown));
}

TEST(HostileFile, TemplatesInsideTemplatesAreBoundedByName) {
    TestWorld t;
    // T0 holds a copy of T1, which holds a copy of T2, ... twenty deep: no cycle, just too deep.
    std::string entries;
    for (int i = 0; i < 20; ++i) {
        // The last template, T19, gets no child, so the chain ends there instead of naming a T20
        // that does not exist.
        const std::string next =
            i + 1 < 20 ? R"(, "children": [{"id": "n", "template": "T)" + std::to_string(i + 1) + "\"}]" : "";
        entries += (i ? "," : "") + std::string(R"({"name": "T)") + std::to_string(i) +
                   R"(", "object": {"id": "r", "name": "R")" + next + "}}";
    }
    std::string error;
    // The templates load without complaint; the depth is refused when a scene object uses T0.
    ASSERT_TRUE(t.assets->LoadText(R"({"templates": [)" + entries + "]}", "assets.json", error)) << error;
    EXPECT_FALSE(
        SceneFile::FromText(t.world, Scene(R"({"id": "t", "template": "T0"})"), "hostile.json", error));
    EXPECT_THAT(error, HasSubstr("at most 16 templates may sit inside each other"));
    // The message names the scene's own object, where the nesting starts, and not just a template
    // deep inside.
    EXPECT_THAT(error, HasSubstr("hostile.json: object \"t\""));
}

TEST(HostileFile, AFifoOrAFolderInPlaceOfAFileIsRefusedWithoutWaiting) {
    TempDir dir;
    const auto fifo = dir.Path() / "scene.json";
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that opened it without checking the file's kind first would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text;
    std::string error;
    EXPECT_FALSE(engine::ReadTextFile(fifo, text, error));
    EXPECT_THAT(error, HasSubstr("scene.json: not a regular file"));
    EXPECT_FALSE(engine::ReadTextFile(dir.Path(), text, error));
    EXPECT_THAT(error, HasSubstr("not a regular file"));
}

TEST(HostileFile, ParsingNeverThrows) {
    // The NUL entry passes its length, because a string made from "\0" alone would be empty and
    // repeat the first entry.
    const std::string texts[] = {"",
                                 "{",
                                 "1e400",
                                 "[1e400]",
                                 "\"\xFF\"",
                                 "{\"a\": 1, \"a\": 2}",
                                 "/* open",
                                 "nul",
                                 std::string("\0", 1),
                                 "[" + Repeat("1,", 10) + "]"};
    for (const auto& text : texts) {
        engine::Json out;
        std::string error;
        // The returned result is ignored on purpose: this test asks just that no exception leaves
        // the parser, whatever it decides about the text.
        EXPECT_NO_THROW(engine::ParseJsonText(text, "f.json", out, error)) << text;
    }
}

} // namespace
} // namespace scenetest
