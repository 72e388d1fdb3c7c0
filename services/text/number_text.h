// Numbers to text and back, the way the drills show and read them.
#pragma once

#include <string>
#include <string_view>

namespace drills {

// Value of the longest leading decimal number: blanks skipped, optional sign, digits,
// optional point and digits, optional E/e exponent. 0 when there is none.
double text_to_number(std::string_view text);

// A 32-bit value to 7 significant digits, trailing zeros dropped, no 0 before the point,
// a leading blank when not negative; exponent form (" 2.5E+07") outside 0.0001 - 9999999.
std::string number_to_text(double value);

// A whole number in decimal with zeros before it to at least `digits` digits ("0042").
std::string padded_whole(long long value, int digits);

} // namespace drills
