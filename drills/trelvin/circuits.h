// The ten circuit drawings of the series-parallel drill. Each circuit is one draw string,
// assembled at run time from a small table of pieces (resistor zigzags, leads with resistors,
// parallel pairs, the battery, plain leads); a piece may splice in any piece above it by
// writing its name in braces. All lines are in attribute 8; the leads are two or three pixels
// thick, made by drawing the same piece again one pixel to the side.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace drills {
class Display;
}

namespace drills::trelvin {

// Where the pen stands after a piece: an offset from where the piece began, or, for a piece
// that moves to points of its own, the point itself.
struct PenEnd {
    int x = 0;
    int y = 0;
    bool absolute = false;
};
constexpr PenEnd offset(int x, int y)
{
    return {x, y, false};
}
constexpr PenEnd ends_at(int x, int y)
{
    return {x, y, true};
}

struct Piece {
    std::string_view name;
    std::string_view value; // draw commands, with {name} for a piece listed above
    PenEnd pen_ends;
};

// In building order: each piece uses only pieces above it.
inline constexpr std::array<Piece, 24> pieces{{
    // A vertical resistor zigzag, 22 px high, from 4 px left to 2 px right of the lead.
    {"zigzag_v", "C8M+2,+2M-6,+3M+6,+3M-6,+3M+6,+3M-6,+3M+6,+3M-2,+2", offset(0, 22)},
    // A vertical lead with one resistor in its middle, and the same 3 px thick.
    {"leg_r1", "C8D38{zigzag_v}D38", offset(0, 98)},
    {"leg_r1_thick", "{leg_r1}BR1BU98{leg_r1}BR1BU98{leg_r1}", offset(2, 98)},
    // A vertical lead with three resistors in series, and the same 3 px thick.
    {"leg_r3", "C8D8{zigzag_v}D8{zigzag_v}D8{zigzag_v}D8", offset(0, 98)},
    {"leg_r3_thick", "{leg_r3}BR1BU98{leg_r3}BR1BU98{leg_r3}", offset(2, 98)},
    // A resistor, then a bar 60 px wide at 58 px down, from which two resistors hang 30 px left
    // and right, joined again by a bar at the bottom.
    {"leg_r1_pair", "C8D18{zigzag_v}D18NL30L30D8{zigzag_v}D10BU40R60D8{zigzag_v}D10L60BR30", offset(0, 98)},
    // The parallel pair alone, 40 px high; 3 px thick with a 3 px lead 19 px down; then a 3 px
    // resistor and a 3 px lead 18 px down.
    {"pair", "NL30L30D8{zigzag_v}D10BU40R60D8{zigzag_v}D10L60BR30", offset(0, 40)},
    {"pair_stub_thick", "{pair}BU40BR1{pair}BU40BR1{pair}ND19BL1ND19BL1D19", offset(0, 59)},
    {"pair_r_leg", "{pair_stub_thick}{zigzag_v}BU22BR1{zigzag_v}BU22BR1{zigzag_v}BL1ND18BL1ND18BL1D18",
     offset(-1, 99)},
    // leg_r1_pair 3 px thick, with one more line under its upper bar.
    {"leg_r1_pair_thick", "{leg_r1_pair}BR1BU98{leg_r1_pair}BR1BU98{leg_r1_pair}BU39BL30R60BL30BD39",
     offset(2, 98)},
    // A horizontal lead 128 px long with a resistor zigzag in its middle.
    {"run_r", "C8R47E2F5E5F5E5F5E5F2R47", offset(128, 0)},
    // A vertical lead with one resistor, 66 px, and the same 3 px thick.
    {"leg_short", "D22{zigzag_v}D22", offset(0, 66)},
    {"leg_short_thick", "{leg_short}BR1BU66{leg_short}BR1BU66{leg_short}", offset(2, 66)},
    // Circuit 6's lower tap: a 2 px lead from (310,85) to x = 390, then a 3 px resistor from
    // y = 91 to 113; and the lead from it down to the bottom rail, x 178 to 468 on rows 120-121.
    {"side_tap", "BM310,85NR80BD1R80ND5BL1ND5BD5{zigzag_v}BU22BR1{zigzag_v}BR1BU22{zigzag_v}",
     ends_at(391, 113)},
    {"side_return", "BL1ND7BL1D7BM178,120NR290BD1R290", ends_at(468, 121)},
    // run_r 2 px thick.
    {"run_r_thick", "{run_r}BL128BD1{run_r}", offset(128, 1)},
    // The battery on a vertical lead: 46 px of lead, a long plate 40 px wide, a short plate
    // 20 px wide 6 px below it, then 45 px of lead (plates and lead 2 px thick).
    {"battery", "C8ND46BL1D46BL20R40BD1BL40R40BL20BD6BL10R20BD1BL20R20BL10ND45BL1D45", offset(-2, 99)},
    // Plain 2 px horizontal leads.
    {"wire_130", "NR130BD1R130", offset(130, 1)},
    {"wire_65", "NR65BD1R65", offset(65, 1)},
    // From the battery's top at (180,20): the top lead with a resistor to x = 308, then a
    // resistor leg down to the bottom.
    {"front_r1_r2", "BM180,20{run_r_thick}{leg_r1_thick}BU99BL1", ends_at(309, 20)},
    // Circuit 8's side loop: a resistor lead from (280,70) to the right, a 3 px lead down at
    // x = 406 to 408, a resistor lead back along y = 120, and the bottom rail on to x = 178.
    {"loop_r5_r6", "BM280,70{run_r_thick}ND50BL1ND50BL1D50BM277,120{run_r_thick}BL129NL98BU1NL98",
     ends_at(276, 120)},
    // 2 px bottom rails: 260 px to the left; a step 30 px right, then 288 px to the left.
    {"rail_260", "NL260BD1L260", offset(-260, 1)},
    {"rail_288", "BR30NL288BD1L288", offset(-258, 1)},
    // The battery at the left, with its top at (180,20).
    {"battery_prefix", "BM180,20{battery}", ends_at(178, 119)},
}};

// The ten circuits, circuit n for problem n. Each begins with an absolute move, so the pen
// left over from earlier drawing does not matter; circuits 1-9 are drawn after battery_prefix.
inline constexpr std::array<std::string_view, 10> circuit_values{
    // a top lead resistor, a middle leg resistor, a second top resistor, then on the right a
    // resistor over a parallel pair; bottom rail
    "{front_r1_r2}{run_r_thick}BU1{leg_r1_pair_thick}BR30NL290BD1L290",
    // a top lead resistor, a middle leg resistor, a plain top lead to a right leg resistor
    "{front_r1_r2}{wire_130}BL2{leg_r1_thick}NL260BD1L260",
    // a top lead resistor, a middle leg, a second top resistor, a right leg resistor
    "{front_r1_r2}{run_r_thick}{leg_r1_thick}NL261BD1L261",
    // a plain top lead, a middle leg resistor, a plain top lead to a right leg with a resistor
    // over a parallel pair
    "BM180,20{wire_130}{leg_r1_thick}BU99BL2{wire_130}{leg_r1_pair_thick}BR30NL294BD1L294",
    // a top lead resistor, a middle leg, a plain top lead to a right leg resistor, and a
    // resistor in the bottom lead beside the battery
    "{front_r1_r2}{wire_130}{leg_r1_thick}BM179,118{run_r_thick}BU1BR1{wire_130}",
    // a middle column of three resistors; from the tap under the first, a lead to a far-right
    // resistor leg; from the tap under the second, a lead to a nearer resistor
    "BM180,20{wire_130}BL2{leg_r3_thick}BU65NR160BD1R160BL2{leg_short_thick}{side_tap}{side_return}",
    // as circuit 3, plus a resistor in the bottom lead beside the battery
    "{front_r1_r2}{run_r_thick}{leg_r1_thick}NL132BD1L132BM178,119{run_r_thick}",
    // a top lead to a parallel pair at x = 248 and 308, then a resistor down the middle, with a
    // side loop of two resistors in series across it
    "BM180,20{wire_130}BM278,21{pair_r_leg}BM249,60R59{loop_r5_r6}",
    // a resistor leg straight across the battery, a top resistor, then two resistor legs side
    // by side
    "BM180,20{wire_65}{leg_r1_thick}BU99BL2{run_r_thick}BL2{leg_r1_thick}BU99{wire_65}BL2{leg_r1_thick}{rail_"
    "260}",
    // a resistor leg on the left, the battery in the middle at x = 310, a right leg with a
    // resistor over a parallel pair
    "BM180,20{leg_r1_thick}BU99BL2{wire_130}{battery}BU100{wire_130}BL2{leg_r1_pair_thick}{rail_288}",
};

// The position of a piece in `pieces`, or pieces.size() when there is none of that name.
constexpr std::size_t piece_index(std::string_view name)
{
    for (std::size_t k = 0; k < pieces.size(); ++k)
        if (pieces[k].name == name) return k;
    return pieces.size();
}

// The assembled draw strings of one cycle.
struct CircuitStrings {
    std::array<std::string, pieces.size()> piece; // in the order of `pieces`
    std::array<std::string, 10> circuit;          // circuit[n - 1] for problem n
    const std::string& battery_prefix() const { return piece[piece_index("battery_prefix")]; }
};

// Splices the pieces into one another in table order, then into the ten circuits.
CircuitStrings build_circuits();

// The whole draw string of problem n's picture: circuit 10 draws its own battery in the
// middle; circuits 1-9 follow battery_prefix.
std::string circuit_drawing(const CircuitStrings& strings, int n);

// Draws problem n's circuit in one draw_path call.
void draw_circuit(Display& display, const CircuitStrings& strings, int n);

} // namespace drills::trelvin
