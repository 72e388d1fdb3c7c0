// The constant data of the colour-code drill: palette, value table texts, menu texts, the
// ten swatch figures, the title panel's texts and strings, and the right-answer tune.
#pragma once

#include <array>
#include <string_view>

#include "drills/common/palette.h"
#include "drills/common/prompts.h"
#include "services/screen/cp437.h"

namespace drills::pellatch {

// Attribute d + 1 shows the colour-code colour of digit d; 0 is the background, 11 the panel.
inline constexpr int background_colour = 46; // light orange
inline constexpr std::array<PaletteEntry, 11> palette_entries{{
    {1, 32},  // very dark red, standing for black: digit 0; text
    {2, 20},  // brown: digit 1
    {3, 44},  // red: digit 2; prompts
    {4, 52},  // orange: digit 3
    {5, 62},  // yellow: digit 4
    {6, 2},   // green: digit 5
    {7, 25},  // blue: digit 6
    {8, 21},  // violet: digit 7
    {9, 7},   // grey: digit 8; body of the sample resistor
    {10, 63}, // white: digit 9
    {11, 56}, // dark grey: title panel; resistor bodies
}};

inline constexpr int text_attribute = 1;
inline constexpr int prompt_attribute = 3;
inline constexpr int entry_attribute = 15;
inline constexpr int panel_attribute = 11;
inline constexpr int outline_attribute = 15;
inline constexpr int sample_body_attribute = 9;
inline constexpr int body_attribute = 11;

// The E24 series divided by 100, as two comma-separated texts read at start-up.
inline constexpr std::array<std::string_view, 2> value_table_texts{
    " .10,.11,.12,.13,.15,.16,.18,.20,.22,.24,.27,.30,.33,.36,.39",
    " .43,.47,.51,.56,.62,.68,.75,.82,.91",
};
inline constexpr int value_table_size = 24;

inline constexpr std::array<std::string_view, 3> menu_texts{
    "GIVEN COLOR CODE, DETERMINE RESISTANCE",
    "GIVEN RESISTANCE, DETERMINE COLOR CODE",
    "EXIT PROGRAM",
};

// Swatch figure k + 1 draws the digit k in outline and floods it with attribute k + 1.
inline constexpr std::array<std::string_view, 10> swatch_strings{
    "C15BU1U8E1R8F1D8G1L8H1BU1BR2U6R6D6L6BDP1,15",
    "C15U2R4U5L3E3R2D8R4D2L10BU1BR1P2,15",
    "C15U5E1R7U2L6D1L2U2E1R8F1D4G1L7D2R8D2L10BR1BU1P3,15",
    "C15U2R8U2L6U2R6U2L8U2R9F1D3G1F1D3G1L9BR1BU1P4,15",
    "C15BR6U4L6U6R2D4R4U4R2D4R2D2L2D4L2BL6BR7BU1P5,15",
    "C15BU1U2R2D1R6U2L7H1U5R10D2L8D2R7F1D4G1L8H1BR1P6,15",
    "C15BU1U8E1R9D2L8D2R7F1D4G1L8H1BU1BR2U2R6D2L6BG2BR2BU1P7,15",
    "C15E8L6D1L2U3R10D2G8L2BR2BU1P8,15",
    "C15BU1U3E1H1U3E1R8F1D3G1F1D3G1L8H1BU1BR2U2R6D2L6BU4U2R6D2L6BL2BD6BR2BU1P9,15",
    "C15U2R8U2L7H1U4E1R8F1D8G1L9BE8D2L6U2R6BG8BR1BU1P10,15",
};
inline constexpr std::string_view swatch_scale = "S8";

// Lines from the label line up to the three bands of the sample resistor (at scale 8).
inline constexpr std::string_view leader_lines = "C15BM239,125R3U10BD6BR15U6BD10BR55L3U8L37U2";
inline constexpr std::string_view label_line = "1st DIGIT     2nd DIGIT      MULTIPLIER";

inline constexpr std::string_view mode_1_prompt = "TYPE IN RESISTANCE VALUE IN OHMS, PRESS ENTER ";
inline constexpr std::string_view mode_2_prompt = " ------- ENTER 3 COLOR CODE NUMBERS FROM ABOVE ";
inline constexpr std::string_view choice_prompt = "ENTER YOUR CHOICE:";
inline constexpr WaitKeys choice_keys{"123"};
inline constexpr std::string_view choice_refusal = "Not taken: press 1, 2 or 3.";
inline constexpr std::string_view continue_text = "PRESS 1 TO CONTINUE ---- PRESS 2 TO QUIT";
inline constexpr PromptPlace continue_place{18, 20, text_attribute};
inline constexpr std::string_view incorrect_r = "INCORRECT R =";
inline constexpr std::string_view r_equals = "R =";
inline constexpr std::string_view correct_word = "CORRECT";
inline constexpr std::string_view incorrect_word = "INCORRECT";
inline constexpr std::string_view digits = "0123456789";
inline constexpr WaitKeys resistance_keys{digits}; // the typed resistance
inline constexpr std::string_view resistance_refusal =
    "Not a resistance: type the ohms in digits only, with no unit.";
inline constexpr WaitKeys colour_code_keys{digits}; // the three colour-code digits
inline constexpr auto ohm_sign = pc_text("Ω");
inline constexpr auto colour_block = pc_text("██  ");
inline constexpr std::string_view two_bells = "\a\a";

// The colour names of the digits 0-9, for the colour-name option: printed on cells the screens
// leave empty: above the mode 1 resistor (rows 13-15), from the column of its left end (the body
// starts at x 225); beside the mode 2 resistor (rows 15-16), right of its lead, with a row of
// space above the continue prompt of row 18; and the typed colour code's under its colour
// blocks (row 13, from column 31). The work area's erase blanks them.
inline constexpr std::array<std::string_view, 10> band_colour_names{
    "BLACK", "BROWN", "RED", "ORANGE", "YELLOW", "GREEN", "BLUE", "VIOLET", "GREY", "WHITE"};
inline constexpr std::string_view band_names_gap = "  ";
inline constexpr int resistor_names_column = 29;
inline constexpr int mode_1_names_row = 12;
inline constexpr int mode_2_names_row = 16;
inline constexpr int mode_2_names_column = 58; // the lead ends at x 445, in column 56
inline constexpr int typed_names_row = 14;
inline constexpr int typed_names_column = 31;

// Said to a screen reader as the resistor to read is drawn; its description stays on the picture.
inline constexpr std::string_view new_resistor_words = "A new resistor is on the screen.";

} // namespace drills::pellatch
