/*
 * Pins down how a script's expected values are compared with the values read back. A table of JSON
 * pairs drives one parameterised test for the pass or fail result, and separate tests cover the
 * reason text, not-a-number and the check on expected values. The table holds JSON as text, so a
 * row can state any kind of value, and the test parses both sides before calling Compare.
 */
#include "app/Comparison.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// One table row. The tolerance matters to the Approx rows; the others pass 0.
struct Case {
    const char* actual; // JSON
    CompareOp op;
    const char* expected; // JSON
    double tolerance;
    bool pass;
};

// GoogleTest prints a failing parameter through this operator, found by argument-dependent lookup,
// so it must stay in the namespace of Case.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.actual << " " << ToString(c.op) << " " << c.expected << " (tol " << c.tolerance << ")";
}

class Compares : public testing::TestWithParam<Case> {};

// Narrowing turns 0.1 into about 0.1000000015, which no longer equals the double 0.1, so the
// equality row for 0.1 passes only if Compare works at single precision. Whole numbers such as 2
// skip this step and keep their integer kind.
TEST_P(Compares, AsTheScriptMeansIt) {
    const Case& c = GetParam();
    Json actual = Json::parse(c.actual);
    // Float fields read back as single-precision values.
    if (actual.is_number_float())
        actual = static_cast<float>(actual.get<double>());
    EXPECT_EQ(Compare(actual, c.op, Json::parse(c.expected), c.tolerance).pass, c.pass);
}

// Some rows mark edges. 4.5 against 5 with tolerance 0.5 is exact in binary, so it tests that the
// bound is inclusive. True does not equal 1, although 2 equals 2.0, also inside an object.
// Ordering a string or an array against a number fails instead of converting it. With tolerance 1,
// [0,0] against [0,0,0] still fails, because the lengths must agree first.
INSTANTIATE_TEST_SUITE_P(
    Table, Compares,
    testing::Values(
        // Equality: numbers by value whatever their JSON kind; floats at single precision.
        Case{"2", CompareOp::Equal, "2", 0, true}, Case{"2", CompareOp::Equal, "2.0", 0, true},
        Case{"0.1", CompareOp::Equal, "0.1", 0, true}, Case{"0.1", CompareOp::Equal, "0.10001", 0, false},
        Case{"-3", CompareOp::Equal, "3", 0, false},
        Case{"\"00:19\"", CompareOp::Equal, "\"00:19\"", 0, true},
        Case{"\"00:19\"", CompareOp::Equal, "\"0:19\"", 0, false},
        Case{"true", CompareOp::Equal, "true", 0, true}, Case{"true", CompareOp::Equal, "1", 0, false},
        Case{"null", CompareOp::Equal, "null", 0, true}, Case{"\"\"", CompareOp::Equal, "null", 0, false},
        Case{"[1,2,3]", CompareOp::Equal, "[1,2,3]", 0, true},
        Case{"[1,2,3]", CompareOp::Equal, "[1,2]", 0, false},
        Case{"{\"a\":1,\"b\":[2]}", CompareOp::Equal, "{\"b\":[2.0],\"a\":1}", 0, true},
        Case{"{\"a\":1}", CompareOp::Equal, "{\"a\":1,\"b\":2}", 0, false},
        Case{"2", CompareOp::NotEqual, "3", 0, true}, Case{"2", CompareOp::NotEqual, "2.0", 0, false},
        Case{"\"Loose\"", CompareOp::NotEqual, "\"\"", 0, true},
        // Order: numbers only.
        Case{"1", CompareOp::Less, "2", 0, true}, Case{"2", CompareOp::Less, "2", 0, false},
        Case{"2", CompareOp::LessEqual, "2", 0, true}, Case{"2.5", CompareOp::Greater, "2", 0, true},
        Case{"-1", CompareOp::Greater, "0", 0, false}, Case{"0", CompareOp::GreaterEqual, "0", 0, true},
        Case{"\"3\"", CompareOp::Greater, "2", 0, false}, Case{"[3]", CompareOp::Greater, "2", 0, false},
        // Approximately: within the tolerance, inclusive; arrays elementwise, same shape.
        Case{"5.004", CompareOp::Approx, "5", 0.01, true}, Case{"5.02", CompareOp::Approx, "5", 0.01, false},
        Case{"4.5", CompareOp::Approx, "5", 0.5, true}, Case{"7", CompareOp::Approx, "7", 0, true},
        Case{"[0.001,0,4.995]", CompareOp::Approx, "[0,0,5]", 0.01, true},
        Case{"[0.001,0,4.9]", CompareOp::Approx, "[0,0,5]", 0.01, false},
        Case{"[0,0]", CompareOp::Approx, "[0,0,0]", 1, false},
        Case{"[0,0,0,1]", CompareOp::Approx, "[0,0,0]", 1, false},
        Case{"[[1,2],[3,4]]", CompareOp::Approx, "[[1,2],[3,4.05]]", 0.1, true},
        Case{"\"5\"", CompareOp::Approx, "5", 1, false}, Case{"null", CompareOp::Approx, "0", 1, false}));

// Matches only fragments of each reason, so the wording can change around them.
TEST(Compare, SaysWhyWhenTheKindsDoNotFit) {
    EXPECT_NE(Compare(Json("3"), CompareOp::Greater, Json(2), 0).reason.find("not a number"),
              std::string::npos);
    // Each element present is within tolerance 1, so the length is the only thing to complain
    // about.
    EXPECT_NE(
        Compare(Json::array({0, 0}), CompareOp::Approx, Json::array({0, 0, 0}), 1).reason.find("2 elements"),
        std::string::npos);
    // The reason has to name the index of the element that does not fit, here the string at
    // position 1.
    EXPECT_NE(Compare(Json::array({0, "x"}), CompareOp::Approx, Json::array({0, 0}), 1).reason.find("[1]"),
              std::string::npos);
    // Plain differences need no reason: the report shows both values.
    EXPECT_EQ(Compare(Json(1), CompareOp::Equal, Json(2), 0).reason, "");
    // The difference of 0.5 exceeds the tolerance of 0.1, but both sides are numbers, so this
    // counts as a plain difference.
    EXPECT_EQ(Compare(Json(1.5), CompareOp::Approx, Json(2), 0.1).reason, "");
}

// Built from a double because JSON text has no way to write not-a-number.
TEST(Compare, NotANumberIsNeverNearAndNeverEqual) {
    const Json nan = std::numeric_limits<double>::quiet_NaN();
    // Even a huge tolerance must not let it through.
    EXPECT_FALSE(Compare(nan, CompareOp::Approx, Json(0), 1e9).pass);
    EXPECT_FALSE(Compare(nan, CompareOp::Equal, nan, 0).pass);
    EXPECT_FALSE(Compare(nan, CompareOp::Less, Json(0), 0).pass);
    // Guards against writing >= as the negation of <: Less is false for not-a-number, so its
    // negation would wrongly pass.
    EXPECT_FALSE(Compare(nan, CompareOp::GreaterEqual, Json(0), 0).pass);
}

// Checks the expected value alone, with no actual value at hand. Approx takes numbers in an array
// but refuses an empty array and a number written as a string; the ordering operators refuse an
// array even with a single number in it.
TEST(CheckExpected, RefusesValuesTheComparisonCannotUse) {
    EXPECT_EQ(CheckExpected(CompareOp::Equal, Json("text")), "");
    EXPECT_EQ(CheckExpected(CompareOp::Approx, Json::array({1, 2, 3})), "");
    EXPECT_NE(CheckExpected(CompareOp::Approx, Json::array()), "");
    EXPECT_NE(CheckExpected(CompareOp::Approx, Json("5")), "");
    EXPECT_NE(CheckExpected(CompareOp::Less, Json::array({1})), "");
    EXPECT_EQ(CheckExpected(CompareOp::GreaterEqual, Json(0.5)), "");
}

} // namespace
} // namespace app
