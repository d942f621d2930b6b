#pragma once

#include "app/Script.h"

#include <string>

namespace app {

// The outcome of one expectation's comparison.
struct Comparison {
    bool pass = false;
    std::string reason; // why it failed, beyond the values differing (empty when they simply differ)
};

// Compares `actual` (read from the game) with `expected` (from the script):
//   == / !=   same JSON value; numbers compare by value, and at single precision when either
//             side is not a whole number (fields are mostly floats); arrays and objects deeply
//   < <= > >= numbers only
//   ~=        numbers, or arrays of numbers of the same shape, each within `tolerance`
Comparison Compare(const Json& actual, CompareOp op, const Json& expected, double tolerance);

// Why `expected` can never work with `op` (a script fault), or empty.
std::string CheckExpected(CompareOp op, const Json& expected);

} // namespace app
