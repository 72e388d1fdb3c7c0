// Exact conversions between doubles and decimal text, with whole-number arithmetic alone: the
// browser build's <charconv> for floating point (std_compat.h), so that a page needs neither
// the C library's printf nor its strtod (with their long double arithmetic, a tenth of a
// page). Each gives what the C library gives: the value correctly rounded, ties to even.
#pragma once

#include <cstddef>
#include <system_error>

namespace drills::decimal {

// How a value is written: printf's %.*g or %.*e, with the same digits and layout.
enum class Layout { general, scientific };

struct Written {
    char* end;       // past the last character written
    std::errc error; // value_too_large when the text does not fit in [first, last)
};

// value with `precision` significant digits (%.*g: trailing zeros dropped; 0 counts as 1) or
// `precision` digits after the point (%.*e), precision at most 17: what a double holds.
Written write(char* first, char* last, double value, Layout layout, int precision);

struct Read {
    const char* end; // past the last character of the number
    std::errc error; // invalid_argument (no number), result_out_of_range (beyond a double)
    double value;
};

// The double nearest the decimal number at the start of [first, last): an optional '-',
// digits with an optional '.' among or after them, an optional exponent (e or E, an optional
// sign, digits). A value beyond the doubles, or one that rounds to zero, is out of range.
Read read(const char* first, const char* last);

} // namespace drills::decimal
