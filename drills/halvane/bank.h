// The constant data of the voltmeter drill: the range table, each range's settings, the
// meter face's strings and every text the drill prints.
#pragma once

#include <array>
#include <string_view>

#include "drills/common/prompts.h"

namespace drills::halvane {

inline constexpr int range_count = 10;

// Ten pairs of full-scale volts and decimal places asked, read at start-up.
inline constexpr std::string_view range_table_text =
    " .05,3,1.5,2,50,1,.15,3,1500,0,5,1,15,1,500,0,150,0,.5,2";

enum class Scale { upper_0_50, lower_0_15 };

struct RangeSettings {
    Scale scale;            // the scale the range is read on
    float rounding_factor;  // A: the reading is rounded to log10(A) decimals
    int cut_length;         // L: characters of number_to_text(r) that make the expected value
    int cut_length_below_1; // L when the reading is below 1
    float tolerance;        // T: how far an answer may be from the expected value
    int label_x;            // where the range label starts in its white box
};

// One row per range_no. The tolerance is one unit of the last asked place (three units on the
// 1500 V range), so it belongs to the range and never to an earlier problem.
inline constexpr std::array<RangeSettings, range_count> range_settings{{
    {Scale::upper_0_50, 10000, 5, 5, 0.001f, 246}, // .05 V
    {Scale::lower_0_15, 1000, 5, 4, 0.01f, 246},   // 1.5 V
    {Scale::upper_0_50, 100, 5, 5, 0.1f, 250},     // 50 V
    {Scale::lower_0_15, 10000, 5, 5, 0.001f, 246}, // .15 V
    {Scale::lower_0_15, 1, 5, 5, 3, 243},          // 1500 V
    {Scale::upper_0_50, 100, 5, 5, 0.1f, 257},     // 5 V
    {Scale::lower_0_15, 100, 5, 5, 0.1f, 250},     // 15 V
    {Scale::upper_0_50, 10, 4, 4, 1, 247},         // 500 V
    {Scale::lower_0_15, 10, 4, 4, 1, 247},         // 150 V
    {Scale::upper_0_50, 1000, 4, 4, 0.01f, 247},   // .5 V
}};

// Screen: attribute 0 shows dark blue; white text, yellow figures, green prompts.
inline constexpr int background_colour = 1;
inline constexpr int text_attribute = 15;
inline constexpr int figure_attribute = 14;
inline constexpr int prompt_attribute = 10;
inline constexpr int label_attribute = 8;
inline constexpr int label_box_attribute = 15;

// The meter face.
inline constexpr int face_attribute = 15;
inline constexpr int lettering_attribute = 14;
inline constexpr std::string_view pointer_string = "C10NG7F7L13BR5BU1P10,10BD1D75R1U75";
inline constexpr std::array<std::string_view, 6> upper_numbers{"0", "10", "20", "30", "40", "50"};
inline constexpr int lower_number_count = 16; // 0 … 15, lettered with the numbers flag

// Texts.
inline constexpr std::string_view title = "DC VOLTMETER";
inline constexpr std::string_view how_to_use = "HOW TO USE PROGRAM:";
inline constexpr std::array<std::string_view, 3> instruction_lines{
    "1) THE COMPUTER WILL RANDOMLY SELECT A SCALE RANGE AND POSITION",
    "THE POINTER. AT THE PROMPT, ENTER YOUR READING.",
    "2) TO TOGGLE SOUND OFF/ON AT ANY TIME, PRESS F1.",
};
inline constexpr std::string_view any_key_prompt = "TO CONTINUE, PRESS ANY KEY";
inline constexpr std::string_view range_label_suffix = " VOLT RANGE";
inline constexpr std::string_view reading_prompt_start = "TYPE IN YOUR READING TO";
inline constexpr std::string_view reading_prompt_end = "DECIMAL PLACE(S), PRESS ENTER";
inline constexpr std::string_view reading_characters = ".0123456789";
inline constexpr std::string_view reading_refusal =
    "Not a reading: type the volts in digits and a decimal point, with no unit.";
inline constexpr std::string_view volts = " VOLTS";
inline constexpr std::string_view continue_text = "PRESS 1 TO CONTINUE -------- PRESS 2 TO QUIT";
inline constexpr PromptPlace continue_place{23, 20, prompt_attribute};

// Said to a screen reader as each problem's pointer and range go on; the description stays on
// the picture.
inline constexpr std::string_view new_problem_words = "A new range and pointer are on the meter.";

} // namespace drills::halvane
