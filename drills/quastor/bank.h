// The constant data of the Ohm's-law drill: palette, instruction texts, the fourteen word
// problems with their formula, given value, expected value and answer, and the panel texts.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "drills/common/palette.h"
#include "drills/common/prompts.h"
#include "services/screen/cp437.h"

namespace drills::quastor {

// A code page 437 text of up to one screen line, written in UTF-8 in the tables below.
using BankText = PcLine;

template <std::size_t N>
consteval BankText bank_text(const char (&utf8)[N])
{
    return BankText(utf8);
}

inline constexpr std::array<PaletteEntry, 6> palette_entries{{
    {0, 63}, // white: the background
    {1, 50},
    {2, 44}, // red with a touch of blue: formulas, "PRESS ANY KEY"
    {3, 57}, // light blue: the continue prompt
    {4, 36}, // bright red: the " = " before a result
    {5, 46}, // orange: the frame band
}};

inline constexpr int text_attribute = 8; // dark grey
inline constexpr int formula_attribute = 2;
inline constexpr int prompt_attribute = 3;
inline constexpr int equals_attribute = 4;

struct PlacedText {
    int row;
    int column;
    std::string_view text;
};

inline constexpr auto example_line_1 = pc_text("EXAMPLES: 60KΩ = 60000 = 60E3 = 6E4");
inline constexpr auto example_line_3 = pc_text("4000µV = .004 = 4000E-6 = 4E-3");
inline constexpr std::array<PlacedText, 6> instruction_lines{{
    {8, 7, "1. FOR THE FOLLOWING PROBLEMS, YOU MAY ENTER NUMBERS IN DECIMAL OR"},
    {9, 7, "EXPONENT FORM."},
    {11, 20, example_line_1.view()},
    {12, 30, "15mA = .015 = 15E-3 = 1.5E-2"},
    {13, 30, example_line_3.view()},
    {15, 7, "2. TO TOGGLE SOUND OFF\\ON AT ANY TIME, PRESS F1"},
}};
inline constexpr PlacedText any_key_line{17, 28, "PRESS ANY KEY TO CONTINUE"};
inline constexpr std::string_view continue_text = "PRESS 1 TO CONTINUE ----- PRESS 2 TO QUIT";
inline constexpr PromptPlace continue_place{22, 20, prompt_attribute};

enum class FormulaKind {
    current_formula,    // I = E / R
    voltage_formula,    // E = I x R
    resistance_formula, // R = E / I
};
using enum FormulaKind;

inline constexpr std::string_view ohms_prompt = "TYPE IN VALUE OF R IN OHMS, PRESS ENTER";
inline constexpr std::string_view volts_prompt = "TYPE IN VALUE OF E IN VOLTS, PRESS ENTER";
inline constexpr std::string_view amps_prompt = "TYPE IN VALUE OF I IN AMPS, PRESS ENTER";

struct OhmsProblem {
    BankText text_line_1;
    BankText text_line_2;
    BankText text_line_3;
    FormulaKind formula_kind = voltage_formula;
    BankText first_slot;      // numerator, or first factor
    BankText second_slot;     // denominator, or second factor
    float expected_value = 0; // the missing quantity in volts, amps or ohms
    BankText result_text;
    std::string_view prompt_text;
};

constexpr int problem_count = 14;

// Problem n is row n - 1. The missing quantity's letter stands in first_slot when that is
// one character long, else in second_slot.
// clang-format off
inline constexpr std::array<OhmsProblem, problem_count> ohms_problems{{
    {bank_text("A CERTAIN SPEAKER HAS A RESISTANCE OF 4Ω. TO PRODUCE AUDIBLE SOUND,"),
     bank_text("IT MUST CARRY 150mA. WHAT MINIMUM VOLTAGE IS REQUIRED ?"),
     {},
     voltage_formula, bank_text("I"), bank_text("4"), 0.15f, bank_text(".6V"), amps_prompt},
    {bank_text("A CERTAIN RADIO PRESENTS 300Ω RESISTANCE TO THE ANTENNA. THE SIGNAL"),
     bank_text("IS 700 µV. HOW MUCH CURRENT FLOWS IN THE ANTENNA ?"),
     {},
     current_formula, bank_text("E"), bank_text("300Ω"), 0.0007f, bank_text("2.33µA"), volts_prompt},
    {bank_text("A 4800V LINE HAS ITS INSULATION IN CONTACT WITH ITS CONDUIT WALL."),
     bank_text("IF THE INSULATION RESISTANCE IS 25MΩ, HOW MUCH CURRENT IS\"LEAKING\"?"),
     {},
     current_formula, bank_text("4800"), bank_text("R"), 2.5e7f, bank_text("192µA"), ohms_prompt},
    {bank_text("THE APPROXIMATE RESISTANCE OF THE HUMAN BODY IS 100KΩ. IT IS CON-"),
     bank_text("SIDERED THAT A CURRENT OF 500µA THRU THE INTERNAL ORGANS IS HARMFUL."),
     bank_text("WHAT DC VOLTAGE SHOULD BE CONSIDERED DANGEROUS ?"),
     voltage_formula, bank_text(".0005"), bank_text("R"), 1e5f, bank_text("50V"), ohms_prompt},
    {bank_text("A CAMERA USES A 1.25V BATTERY TO POWER ITS LIGHT METER CIRCUIT WHICH"),
     bank_text("DRAWS 60µA . WHAT IS THE CIRCUIT RESISTANCE ?"),
     {},
     resistance_formula, bank_text("1.25"), bank_text("I"), 0.00006f, bank_text("20.8KΩ"), amps_prompt},
    {bank_text("A PORTABLE TAPE PLAYER DRAWS 280mA OF CURRENT WHEN CONNECTED TO 4.5V."),
     bank_text("WHAT IS THE EQUIVALENT RESISTANCE OF THE TAPE RECORDER ?"),
     {},
     resistance_formula, bank_text("4.5"), bank_text("I"), 0.28f, bank_text("16Ω"), amps_prompt},
    {bank_text("A HEATER FAN HAS A RESISTANCE OF .012KΩ, AND WHEN USED DRAWS 940mA."),
     bank_text("WHAT IS THE APPLIED VOLTAGE ?"),
     {},
     voltage_formula, bank_text(".94"), bank_text("R"), 12.0f, bank_text("11.28V"), ohms_prompt},
    {bank_text("A CURRENT OF 1120µA FLOWS THRU A RESISTANCE OF .022MΩ. WHAT VOLTAGE "),
     bank_text("DROP IS DEVELOPED ?"),
     {},
     voltage_formula, bank_text(".00112"), bank_text("R"), 2.2e4f, bank_text("24.6V"), ohms_prompt},
    {bank_text("WHAT CURRENT WILL FLOW THRU A 2.2KΩ RESISTOR CONNECTED ACROSS A 430mV"),
     bank_text("SOURCE OF EMF ?"),
     {},
     current_formula, bank_text("E"), bank_text("2200"), 0.43f, bank_text(".195mA"), volts_prompt},
    {bank_text("WHAT VALUE RESISTOR WILL DRAW A 32mA CURRENT WHEN CONNECTED TO A"),
     bank_text("2.5KV SOURCE OF EMF ?"),
     {},
     resistance_formula, bank_text("E"), bank_text(".032"), 2500.0f, bank_text("78.1KΩ"), volts_prompt},
    {bank_text("THE OPERATING COIL (R=.0037MΩ) REQUIRES A CURRENT OF 24mA TO ENERGIZE"),
     bank_text("WHAT IS THE REQUIRED VOLTAGE ?"),
     {},
     voltage_formula, bank_text(".024"), bank_text("R"), 3700.0f, bank_text("88.8V"), ohms_prompt},
    {bank_text("A FUSE HAS A RESISTANCE OF .02Ω. WHAT CURRENT THRU IT WILL DEVELOP"),
     bank_text("500µV ACROSS IT ?"),
     {},
     current_formula, bank_text("E"), bank_text(".02"), 0.0005f, bank_text("25mA"), volts_prompt},
    // The text gives only the current: the student supplies the 12 V of a car battery.
    {bank_text("AN AUTOMOBILE DASHBOARD AMMETER READS 10.8A WHEN THE HEADLIGHTS ARE"),
     bank_text("LIT. WHAT IS THE RESISTANCE OF THE HEADLIGHTS ?"),
     {},
     resistance_formula, bank_text("E"), bank_text("10.8"), 12.0f, bank_text("1.11Ω"), volts_prompt},
    {bank_text("THE POWER COMPANY DELIVERS THE FOLLOWING SERVICE TO A HOME, 240V AT"),
     bank_text("100,000,000µA. WHAT IS THE EFFECTIVE RESISTANCE OF THE HOME ?"),
     {},
     resistance_formula, bank_text("240"), bank_text("I"), 100.0f, bank_text("2.4Ω"), amps_prompt},
}};
// clang-format on

// The formula panel, rows 12 to 14. The short bar spans columns 31-33, the long one 37-46.
inline constexpr auto current_main_line = pc_text("I = ─── = ──────────");
inline constexpr auto resistance_main_line = pc_text("R = ─── = ──────────");
inline constexpr std::string_view voltage_main_line = "E = I x R = ";
inline constexpr int panel_row = 13;
inline constexpr int quotient_column = 27;
inline constexpr int symbol_column = 32;
inline constexpr int product_column = 24;
inline constexpr int result_column = 47;

// The value entry: the prompt on row 16 from column 20, the typed text after one blank.
inline constexpr std::string_view answer_characters = "E-.0123456789";
inline constexpr std::string_view answer_refusal =
    "Not a value: type it in digits, with a decimal point, a minus or E for a power of ten, and no unit.";
inline constexpr int entry_row = 16;
inline constexpr int prompt_column = 20;
inline constexpr int blanked_column = 60;
inline constexpr int least_blanked = 8;
// The caret after a full entry stands one column further on; column 76 would reach the work
// area's frame at x 606.
inline constexpr int last_entry_column = 74;

} // namespace drills::quastor
