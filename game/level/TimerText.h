#pragma once

#include <string>

// The level timer's display of `levelTime` remaining seconds as minutes and seconds, each at
// least two digits with the sign before the padding: 19 -> "00:19", 65 -> "01:05",
// -5 -> "00:-05". Fractions are cut toward zero.
std::string FormatTimer(float levelTime);

// `value` with at least two digits, sign first: 7 -> "07", -5 -> "-05", 123 -> "123".
std::string PadTwoDigits(int value);
