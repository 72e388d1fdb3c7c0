// The Ohm's-law drill's flow: start-up and instructions, the shuffled cycle of problems,
// the formula panel with its value entry, the face, and the continue prompt.
#include "drills/quastor/quastor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "drills/common/face.h"
#include "drills/common/prompts.h"
#include "drills/common/resumed_play.h"
#include "drills/common/sound_switch.h"
#include "drills/quastor/drawing.h"
#include "services/display.h"
#include "services/options/drill_options.h"
#include "services/results/results.h"
#include "services/text/number_text.h"

namespace drills {

using namespace quastor;

// Runs the Ohm's-law word problems in a shuffled or resumed order until the user quits. For each
// problem, run copies a bank row into ohms_problem, prints its text and lets work_problem show the
// formula, read a value and reveal the solution. The outcome travels through two members set by
// grade, right_answer and m_answer, from which run picks the face and builds the report. The order
// has to be shuffled or resumed before the first problem is fetched.
void run_quastor(Display& display, const DrillOptions& options)
{
    Quastor(display).run(resumed_state(options.resume, quastor_round));
}

void Quastor::run(const std::optional<ResumeState>& resumed)
{
    start_up();
    // Comes after start_up, which turns sound_on to true and seeds the random generator; done
    // earlier, the resumed settings would be lost.
    if (resumed) {
        problem_order.resume(m_display, *resumed, quastor_round); // one question a problem: none settled
        take_up_sound_switch(m_display, *resumed, sound_on);
    } else
        problem_order.shuffle(m_display);
    for (;;) {
        // Problem numbers count from 1 and the table's rows from 0.
        ohms_problem = ohms_problems[problem_order.current() - 1];
        m_display.set_colour(text_attribute);
        int row = 8;
        for (std::string_view line : {ohms_problem.text_line_1.view(), ohms_problem.text_line_2.view(),
                                      ohms_problem.text_line_3.view()}) {
            m_display.move_cursor(row++, 7);
            m_display.print_text(line, LineEnd::line_end);
        }
        work_problem();
        const bool right = right_answer == 1;
        show_face(m_display, right, sound_on);
        // After the face's tune, whose settings carry on into the next problem's.
        m_display.report_question(
            {problem_order.current(), 1, 1, right, m_answer, result_number(ohms_problem.expected_value)});
        m_display.describe_picture(std::string(banner_description) + " " + std::string(face_meaning(right)));
        if (!right)
            m_display.announce("The answer is " + result_number(ohms_problem.expected_value) + ", giving " +
                                   utf8_of_pc_text(ohms_problem.result_text) + ".",
                               Urgency::assertive);
        // A wrong answer leaves right_answer untouched in grade, so without this reset one right
        // answer would make the following ones count as right.
        right_answer = 0;
        int choice = ask_continue(m_display, continue_text, continue_place);
        // Cleared before the choice is looked at, so the next problem finds an empty area and the
        // face leaves the spoken description.
        clear_work_area();
        if (choice == 2) {
            m_display.reset_palette();
            m_display.clear_screen();
            return;
        }
        problem_order.next(m_display);
    }
}

void Quastor::start_up()
{
    m_display.open_screen(0, 0);
    m_display.clear_screen();
    m_display.seed_random(m_display.clock_seconds());
    set_palette_entries(m_display, palette_entries);
    // The entry accepts a capital E for powers of ten but no small one, so letters should arrive
    // as capitals.
    m_display.force_caps_lock();
    draw_title_banner(m_display);
    m_display.describe_picture(banner_description);
    sound_on = true;
    install_sound_switch(m_display, sound_on);
    print_instructions();
    // Holds the instructions on screen until a key is pressed, because the first problem's text
    // uses the same rows.
    m_display.wait_key(any_key);
    clear_work_area();
}

void Quastor::print_instructions()
{
    m_display.set_colour(text_attribute);
    for (const PlacedText& line : instruction_lines) {
        m_display.move_cursor(line.row, line.column);
        m_display.print_text(line.text, LineEnd::line_end);
    }
    m_display.set_colour(formula_attribute);
    m_display.move_cursor(any_key_line.row, any_key_line.column);
    m_display.print_text(any_key_line.text, LineEnd::line_end);
}

// The box ends one pixel inside the inner frame line at (34, 84)-(606, 316), so clearing leaves
// the frame whole.
void Quastor::clear_work_area()
{
    m_display.draw_line(35, 85, 605, 315, 0, LineShape::filled_box);
    m_display.describe_picture(banner_description);
}

// ---- The formula panel ----

namespace {

// Column of a text above or below the long bar (a slot, or the revealed value with its
// leading blank), by its length, so that it sits over the bar's middle.
int panel_column(std::size_t length)
{
    // The long bar spans columns 37 to 46. "E" goes to column 41, the four characters of "300Ω" to
    // 39, and a text of six or more to 38.
    return length <= 3 ? 41 : length <= 5 ? 39 : 38;
}

} // namespace

void Quastor::work_problem()
{
    if (ohms_problem.formula_kind == voltage_formula)
        work_product();
    else
        work_quotient();
}

// Shows the fraction in symbols and then with the problem's figures, and grades the entry before
// revealing the missing value and the result.
void Quastor::work_quotient()
{
    // Anything else here is the resistance formula, as work_problem sends voltage problems to
    // work_product.
    const bool current = ohms_problem.formula_kind == current_formula;
    m_display.set_colour(formula_attribute);
    m_display.move_cursor(panel_row, quotient_column);
    m_display.print_text(current ? current_main_line.view() : resistance_main_line.view());
    m_display.move_cursor(panel_row - 1, symbol_column);
    m_display.print_text("E");
    m_display.move_cursor(panel_row + 1, symbol_column);
    m_display.print_text(current ? "R" : "I");

    m_display.move_cursor(panel_row - 1, panel_column(ohms_problem.first_slot.length));
    m_display.print_text(ohms_problem.first_slot, LineEnd::line_end);
    m_display.move_cursor(panel_row + 1, panel_column(ohms_problem.second_slot.length));
    m_display.print_text(ohms_problem.second_slot, LineEnd::line_end);

    grade(read_answer(ohms_problem.prompt_text));

    m_display.set_colour(text_attribute);
    // A first slot of one character is the missing quantity's letter, so "E" puts the value above
    // the bar and "4800" puts it below. A given value of a single digit must therefore not stand
    // in the first slot.
    int reveal_row = ohms_problem.first_slot.length == 1 ? panel_row - 1 : panel_row + 1;
    // Measured with the number's leading blank. Wherever it starts, the text reaches over column
    // 41 and so replaces the letter there.
    m_display.move_cursor(reveal_row, panel_column(number_to_text(ohms_problem.expected_value).size()));
    m_display.print_number(ohms_problem.expected_value, LineEnd::line_end);
    m_display.move_cursor(panel_row, result_column);
    m_display.set_colour(equals_attribute);
    m_display.print_text(" = ");
    m_display.set_colour(text_attribute);
    m_display.print_text(ohms_problem.result_text, LineEnd::line_end);
}

void Quastor::work_product()
{
    m_display.set_colour(formula_attribute);
    m_display.move_cursor(panel_row, product_column);
    std::string line(voltage_main_line);
    line.append(ohms_problem.first_slot).append(" x ").append(ohms_problem.second_slot);
    m_display.print_text(line, LineEnd::line_end);

    std::string answer = read_answer(ohms_problem.prompt_text);

    m_display.move_cursor(panel_row, product_column + int(voltage_main_line.size()));
    // Tests the first slot alone: in the first problem both slots, "I" and "4", are one character
    // long.
    if (ohms_problem.first_slot.length == 1) {
        m_display.set_colour(text_attribute);
        m_display.print_number(ohms_problem.expected_value);
        m_display.set_colour(formula_attribute);
        m_display.print_text(" x ");
        m_display.print_text(ohms_problem.second_slot);
        m_display.print_text(" = ");
    } else {
        m_display.set_colour(formula_attribute);
        m_display.print_text(ohms_problem.first_slot);
        m_display.set_colour(text_attribute);
        m_display.print_text(" x ");
        m_display.print_number(ohms_problem.expected_value);
        m_display.print_text(" = ");
    }
    m_display.set_colour(text_attribute);
    m_display.print_text(ohms_problem.result_text, LineEnd::line_end);

    grade(answer);
}

void Quastor::grade(const std::string& answer)
{
    // The expected value is a float, so the typed number is narrowed to float before the exact
    // comparison; as a double, .15 would not equal 0.15f. Both .15 and 15E-2 match, but a rounded
    // value does not.
    if (float(text_to_number(answer)) == ohms_problem.expected_value) right_answer = 1;
    m_answer = answer;
}

// ---- The value entry ----

std::string Quastor::read_answer(std::string_view prompt_text)
{
    // Repeats until the entry uses only the allowed characters. Their order is not checked, so an
    // empty entry or "E-" is returned and graded like any other.
    for (;;) {
        m_display.move_cursor(entry_row, prompt_column);
        m_display.set_colour(text_attribute);
        m_display.print_text(prompt_text);
        // Depends on the prompt's length: column 60 after the ohms and amps prompts, 61 after the
        // longer volts prompt.
        const int entry_column = m_display.cursor_column() + 1; // after the one-blank prompt
        std::string answer_text = m_display.read_line(" ", last_entry_column, {answer_characters});
        if (answer_text.find_first_not_of(answer_characters) == std::string::npos) return answer_text;

        // Refused: blank the whole line, at least the answer field's first eight columns.
        refuse(m_display, answer_refusal);
        // Ten characters after the ohms prompt end before column 70, so 10 blanks are written from
        // column 60; three characters still get the minimum of 8.
        const int line_end = entry_column + int(answer_text.size());
        m_display.move_cursor(entry_row, blanked_column);
        m_display.print_text(std::string(std::max(least_blanked, line_end - blanked_column), ' '));
    }
}

} // namespace drills
