// The constant data of the series-parallel drill: the palette, the title texts and the ten
// problems, each with up to seven value labels on its circuit and three questions with the
// answers expected as typed text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drills/common/palette.h"
#include "drills/common/prompts.h"
#include "services/screen/cp437.h"

namespace drills::trelvin {

// ---- Screen ----

inline constexpr std::array<PaletteEntry, 3> palette_entries{{{2, 46}, {1, 44}, {3, 25}}};
inline constexpr PaletteEntry text_area_white{0, 63}; // set once the frame is on show

inline constexpr int band_attribute = 2;   // the frame's band and the circuit's background
inline constexpr int lines_attribute = 8;  // frame lines, circuits, questions
inline constexpr int answer_attribute = 1; // entries, messages, revealed answers
inline constexpr int prompt_attribute = 3;
inline constexpr int label_attribute = 0;

// ---- Title screen ----

struct PlacedText {
    int attribute;
    int row;
    int column;
    std::string_view text;
};
inline constexpr std::array<PlacedText, 6> title_texts{{
    {1, 12, 23, "**** SERIES-PARALLEL CIRCUITS ****"},
    {8, 14, 5, "THIS PROGRAM RANDOMLY GENERATES VARIOUS SERIES-PARALLEL CONFIGURATIONS."},
    {8, 15, 5, "EACH CIRCUIT REQUIRES 3 ANSWERS. AFTER YOU HAVE TYPED IN YOUR ANSWER,"},
    {8, 16, 5, "PRESS ENTER."},
    {1, 18, 18, "TO TOGGLE SOUND ON/OFF AT ANY TIME, PRESS F1"},
    {3, 23, 28, "TO BEGIN, PRESS ANY KEY"},
}};

inline constexpr PromptPlace another_problem_place{22, 30, prompt_attribute};
inline constexpr std::string_view right_try_jingle = "T255 O2 L16 CEG O3 CEG";

// ---- Problems ----

// A bank text written in UTF-8 and kept as code page 437 bytes (Ω is 234, ² is 253).
using BankText = PcLine;

inline constexpr int label_slots = 7;

// Slot 0 marks a row the problem does not use: that slot keeps its text and position.
struct LabelRow {
    int slot = 0;
    std::string_view text;
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct QuestionRow {
    BankText question; // ends in a blank: the entry starts one cell after it
    std::string_view answer;
};

struct ProblemRow {
    std::array<LabelRow, label_slots> labels;
    std::array<QuestionRow, 3> questions;
};

// Slot 1 is the battery's label; the flow puts it at (120, 67) for problems 1-9.
inline constexpr std::array<ProblemRow, 10> problems{{
    // Problem 1
    {{{
         {1, "ET", 120, 67},    // battery
         {2, "55V", 230, 7},    // resistor in the top lead, left
         {3, "45V", 268, 67},   // first vertical resistor (left of it)
         {4, "R3-15V", 360, 7}, // resistor in the top lead, right
         {5, "20V", 445, 47},   // upper resistor of the right leg
         {6, "R5", 370, 95},    // left resistor of the lower pair
         {7, "R6", 475, 95},    // right resistor of the lower pair
     }},
     {{
         {"USING KVL, DETERMINE THE E6 VOLTAGE. ", "10"},
         {"R5 = R6 = 10K. USING KCL, COMPUTE I3 IN MILLIAMPERES. ", "2"},
         {"USING KVL, FIND THE VALUE OF ET. ", "100"},
     }}},
    // Problem 2
    {{{
         {1, "ET", 120, 67},     // battery
         {2, "7K", 230, 7},      // resistor in the top lead
         {3, "R2-10K", 315, 67}, // middle vertical resistor (right of it)
         {4, "R3-10K", 445, 67}, // right vertical resistor
     }},
     {{
         {"FIND RT IN KΩ ", "12"},
         {"E2 = 10V. USING ET = IT x RT, CALCULATE ET IN VOLTS. ", "24"},
         {"IF R3 SHORTS, WHAT IS THE VALUE OF RT IN KΩ ? ", "7"},
     }}},
    // Problem 3
    {{{
         {1, "24V", 120, 67},   // battery
         {2, "R1-2K", 230, 7},  // resistor in the top lead, left
         {3, "R2", 270, 67},    // middle vertical resistor (left of it)
         {4, "R3-5K", 360, 7},  // resistor in the top lead, right
         {5, "R4-1K", 445, 67}, // right vertical resistor
     }},
     {{
         {"IF I3 = 2MA, FIND E2 IN VOLTS. ", "12"},
         {"IF R3 OPENS, FIND E4 IN VOLTS. ", "0"},
         {"IF R2 SHORTS, FIND IT IN MILLIAMPERES. ", "12"},
     }}},
    // Problem 4
    {{{
         {1, "ET", 120, 67},     // battery
         {2, "R1", 273, 67},     // middle vertical resistor (left of it)
         {3, "7 OHMS", 448, 47}, // upper resistor of the right leg
         {4, "R3", 372, 95},     // left resistor of the lower pair
         {5, "R4-12V", 478, 95}, // right resistor of the lower pair
     }},
     {{
         {"R3 = R4 = 6Ω, FIND ET IN VOLTS. ", "40"},
         {"R1 = 8Ω, FIND IT IN AMPERES. ", "9"},
         {"R1 OPENS, FIND THE VOLTAGE ACROSS THE 7Ω RESISTOR. ", "28"},
     }}},
    // Problem 5
    {{{
         {1, "100V", 120, 67},       // battery
         {2, "R1-10 OHMS", 230, 7},  // resistor in the top lead
         {3, "R3", 270, 67},         // middle vertical resistor (left of it)
         {4, "R4-40 OHMS", 447, 67}, // right vertical resistor
         {5, "R2", 230, 127},        // resistor in the bottom lead (below it)
     }},
     {{
         {"IT = 2 AMPS., USE KCL TO FIND I2. ", "2"},
         {"E3 = 20V, USING E² / R, FIND POWER DISSIPATED IN R4. ", "10"},
         {"FIND THE VALUE OF R2 IN OHMS IF R3 = 40Ω AND RT = 50Ω. ", "20"},
     }}},
    // Problem 6
    {{{
         {1, "100V", 120, 67}, // battery
         {2, "R1", 270, 35},   // top resistor of the middle column
         {3, "R2", 270, 67},   // middle resistor of the column
         {4, "R3", 270, 97},   // bottom resistor of the column
         {5, "25V", 398, 97},  // resistor fed from the lower tap
         {6, "60V", 475, 85},  // resistor fed from the upper tap
     }},
     {{
         {"USING KVL, FIND E1 IN VOLTS. ", "40"},
         {"USING KVL, FIND E2 IN VOLTS. ", "35"},
         {"IF R2 OPENS, FIND E3 IN VOLTS. ", "0"},
     }}},
    // Problem 7
    {{{
         {1, "150V", 120, 67},    // battery
         {2, "5 AMPS", 230, 7},   // resistor in the top lead, left
         {3, "R2", 270, 67},      // middle vertical resistor (left of it)
         {4, "R4-20V", 230, 127}, // resistor in the bottom lead (below it)
         {5, "3 AMPS", 360, 7},   // resistor in the top lead, right
         {6, "R5-15V", 445, 67},  // right vertical resistor
     }},
     {{
         {"USING KCL, DETERMINE I2. ", "2"},
         {"USING OHMS LAW, FIND RT IN OHMS. ", "30"},
         {"FIND THE VALUE OF R4 IN OHMS. ", "4"},
     }}},
    // Problem 8
    {{{
         {1, "ET", 120, 67},      // battery
         {2, "R2", 210, 38},      // left resistor of the upper pair
         {3, "R3-20V", 315, 38},  // right resistor of the upper pair
         {4, "R4", 240, 90},      // resistor in the middle leg (left of it)
         {5, "R5-10V", 330, 58},  // upper resistor of the side loop (above it)
         {6, "R6-15V", 330, 127}, // lower resistor of the side loop (below it)
     }},
     {{
         {"USING KVL, FIND ET IN VOLTS. ", "45"},
         {"COMPUTE VALUE OF I4 IF R4 = 10Ω. ", "2.5"},
         // (R2 || R3) + (R4 || (R5 + R6)) with every resistor 3 ohms: 1.5 + 2.
         {"DETERMINE RT IN OHMS IF EACH RESISTOR HAS A VLUE OF 3Ω. ", "3.5"},
     }}},
    // Problem 9
    {{{
         {1, "ET", 120, 67},     // battery
         {2, "R2", 250, 67},     // first vertical resistor (right of it)
         {3, "R3-20V", 295, 7},  // resistor in the top lead
         {4, "R4", 335, 67},     // second vertical resistor (left of it)
         {5, "R5-30V", 443, 67}, // right vertical resistor
     }},
     {{
         {"FIND RT IF ALL THE RESISTORS HAVE A VALUE OF 4Ω. ", "2.4"},
         {"USING KVL, FIND E2 VOLTAGE. ", "50"},
         {"IF R4 SHORTS, WHAT IS THE NEW VALUE OF E3 ? ", "50"},
     }}},
    // Problem 10: the battery stands in the middle, its label left of it.
    {{{
         {1, "100V", 255, 67},  // battery (middle)
         {2, "R2-6A", 145, 67}, // resistor on the left side; its last character overlaps it
         {3, "R3", 443, 45},    // upper resistor of the right leg
         {4, "R4", 370, 95},    // left resistor of the lower pair
         {5, "R5-2A", 475, 95}, // right resistor of the lower pair
     }},
     {{
         {"IF R4 = R5, WHAT IS THE VALUE OF IT ? ", "10"},
         {"IF E5 = 40V, WHAT IS THE VALUE OF R3 IN OHMS ? ", "15"},
         {"IF R2 OPENS, WHAT IS THE CURRENT FLOW THRU R5 ? ", "2"},
     }}},
}};

inline constexpr std::int16_t battery_label_x = 120; // slot 1 for problems 1-9
inline constexpr std::int16_t battery_label_y = 67;

// Said to a screen reader as each circuit is drawn; its description stays on the picture.
inline constexpr std::string_view new_problem_words = "A new circuit is on the screen.";

} // namespace drills::trelvin
