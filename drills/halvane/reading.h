// Ranges and readings of the voltmeter drill: the range table, the reading the pointer shows on
// a range, the value an answer is compared with, its tolerance, and the range label.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "drills/halvane/bank.h"

namespace drills::halvane {

struct RangeEntry {
    float full_scale = 0; // volts at the end of the scale
    int places = 0;       // decimal places the student is asked for
};
using RangeTable = std::array<RangeEntry, range_count>;

// Pairs of full scale and places from comma-separated text; missing items stay 0.
RangeTable read_range_table(std::string_view text);

// The values of one problem, all 32-bit like the meter's arithmetic.
struct Reading {
    float V = 0; // the exact reading of the pointer on the range
    float r = 0; // V rounded to log10(A) decimals, halves up: what is shown afterwards
    float X = 0; // the first L characters of number_to_text(r): what the answer is compared with
    float T = 0; // the tolerance
};

Reading work_out_reading(const RangeEntry& range, const RangeSettings& settings, int pointer_pos);

// X − T ≤ answer ≤ X + T. Compared in double with a margin of a thousandth of the range's last
// place, so that a typed value exactly one tolerance away counts right whatever the float
// rounding of X and T.
bool is_within_tolerance(double answer, const Reading& reading, int places);

std::string range_label(float full_scale); // number_to_text(full scale) + " VOLT RANGE"

} // namespace drills::halvane
