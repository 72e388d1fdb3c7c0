// The constant data of the parallel-circuit drill: palette, the label slots' points, the
// title page's texts, and the 16 problems with their labels, questions and expected answers.
#pragma once

#include <array>
#include <string_view>

#include "drills/common/palette.h"
#include "drills/common/prompts.h"
#include "services/screen/cp437.h"

namespace drills::bramlin {

inline constexpr std::array<PaletteEntry, 3> palette_entries{{{0, 63}, {2, 46}, {1, 44}}};

inline constexpr int band_attribute = 2;  // the frame's band and the circuit area
inline constexpr int line_attribute = 8;  // lines, the panel's outline, questions and prompts
inline constexpr int label_attribute = 1; // the problem's labels and the title page's instructions
inline constexpr int arrow_attribute = 0;

struct Point {
    int x;
    int y;
};

inline constexpr int slot_count = 17;

// Where each label slot's first character starts (top-left corner), slot 1 first.
inline constexpr std::array<Point, slot_count> slot_points{{
    {150, 6},   // 1: top wire, left of branch 1 (the battery current)
    {175, 80},  // 2: branch 1
    {147, 129}, // 3: bottom wire, left of branch 1
    {250, 6},   // 4: top wire, between branches 1 and 2
    {280, 80},  // 5: branch 2
    {247, 129}, // 6: bottom wire, between branches 1 and 2
    {350, 6},   // 7: top wire, between branches 2 and 3
    {385, 80},  // 8: branch 3
    {347, 129}, // 9: bottom wire, between branches 2 and 3
    {450, 6},   // 10: top wire, between branches 3 and 4
    {485, 80},  // 11: branch 4
    {447, 129}, // 12: bottom wire, between branches 3 and 4
    {70, 70},   // 13: battery
    {230, 69},  // 14: resistor R1
    {340, 69},  // 15: resistor R2
    {440, 69},  // 16: resistor R3
    {540, 69},  // 17: resistor R4
}};

// The resistor names, lettered through slots 1 to 4 at these points.
inline constexpr std::array<std::string_view, 4> resistor_names{"R1", "R2", "R3", "R4"};
inline constexpr std::array<Point, 4> resistor_name_points{{{220, 57}, {330, 57}, {430, 57}, {530, 57}}};

inline constexpr std::string_view title = "****  PARALLEL CIRCUITS  ****";
inline constexpr std::array<std::string_view, 3> instructions{
    "THIS PROGRAM RANDOMLY GENERATES VARIOUS UNKNOWNS FOR THE PARALLEL",
    "CIRCUIT ABOVE. SOME PROBLEMS WILL HAVE MORE THAN 1 UNKNOWN. AT THE",
    "PROMPT, TYPE IN THE VALUE OF THE REQUIRED UNKNOWN, THEN PRESS ENTER.",
};
inline constexpr std::string_view press_any_key = "PRESS ANY KEY TO BEGIN";
inline constexpr PromptPlace another_problem_place{22, 30, line_attribute};
inline constexpr std::string_view fuse_text = " FUSE ";

struct Label {
    int slot; // 1-17
    std::string_view text;
};

struct Question {
    std::string_view stem;
    std::string_view tail; // joined to the stem; empty for most questions
    std::string_view expected;
};

struct Problem {
    int size; // branches drawn: 2, 3 or 4
    std::array<Label, 7> labels{};
    std::array<Question, 3> questions{};
    bool fuse = false; // " FUSE " over the top wire at row 3, column 19
};

inline constexpr std::string_view in_milliamperes = "IN MILLIAMPERES ? ";

inline constexpr auto r3_minimum =
    pc_text("WHAT IS THE MINIMUM VALUE OF R3 IN KΩ IF IT CANNOT EXCEED 22 MA ? ");
inline constexpr auto r_over_n = pc_text("USING RT = R / N, WHAT VALUE OF R3 IN KΩ YIELDS RT=2.5KΩ ? ");
inline constexpr auto fuse_loads =
    pc_text("HOW MANY 100Ω LOADS CAN BE ADDED WITHOUT BLOWING THE 15A FUSE ? ");
inline constexpr auto power_rating = pc_text("USING E² / R, DETERMINE R2 POWER RATING IN WATTS. ");
inline constexpr auto product_over_sum = pc_text("USING PRODUCT OVER THE SUM, CALCULATE RT IN KΩ ");

// Problem k of the deck is problems[k - 1].
inline constexpr std::array<Problem, 16> problems{{
    {4, {{{1, "45 mA"}, {2, "32 mA"}, {6, "IC"}}}, {{{"WHAT IS THE VALUE OF IC ", in_milliamperes, "13"}}}},
    {3,
     {{{1, "17 MA"}, {13, "60V"}, {14, "5K"}, {15, "12K"}, {16, "3K"}}},
     {{{"WHICH RESISTOR (1,2,3) HAS BURNED OUT (OPENED) ? ", "", "3"}}}},
    {3, {{{1, "IT"}, {13, "12V"}, {14, "2K"}, {15, "3K"}}}, {{{r3_minimum.view(), "", "1"}}}},
    {2,
     {{{1, "3.0 A"}, {4, "I2"}, {13, "30V"}, {14, "15"}}},
     {{{"WHAT IS THE VALUE OF I2 IN AMPERES ? ", "", "1"},
       {"WHAT IS THE VALUE OF R2 IN OHMS ? ", "", "30"}}}},
    {4,
     {{{2, "4.1A"}, {3, "10A"}, {4, "5.9A"}, {5, "1.9A"}, {8, "2.2A"}, {9, "4.2A"}, {10, "2.0A"}}},
     {{{"WHICH VALUE OF CURRENT IS INCORRECT BECAUSE OF A FAULTY AMMETER ? ", "", "1.9"},
       {"WHAT SHOULD IT READ ? ", "", "1.7"}}}},
    {3, {{{14, "10K"}, {15, "10K"}}}, {{{r_over_n.view(), "", "5"}}}},
    {4,
     {{{1, "65 MA"}, {4, "40 MA"}, {9, "35 MA"}, {10, "25 MA"}}},
     {{{"WHAT IS THE VALUE OF I1 ", in_milliamperes, "25"},
       {"WHAT IS THE VALUE OF I2 ", in_milliamperes, "5"},
       {"WHAT IS THE VALUE OF I3 ", in_milliamperes, "10"}}}},
    {4,
     {{{1, "3 MA"}, {13, "ET"}, {14, "20K"}, {15, "20K"}, {16, "20K"}, {17, "20K"}}},
     {{{"USING OHMS LAW, WHAT IS THE VALUE OF ET IN VOLTS ? ", "", "15"}}}},
    {4,
     {{{1, "IT"}, {13, "100V"}, {14, "10K"}, {15, "20K"}, {16, "25K"}, {17, "50K"}}},
     {{{"USING IT=I1+I2+I3+I4, WHAT IS THE VALUE OF IT ", in_milliamperes, "21"},
       {"WHICH RESISTOR (1,2,3,4) HAS BURNED OUT IF IT MEASURES 11 MA ? ", "", "1"}}}},
    {4,
     {{{13, "200V"}, {14, "100"}, {15, "100"}, {16, "100"}, {17, "100"}}},
     {{{fuse_loads.view(), "", "3"}}},
     true},
    {4, {{{13, "10V"}, {14, "20"}, {15, "10"}, {16, "30"}, {17, "50"}}}, {{{power_rating.view(), "", "10"}}}},
    {2, {{{14, "3K"}, {15, "6K"}}}, {{{product_over_sum.view(), "", "2"}}}},
    {2,
     {{{1, "8A"}, {2, "3A"}, {13, "ET"}, {15, "40"}}},
     {{{"USING ET = I2 x R2, COMPUTE ET IN VOLTS ", "", "200"}}}},
    {3,
     {{{1, "15A"}, {5, "8A"}, {13, "ET"}, {15, "30"}, {16, "60"}}},
     {{{"WHAT IS ET IN VOLTS ? ", "", "240"},
       {"CALCULATE I3 IN AMPERES ", "", "4"},
       {"WHAT IS THE OHMIC VALUE OF R1 ? ", "", "80"}}}},
    {3,
     {{{14, "8"}, {15, "8"}, {16, "12"}}},
     {{{"USING PRODUCT OVER THE SUM TWICE, CALCULATE RT IN OHMS ", "", "3"}}}},
    {4,
     {{{1, "IT"}, {13, "100V"}}},
     {{{"EACH LOAD USES 25 WATTS. COMPUTE IT IN AMPERES USING PT = ET x IT. ", "", "1"}}}},
}};

} // namespace drills::bramlin
