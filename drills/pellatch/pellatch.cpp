// The colour-code drill's flow: start-up, menu, the two problem modes, the continue prompt.
#include "drills/pellatch/pellatch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "drills/common/face.h"
#include "drills/common/prompts.h"
#include "drills/common/resumed_play.h"
#include "drills/pellatch/bank.h"
#include "drills/pellatch/description.h"
#include "drills/pellatch/drawing.h"
#include "services/display.h"
#include "services/options/drill_options.h"
#include "services/results/results.h"
#include "services/text/number_text.h"

namespace drills {

using namespace pellatch;

namespace {
// Drills the resistor colour code in both directions, looping between a menu and random problems
// until choice 3. Each problem is drawn into R, E, band_1 and band_2, and drawing, naming, grading
// and reporting all read it from there. The bands are kept as screen attributes, digit + 1, so the
// code subtracts 1 to get the digit back. Grading fills m_graded, which run_problem reports once
// the sound has played. The continue prompt repeats a mode by putting last_mode back into choice.
constexpr bool sound_always_on = true; // the drill has no sound switch
} // namespace

void run_pellatch(Display& display, const DrillOptions& options)
{
    Pellatch(display, options.band_names).run(resumed_state(options.resume, pellatch_round));
}

void Pellatch::run(const std::optional<ResumeState>& resumed)
{
    start_up();
    // Has to follow start_up, which seeds the random generator from the clock and would otherwise
    // overwrite the state being resumed.
    if (resumed) take_up_play(m_display, *resumed);
    for (;;) {
        show_menu();
        // False comes back for choice 3 alone. The inner loop can ignore the result, because
        // continue_prompt has just set choice to 1 or 2.
        if (!run_problem()) return;
        while (continue_prompt()) run_problem();
    }
}

void Pellatch::start_up()
{
    m_display.open_screen(0, 0);
    m_display.seed_random(m_display.clock_seconds());
    m_display.set_palette(0, background_colour);
    m_display.clear_screen();
    set_palette_entries(m_display, palette_entries);
    read_value_table();
    draw_title_panel(m_display);
    // Colour blocks of digit d in the screen's text read as d's colour-code name.
    for (int digit = 0; digit <= 9; ++digit) m_display.name_colour(digit + 1, colour_word(digit));
    m_display.describe_picture(describe_title_panel());
}

// Walks each text comma by comma, with position running on from one text to the next. Entries past
// the 24th are dropped, and places without an entry stay 0.
std::array<float, 24> pellatch::read_value_table()
{
    std::array<float, 24> table{};
    std::size_t position = 0;
    for (std::string_view text : value_table_texts) {
        while (!text.empty() && position < table.size()) {
            std::size_t comma = text.find(',');
            table[position++] = float(text_to_number(text.substr(0, comma)));
            // Without a further comma the rest of the text was the last entry, so emptying it ends
            // the inner loop.
            text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        }
    }
    return table;
}

// Rounding removes the float's error: .47 is stored slightly low, and times 10^7 it still gives
// 4700000. At exponent 1 the rounding loses a digit, .47 becoming 5, but run_problem draws again
// for results below 10.
std::int32_t pellatch::resistance(float value, int exponent)
{
    // The table holds two significant digits, so the rounded product is the exact resistance.
    return std::int32_t(std::lround(double(value) * std::pow(10.0, exponent)));
}

// Fills the member from the free function of the same name, which the round's question list also
// uses, so both work from the same values.
void Pellatch::read_value_table()
{
    value_table = pellatch::read_value_table();
}

void Pellatch::show_menu()
{
    for (;;) {
        m_display.set_colour(prompt_attribute);
        m_display.move_cursor(11, 22);
        m_display.print_text(choice_prompt, LineEnd::line_end);
        for (int item = 1; item <= 3; ++item) {
            m_display.set_colour(prompt_attribute);
            m_display.move_cursor(12 + item, 20);
            m_display.print_number(item);
            m_display.print_text(") ");
            m_display.set_colour(text_attribute);
            m_display.print_text(menu_texts[item - 1], LineEnd::line_end);
        }
        choice = key_value(m_display, choice_keys);
        // The loop ends only on 1 to 3, so run_problem can take anything other than 1 and 2 as the
        // exit.
        if (choice >= 1 && choice <= 3) break;
        refuse(m_display, choice_refusal);
    }
    // Paints over the menu in the background attribute, as the problem's texts and resistor go
    // into the same part of the screen.
    m_display.draw_line(130, 140, 520, 210, 0, LineShape::filled_box);
}

// Starts at y = 135, just below the title panel's outline at 131, so the panel survives. The
// spoken description goes back to the panel alone, or it would still tell of a resistor that has
// been erased.
void Pellatch::erase_work_area()
{
    // To the right edge, so that a long typed resistance cannot outlive its problem.
    m_display.draw_line(1, 135, 639, 340, 0, LineShape::filled_box);
    m_display.describe_picture(describe_title_panel());
}

// Draws E from 1 to 7 and a table position from 1 to 24, given a random_unit of at least 0 and
// below 1. With value .47 and E = 4, R is 4700, band_1 is 5 and band_2 is 8.
void Pellatch::new_problem()
{
    E = int(std::floor(7 * m_display.random_unit() + 1));
    int position = int(std::floor(24 * m_display.random_unit() + 1));
    float value = value_table[position - 1];
    R = pellatch::resistance(value, E);

    std::string text = number_to_text(value);
    // Relies on the number's text having a blank and the point at indexes 0 and 1, as in " .47",
    // so the digits stand at 2 and 3. For " .1" there is no index 3, and the second digit is 0.
    auto digit_at = [&text](std::size_t index) {
        return index < text.size() ? int(text_to_number(text.substr(index, 1))) : 0;
    };
    band_1 = digit_at(2) + 1;
    band_2 = digit_at(3) + 1;
}

bool Pellatch::run_problem()
{
    // Exponent 1 gives at most 9 ohms and is drawn again. That keeps E at 2 or more, so the
    // multiplier digit E - 2 cannot go negative.
    do {
        erase_work_area();
        new_problem();
    } while (R < 10);

    if (choice == 1) {
        last_mode = 1;
        m_display.set_colour(text_attribute);
        m_display.move_cursor(11, 11);
        m_display.print_text(mode_1_prompt);
        // The value has two digits after the point, so .47 × 10^4 is 47 × 10^2: the third digit is
        // E - 2 = 2 and its attribute E - 1 = 3.
        draw_resistor(m_display, 225, 180, body_attribute, band_1, band_2, E - 1);
        print_band_names(mode_1_names_row, resistor_names_column, {band_1 - 1, band_2 - 1, E - 2});
        m_display.describe_picture(
            describe_resistor("the resistor to read", {band_1 - 1, band_2 - 1, E - 2}));
        m_display.announce(new_resistor_words);
        if (check_resistance_answer()) {
            m_display.announce("Right.");
            happy_tune(m_display, sound_always_on);
        } else {
            m_display.beep();
            m_display.set_colour(prompt_attribute);
            m_display.move_cursor(16, 30);
            m_display.print_text(incorrect_r);
            m_display.print_number(R);
            m_display.print_text(ohm_sign, LineEnd::line_end);
            m_display.announce("Wrong: the answer is " + result_number(R) + " Ω.", Urgency::assertive);
        }
        m_display.report_question(m_graded); // after the tune, whose settings carry on
        return true;
    }
    if (choice == 2) {
        last_mode = 2;
        m_display.set_colour(prompt_attribute);
        m_display.move_cursor(11, 5);
        m_display.print_text(r_equals);
        m_display.print_number(R);
        m_display.print_text(ohm_sign);
        m_display.set_colour(text_attribute);
        m_display.print_text(mode_2_prompt, LineEnd::line_end);
        m_display.move_cursor(13, 31);
        // The answer is read and graded before the resistor is drawn or the bands are named, since
        // either would give the code away.
        std::string_view verdict = check_colour_answer() ? correct_word : incorrect_word;
        const std::array<int, 3> digits{band_1 - 1, band_2 - 1, E - 2};
        if (verdict == correct_word) {
            m_display.announce("Right.");
            happy_tune(m_display, sound_always_on);
        } else {
            m_display.print_text(two_bells);
        }
        m_display.report_question(m_graded); // after the tune, whose settings carry on
        m_display.set_colour(text_attribute);
        m_display.print_text(verdict, LineEnd::line_end);
        draw_resistor(m_display, 225, 200, body_attribute, band_1, band_2, E - 1);
        m_display.describe_picture(
            describe_resistor("the resistor of R = " + result_number(R) + " Ω", digits));
        if (verdict != correct_word)
            m_display.announce("Wrong: the colour code is " + std::to_string(digits[0]) + " " +
                                   std::to_string(digits[1]) + " " + std::to_string(digits[2]) + ": " +
                                   band_words(digits) + ".",
                               Urgency::assertive);
        // The names of the typed digits come from m_typed_code, which check_colour_answer has just
        // filled; the row of right names follows for comparison.
        print_band_names(typed_names_row, typed_names_column, m_typed_code);
        print_band_names(mode_2_names_row, mode_2_names_column, digits);
        return true;
    }
    // Reached with choice 3: the screen and palette are put back before false makes run return.
    m_display.clear_screen();
    m_display.reset_palette();
    return false;
}

// Asks until the entry holds nothing but digits, then compares it with R. An empty entry passes
// that test too and goes on to grading.
bool Pellatch::check_resistance_answer()
{
    constexpr int entry_row = 11;
    constexpr int entry_column = 57;
    constexpr std::string_view entry_blanks = "                        "; // the whole field, to column 80
    std::string answer;
    for (;;) {
        m_display.move_cursor(entry_row, entry_column);
        m_display.set_colour(entry_attribute);
        answer = m_display.read_line(" ", text_columns, resistance_keys);
        if (answer.find_first_not_of(digits) == std::string::npos) break;
        refuse(m_display, resistance_refusal);
        // The refused text is blanked over the whole field, or its tail would show behind a
        // shorter second entry.
        m_display.move_cursor(entry_row, entry_column);
        m_display.print_text(entry_blanks);
    }
    // Exact comparison works here because a double holds every 32-bit whole number exactly.
    const bool right = text_to_number(answer) == double(R);
    m_graded = {1, R, 1, right, answer, result_number(R) + " " + std::string(ohm_sign.view())};
    return right;
}

// Takes three keys with no way to correct one, showing each as a block in attribute key + 1. For
// 4700 ohms the right keys are 4, 7 and 2, reported as "472". The keys stay in m_typed_code for
// run_problem to name.
bool Pellatch::check_colour_answer()
{
    std::array<int, 3>& keys = m_typed_code;
    std::string answer;
    for (int& key : keys) {
        key = key_value(m_display, colour_code_keys);
        answer += std::to_string(key);
        m_display.set_colour(key + 1);
        m_display.print_text(colour_block);
    }
    const bool right = keys[0] == band_1 - 1 && keys[1] == band_2 - 1 && keys[2] == E - 2;
    const std::string expected =
        std::to_string(band_1 - 1) + std::to_string(band_2 - 1) + std::to_string(E - 2);
    m_graded = {2, R, 1, right, answer, expected, true};
    return right;
}

void Pellatch::print_band_names(int row, int column, std::array<int, 3> digits)
{
    if (!m_band_names) return;
    m_display.set_colour(text_attribute);
    m_display.move_cursor(row, column);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0) m_display.print_text(band_names_gap);
        // The clamp keeps the index between 0 and 9 whatever digit a caller passes.
        m_display.print_text(band_colour_names[std::size_t(std::clamp(digits[i], 0, 9))]);
    }
}

bool Pellatch::continue_prompt()
{
    int q = ask_continue(m_display, continue_text, continue_place);
    // Putting last_mode back into choice repeats the mode without the menu; run_problem sets
    // last_mode again.
    if (q == 1 && (last_mode == 1 || last_mode == 2)) {
        choice = last_mode;
        last_mode = 0;
        return true;
    }
    // The menu is printed in the work area, so the finished problem must go first. On the other
    // path run_problem does the erasing.
    erase_work_area();
    return false;
}

} // namespace drills
