// The title banner of the Ohm's-law drill: the orange frame band, the three drawn formulas
// I = E/R, E = IR and R = E/I with their unit labels, and the framed work area.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace drills {
class Display;
}

namespace drills::quastor {

// The banner's drawing in words, for a screen reader.
inline constexpr std::string_view banner_description =
    "Three formulas drawn across the top: I = E over R, for amps; E = I times R, for volts; R = E over I, "
    "for ohms.";

// Where formula k is drawn from, and the string that floods its three letters.
struct Formula {
    int x;
    int y;
    std::string_view fill;
};
inline constexpr std::array<Formula, 3> formulas{{
    {45, 50, "BM46,49P8,15BR40P8,15BU16P8,15"},
    {257, 50, "BM258,40P2,15BR32P2,15BR12P2,15"},
    {482, 50, "BM483,49P3,15BR40P3,15BU16P3,15"},
}};

// The outlines of formula k (0: I = E/R, 1: E = IR, 2: R = E/I) at scale 8, from the pen at
// the formula's point; its fill string floods the three letters.
std::string formula_path(int k);

// Leaves the text attribute at 8 and the work area (35,85)-(605,315) blank.
void draw_title_banner(Display& display);

} // namespace drills::quastor
