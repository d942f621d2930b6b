// Colours are read as plain colours, each channel from 0 to 1: a channel outside is refused
// naming the object, the component, the field and the channel.
#include "engine/scene/SceneFile.h"
#include "tests/engine/scene/SceneTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace scenetest {
namespace {

using ::testing::HasSubstr;

// One way of writing a colour. The refusal decides which half of the test runs: null means the
// colour must load and equal the last member, otherwise that member is not used.
struct ColourCase {
    const char* what;
    const char* tint;    // the value written in the file
    const char* refusal; // in the message; null when the colour is taken
    Color taken = {};    // what the field holds when it is taken
};

// GoogleTest finds this by argument type and uses it to print a parameter, so a failure shows the
// label instead of raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.what;
}

class ColourFieldTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourFieldTest, ReadsChannelsFromZeroToOne) {
    const ColourCase& c = GetParam();
    TestWorld t;
    // The tint is pasted in as raw JSON, which lets a case give a list of any length or a quoted
    // string.
    const std::string text =
        std::string(R"({"name": "Colours", "objects": [{"id": "h", "name": "H", "components": [)") +
        R"({"type": "Holder", "tint": )" + c.tint + "}]}]}";
    std::string error;
    auto scene = SceneFile::FromText(t.world, text, "colours.json", error);
    std::vector<std::unique_ptr<GameObject>> roots;
    // False when either the parse or the build refuses the text; the short circuit keeps a null
    // scene from being used.
    const bool built = scene && scene->Build(t.world, roots, error);
    if (!c.refusal) {
        ASSERT_TRUE(built) << error;
        EXPECT_EQ(roots.at(0)->GetComponent<Holder>()->tint, c.taken);
        return;
    }
    EXPECT_FALSE(built);
    // The path to the field is the same for each refused case, so it is checked here and the table
    // holds only the part that differs.
    EXPECT_THAT(error, HasSubstr("colours.json: object \"h\" (H), component Holder, field \"tint\": "));
    EXPECT_THAT(error, HasSubstr(c.refusal));
}

// A list of three channels gets alpha 1, as the black case shows, while four channels set it. Both
// ends of the range are allowed, and negative zero passes because it equals zero. With several
// channels outside, as in [255, 128, 0], the message names the first, r.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourFieldTest,
    ::testing::Values(ColourCase{"black", "[0, 0, 0]", nullptr, {0, 0, 0, 1}},
                      ColourCase{"white and opaque", "[1, 1, 1, 1]", nullptr, {1, 1, 1, 1}},
                      ColourCase{"clear", "[0, 0, 0, 0]", nullptr, {0, 0, 0, 0}},
                      ColourCase{"negative zero", "[-0.0, 0.5, 0.25]", nullptr, {-0.0f, 0.5f, 0.25f, 1}},
                      ColourCase{"red above one", "[1.5, 0, 0]", "channel r is 1.5, outside 0..1"},
                      ColourCase{"green just above one", "[0, 1.001, 0]", "channel g is 1.001, outside 0..1"},
                      ColourCase{"blue below zero", "[0, 0, -0.01]", "channel b is -0.01, outside 0..1"},
                      ColourCase{"alpha above one", "[1, 1, 1, 2]", "channel a is 2, outside 0..1"},
                      ColourCase{"written in bytes", "[255, 128, 0]",
                                 "expected [r, g, b] or [r, g, b, a] in 0..1, got array "
                                 "[255,128,0]: channel r is 255, outside 0..1"},
                      ColourCase{"beyond the float range", "[1e39, 0, 0]", "beyond the float range"},
                      ColourCase{"too few channels", "[1, 1]",
                                 "expected [r, g, b] or [r, g, b, a] in 0..1, got array [1,1]"},
                      ColourCase{"a text", "\"red\"",
                                 "expected [r, g, b] or [r, g, b, a] in 0..1, got string"}),
    CaseName<ColourCase>);

} // namespace
} // namespace scenetest
