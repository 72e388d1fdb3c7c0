// The constant data of the series-circuit drill: palette, the numbered equation list, the
// label slots of the circuit, the screen texts, and the fifteen problems with their worked
// solution lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drills/common/palette.h"
#include "drills/common/prompts.h"
#include "services/screen/cp437.h"

namespace drills::vodrick {

// Set in this order at start-up; attributes 8 and 14 keep their defaults.
inline constexpr std::array<PaletteEntry, 5> palette_entries{{{0, 63}, {1, 49}, {2, 44}, {3, 50}, {4, 25}}};

inline constexpr int panel_attribute = 1;  // the circuit panel
inline constexpr int number_attribute = 2; // equation numbers, instructions, prompts
inline constexpr int meter_attribute = 3;  // voltmeters and their readings
inline constexpr int text_attribute = 8;   // equations, problem line, worked lines
inline constexpr int label_attribute = 14; // values lettered on the circuit
inline constexpr int wire_attribute = 0;   // the circuit's lines

// ---- Equation list ----

struct EquationEntry {
    std::string_view number; // "1)" … "10)"
    std::string_view text;   // with its leading blank
    int row;
    int column; // where the number starts; every ")" of the right column falls in column 60
};

inline constexpr std::array<EquationEntry, 10> equations{{
    {"1)", " IT = ET / RT", 2, 3},
    {"2)", " RT = R1 + R2 + R3", 4, 3},
    {"3)", " IT = I1 = I2 = I3", 6, 3},
    {"4)", " ET = IT x RT", 8, 3},
    {"5)", " ET = E1 + E2 + E3", 10, 3},
    {"6)", " E1 = I1 x R1", 2, 59},
    {"7)", " E2 = I2 x R2", 4, 59},
    {"8)", " E3 = I3 x R3", 6, 59},
    {"9)", " E2-3 = I(R2 + R3)", 8, 59},
    {"10)", " E1-2 = I(R1 + R2)", 10, 58},
}};

// ---- Circuit ----

// The loop's wires, battery and the three zigzags, then the ammeter circle over its gap.
inline constexpr std::string_view circuit_path =
    "C0BM232,35"
    "D20BD19D22BL27R54BL27BD7BL13R26BL14D22R1"
    "C0BM232,35"
    "R55E4F8E8F8E8F8E8F4R55"
    "D26M+4,+4M-10,+5M+10,+5M-10,+5M+10,+5M-10,+5M+10,+5M-4,+4D26"
    "L55G4H8G8H8G8H8G8H4L55";
inline constexpr int ammeter_x = 233, ammeter_y = 65, ammeter_radius = 12;

struct PanelBox {
    int x1, y1, x2, y2;
};
inline constexpr PanelBox circuit_panel{185, 3, 450, 158};
// The work area below the panel, cleared to the screen's right edge so that a worked line
// ending in column 80 leaves nothing behind.
inline constexpr PanelBox work_area{1, 165, 639, 340};

// Where each label slot is lettered; set again before every problem because lettering moves
// a slot's point to the end of its text.
struct SlotPoint {
    std::int16_t x, y;
};
enum Slot { r1_slot, r2_name_slot, r2_value_slot, r3_slot, battery_slot, current_slot };
inline constexpr std::array<SlotPoint, 6> slot_points{{
    {287, 43},  // "R1 = " and R1, under R1
    {407, 70},  // "R2", right of R2
    {407, 82},  // R2's value
    {287, 110}, // "R3 = " and R3, over R3
    {200, 107}, // the battery
    {188, 62},  // the current, then "  A" inside the ammeter
}};
inline constexpr std::string_view r1_prefix = "R1 = ";
inline constexpr std::string_view r2_name = "R2";
inline constexpr std::string_view r3_prefix = "R3 = ";
inline constexpr std::string_view ammeter_suffix = "  A";

// The three voltmeters, in the order of the meter readings.
enum Meter { e1_meter, e3_meter, e2_3_meter };
struct MeterDrawing {
    std::string_view leads; // drawn before the circle, or after it for E2-3
    bool leads_after_circle;
    int circle_x, circle_y, radius;
    std::int16_t reading_x, reading_y;
};
inline constexpr std::array<MeterDrawing, 3> meters{{
    {"C3BM275,34U20R25BR30R25D20", false, 315, 15, 14, 302, 12},       // across R1, above the top wire
    {"C3BM275,125D20R25BR30R25U20", false, 315, 146, 14, 302, 143},    // across R3, below the bottom wire
    {"C3BM231,125M300,88BM323,76M397,36", true, 312, 82, 14, 299, 79}, // from corner to corner
}};

enum class Fault { none, r2_shorted, r2_open, r2_and_r3_shorted, r2_battery };

inline constexpr std::string_view r2_shorted_path = "C0BM397,55L20D50R20";
inline constexpr PanelBox r2_open_box{390, 55, 430, 110};
inline constexpr std::string_view r2_and_r3_shorted_path = "C0BM231,125M396,37";
inline constexpr std::string_view r2_battery_path = "C0BM398,55D20NL20NR20BD5NL10NR10D40";
inline constexpr std::string_view r2_battery_label = "8V";
inline constexpr SlotPoint r2_battery_label_point{370, 65};

// ---- Screen texts ----

inline constexpr std::array<std::string_view, 4> instructions{
    "THE PROGRAM WILL RANDOMLY GENERATE SERIES CIRCUITS WITH VARIOUS UNKNOWNS.",
    "   USING THE LIST ABOVE, YOU WILL SOLVE THE CIRCUIT BY ENTERING THE NUMBER OF",
    "   EACH REQUIRED EQUATION. THE COMPUTER WILL DO THE ALGEBRAIC REARRANGEMENT",
    "   AND CALCULATIONS.",
};
inline constexpr int instructions_row = 13, instructions_column = 4;
inline constexpr std::string_view begin_prompt = "PRESS ANY KEY TO BEGIN";
inline constexpr int begin_row = 18, begin_column = 30;

inline constexpr std::string_view problem_word = "PROBLEM: ";
inline constexpr std::string_view find_word = "FIND ";
inline constexpr std::string_view requires_word = " --- REQUIRES ";
inline constexpr std::string_view equations_word = " EQUATIONS";
inline constexpr int problem_row = 13, problem_column = 12;
inline constexpr int first_step_row = 15;

inline constexpr PromptPlace another_problem_place{23, 30, number_attribute};

// ---- Problems ----

inline constexpr int problem_count = 15;
inline constexpr std::string_view no_current = "   ";

// What a problem letters and draws on the circuit; an empty text is not lettered, an empty
// meter reading draws no meter.
struct CircuitRow {
    std::string_view battery, r1, r2, r3;
    std::string_view current;                       // three characters
    std::array<std::string_view, 3> meter_readings; // E1, E3, E2-3
    Fault fault;
    std::string_view find; // printed after "FIND "
};

// clang-format off
inline constexpr std::array<CircuitRow, problem_count> circuits{{
    // battery, R1, R2, R3, current, {E1, E3, E2-3 readings}, fault, quantity to find
    {"50V", "15",   "25",   "50",   no_current, {"",    "",    ""},    Fault::none,              "CIRCUIT CURRENT"},
    {"ET",  "10",   "30",   "25",   ".35",      {"",    "",    ""},    Fault::none,              "BATTERY VOLTAGE"},
    {"25V", "5K",   "2.2K", "6.8K", no_current, {"",    "",    ""},    Fault::none,              "E2 VOLTAGE"},
    {"75V", "20",   "15",   "?",    ".60",      {"",    "",    ""},    Fault::none,              "VALUE OF R3"},
    {"30V", "?",    "150",  "100",  no_current, {"",    "10V", ""},    Fault::none,              "VALUE OF R1"},
    {"50V", "?",    "20",   "40",   no_current, {"35V", "",    ""},    Fault::none,              "CIRCUIT CURRENT"},
    {"45V", "?",    "20",   "?",    no_current, {"10V", "15V", ""},    Fault::none,              "E2 VOLTAGE"},
    {"ET",  "2K",   "3K",   "4K",   no_current, {"",    "",    "35V"}, Fault::none,              "BATTERY VOLTAGE"},
    {"60V", "?",    "?",    "?",    ".40",      {"18V", "14V", ""},    Fault::none,              "VALUE OF R2"},
    {"38V", "1.6K", "2.7K", "?",    no_current, {"",    "",    "30V"}, Fault::none,              "VALUE OF R3"},
    {"10V", "1K",   "1K",   "1K",   no_current, {"",    "",    ""},    Fault::r2_shorted,        "CIRCUIT CURRENT"},
    {"10V", "1K",   "",     "1K",   no_current, {"",    "",    ""},    Fault::r2_open,           "CIRCUIT CURRENT"},
    {"10V", "5K",   "1K",   "3K",   no_current, {"",    "",    ""},    Fault::r2_and_r3_shorted, "E3 VOLTAGE"},
    {"20V", "4K",   "",     "2K",   no_current, {"",    "",    ""},    Fault::r2_battery,        "CIRCUIT CURRENT"},
    {"50V", "100",  "",     "400",  no_current, {"",    "",    ""},    Fault::r2_open,           "E1 VOLTAGE"},
}};
// clang-format on

// One solution step: the equation to press and the line the drill prints after it. A line
// that starts with an equation of the list names it in from_equation (0: none) and holds
// only what follows it. A problem has as many steps as it has rows here, in order.
struct StepRow {
    int problem;
    int step;
    int equation;
    int from_equation;
    PcLine rest;
};

// clang-format off
inline constexpr std::array<StepRow, 36> steps{{
    // problem, step, required equation, equation the line starts with, the rest of the line
    {1,  1, 2, 2, " = 15 + 25 + 50 = 90Ω"},
    {1,  2, 1, 1, " = 50 / 90 = .556A"},
    {2,  1, 2, 2, " = 10 + 30 + 25 = 65Ω"},
    {2,  2, 4, 4, " = .35 x 65 = 22.7V"},
    {3,  1, 2, 2, " = 5 + 2.2 + 6.8 = 14KΩ"},
    {3,  2, 1, 1, " = 25 / 14000 = 1.78mA"},
    {3,  3, 7, 7, " = .00178 x 2200 = 3.91V"},
    {4,  1, 4, 0, "RT = ET / IT = 75 / .60 = 125Ω"},
    {4,  2, 2, 0, "R3 = RT - R1 - R2 = 125 - 20 -15 = 90Ω"},
    {5,  1, 8, 0, "I = E3 / R3 = 10 / 100 = .10A"},
    {5,  2, 1, 0, "RT = ET / IT = 30 / .1 = 300Ω"},
    {5,  3, 2, 0, "R1 = RT - R2 - R3 = 300 - 150 - 100 = 50Ω"},
    {6,  1, 5, 0, "E2 + E3 = ET - E1 = 50 - 35 = 15V"},
    {6,  2, 9, 0, "I = E2-3 / (R2 + R3) = 15 / (20 + 40) = .25A"},
    {7,  1, 5, 0, "E2 = ET - E1 - E3 = 45 - 10 - 15 = 20V"},
    {8,  1, 9, 0, "I = E2-3 / (R2+R3) = 35 / 7000 = .005A"},
    {8,  2, 6, 6, " = .005 x 2000 = 10V"},
    {8,  3, 5, 5, " = 10 + 35 = 45V"},
    {9,  1, 5, 0, "E2 = ET - E1 - E3 = 60 - 18 - 14 = 28V"},
    {9,  2, 7, 0, "R2 = E2 / I2 = 28 / .4 = 70Ω"},
    {10, 1, 5, 0, "E1 = ET - E2 - E3 = 38 - 30 = 8V"},
    {10, 2, 6, 0, "I = E1 / R1 = 8 / 1600 = .005A"},
    {10, 3, 1, 0, "RT = ET / I = 38 / .OO5 = 7.6KΩ"}, // ".OO5": letters O after the point
    {10, 4, 2, 0, "R3 = RT - R1 - R2 = 7.6K -1.6K -2.7K = 3.3KΩ"},
    {11, 1, 2, 0, "RT = R1 + R2 + R3 = 1K + 0 + 1K = 2KΩ"},
    {11, 2, 1, 0, "IT = ET / RT = 10 / 2000 = 5mA"},
    {12, 1, 2, 0, "RT = R1 + R2 + R3 = 1K + INF. +1K = INF."},
    {12, 2, 1, 0, "IT = ET / RT = 10V / INFINITE = 0"},
    {13, 1, 2, 0, "RT = R1 + R2 + R3 = 5K + 0 + 0 = 5KΩ"},
    {13, 2, 1, 0, "IT = ET / RT = 10 / 5000 = 2mA"},
    {13, 3, 8, 0, "E3= I3 x R3 = .002 x 0 = 0V"},
    {14, 1, 2, 0, "RT = R1 + R3 = 4K + 2K = 6KΩ"},
    {14, 2, 4, 0, "IT = ET / RT = (20 - 8) / 6000 = 2mA"},
    {15, 1, 2, 0, "RT = R1 + R2 + R3 = 100 + INF. + 400 = INF."},
    {15, 2, 1, 0, "IT = ET / RT = 50 / INFINITE = 0"},
    {15, 3, 6, 0, "E1 = I1 x R1 = 0 x 100 = 0V"},
}};
// clang-format on

// Said to a screen reader as each circuit is drawn; its description stays on the picture.
inline constexpr std::string_view new_problem_words = "A new circuit is on the screen.";

} // namespace drills::vodrick
