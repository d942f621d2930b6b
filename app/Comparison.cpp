/*
 * Judges a JSON value against an expected one and words the reason when it fails. Compare sends
 * equality to the recursive Equal, approximate matches to the recursive Near, and handles the four
 * orderings itself as doubles. CheckExpected looks at the expected side alone and must have
 * accepted it before an approximate Compare, because Near follows the expected value's shape
 * without checking that it is numeric. Nothing is kept between calls.
 */
#include "app/Comparison.h"

#include "engine/core/JsonText.h"

#include <cmath>

namespace app {

namespace {

// The cases go from loosest to strictest. One float side brings both down to single precision, so
// a float 0.1 widened to 0.100000001 equals a script's 0.1; the integer cases stay exact over the
// full 64 bits.
bool NumbersEqual(const Json& a, const Json& b) {
    if (a.is_number_float() || b.is_number_float())
        return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
    if (a.is_number_unsigned() && b.is_number_unsigned())
        return a.get<unsigned long long>() == b.get<unsigned long long>();
    // The library stores parsed non-negative integers as unsigned, while a value built from a C++
    // int is signed, so an ordinary 5 can meet a 5 of the other kind.
    if (a.is_number_unsigned() != b.is_number_unsigned()) {
        // One side may exceed the signed range; a negative one can never equal it.
        const Json& u = a.is_number_unsigned() ? a : b;
        const Json& s = a.is_number_unsigned() ? b : a;
        return s.get<long long>() >= 0 &&
               u.get<unsigned long long>() == static_cast<unsigned long long>(s.get<long long>());
    }
    return a.get<long long>() == b.get<long long>();
}

bool Equal(const Json& a, const Json& b) {
    // Comes before the type test because signed, unsigned and float are separate JSON types: 1 and
    // 1.0 would otherwise differ.
    if (a.is_number() && b.is_number())
        return NumbersEqual(a, b);
    if (a.type() != b.type())
        return false;
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Equal(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_object()) {
        // Equal sizes plus every key of `a` found in `b` mean the key sets match, so `b` needs no
        // pass of its own.
        if (a.size() != b.size())
            return false;
        for (const auto& [key, value] : a.items()) {
            auto it = b.find(key);
            if (it == b.end() || !Equal(value, *it))
                return false;
        }
        return true;
    }
    return a == b;
}

// True for a number or for arrays nested to any depth that end in numbers. An empty array is
// refused at every level, as it would give nothing to compare.
bool NumericShape(const Json& v) {
    if (v.is_number())
        return true;
    if (!v.is_array() || v.empty())
        return false;
    for (const auto& e : v)
        if (!NumericShape(e))
            return false;
    return true;
}

// Empty when every number of `actual` lies within `tolerance` of `expected`'s; else why not.
std::string Near(const Json& actual, const Json& expected, double tolerance, const std::string& where) {
    // The bare word "differs" marks a plain miss, which Compare turns into an empty reason; any
    // other text is a real explanation.
    if (expected.is_number()) {
        if (!actual.is_number())
            return where + "is " + std::string(actual.type_name()) + ", not a number";
        const double a = actual.get<double>();
        const double e = expected.get<double>();
        // NaN fails the tolerance test anyway; catching it first gives the failure a reason.
        if (std::isnan(a))
            return where + "is not a number (NaN)";
        return std::fabs(a - e) <= tolerance ? std::string() : std::string("differs");
    }
    if (!actual.is_array())
        return where + "is " + std::string(actual.type_name()) + ", not an array";
    if (actual.size() != expected.size())
        return where + "has " + std::to_string(actual.size()) + " elements, expected " +
               std::to_string(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The position grows with depth, as in "the value [1] [0] is null, not a number". The
        // first element that fails ends the search.
        auto error = Near(actual[i], expected[i], tolerance, where + "[" + std::to_string(i) + "] ");
        if (!error.empty())
            return error;
    }
    return {};
}

} // namespace

Comparison Compare(const Json& actual, CompareOp op, const Json& expected, double tolerance) {
    switch (op) {
    case CompareOp::Equal:
        return {Equal(actual, expected), {}};
    case CompareOp::NotEqual:
        return {!Equal(actual, expected), {}};
    case CompareOp::Approx: {
        auto why = Near(actual, expected, tolerance, "the value ");
        if (why.empty())
            return {true, {}};
        return {false, why == "differs" ? std::string() : why};
    }
    default:
        break;
    }
    // Only the four orderings reach this point, so the number check is written once for them.
    if (!actual.is_number() || !expected.is_number())
        return {false, "the value is " + std::string(actual.type_name()) + ", not a number"};
    // Unlike equality, these compare at double precision: 0.100000001 > 0.1 holds although ==
    // calls the two equal.
    const double a = actual.get<double>();
    const double e = expected.get<double>();
    switch (op) {
    case CompareOp::Less:
        return {a < e, {}};
    case CompareOp::LessEqual:
        return {a <= e, {}};
    case CompareOp::Greater:
        return {a > e, {}};
    case CompareOp::GreaterEqual:
        return {a >= e, {}};
    default:
        return {false, "unknown comparison"};
    }
}

std::string CheckExpected(CompareOp op, const Json& expected) {
    switch (op) {
    case CompareOp::Equal:
    case CompareOp::NotEqual:
        return {};
    case CompareOp::Approx:
        return NumericShape(expected)
                   ? std::string()
                   : "~= needs a number or an array of numbers, got " + engine::JsonPreview(expected);
    default:
        return expected.is_number()
                   ? std::string()
                   : std::string(ToString(op)) + " needs a number, got " + engine::JsonPreview(expected);
    }
}

const char* ToString(CompareOp op) {
    switch (op) {
    case CompareOp::Equal:
        return "==";
    case CompareOp::NotEqual:
        return "!=";
    case CompareOp::Less:
        return "<";
    case CompareOp::LessEqual:
        return "<=";
    case CompareOp::Greater:
        return ">";
    case CompareOp::GreaterEqual:
        return ">=";
    case CompareOp::Approx:
        return "~=";
    }
    // Reached only by a value outside the enumerators. Having no default case lets compilers warn
    // when a new operator is left out.
    return "?";
}

} // namespace app
