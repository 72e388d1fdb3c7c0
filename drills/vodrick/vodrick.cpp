// The series-circuit drill's flow: start-up with the equation list and instructions, the
// shuffled deck, one problem's drawing, problem line and solution steps, and the Y/N prompt.
#include "drills/vodrick/vodrick.h"

#include <cmath>
#include <utility>

#include "drills/common/prompts.h"
#include "drills/vodrick/description.h"
#include "drills/vodrick/drawing.h"
#include "services/display.h"
#include "services/options/drill_options.h"

namespace drills {

using namespace vodrick;

AnswerSettings vodrick_answer_settings()
{
    AnswerSettings settings;
    settings.wrong_try_sound = wrong_try_tune;
    settings.message_column = 36;
    // Columns 31 to 50 are erased, so a message starting at column 36 is wiped whole up to 15
    // characters.
    settings.erase_column = 31;
    settings.erase_width = 20;
    settings.prompt_attribute = 4;
    settings.answer_attribute = 2;
    return settings;
}

void run_vodrick(Display& display, const DrillOptions& options)
{
    Vodrick(display).run(resumed_state(options.resume, vodrick_round));
}

void Vodrick::run(const std::optional<ResumeState>& resumed)
{
    start_up(resumed);
    // start_up leaves the deck on the first problem, and another_problem moves it on before
    // returning true, so run_problem can rely on deck.current().
    do run_problem();
    while (another_problem());
}

void Vodrick::start_up(const std::optional<ResumeState>& resumed)
{
    m_display.open_screen(0, 0);
    m_display.clear_screen();
    m_display.force_caps_lock();
    set_palette_entries(m_display, palette_entries);
    draw_circuit_panel(m_display);
    draw_equation_list(m_display);
    // Makes the next draw_circuit stop after the loop, since no problem is loaded yet and there is
    // nothing to letter.
    first_drawing = true;
    draw_circuit();
    m_display.describe_picture(describe_bare_circuit());

    m_display.set_colour(number_attribute);
    m_display.move_cursor(instructions_row, instructions_column);
    for (std::string_view line : instructions) m_display.print_text(line, LineEnd::line_end);
    m_display.set_colour(text_attribute);
    m_display.move_cursor(begin_row, begin_column);
    m_display.print_text(begin_prompt);
    m_display.wait_key(any_key);

    clear_work_area();
    if (resumed) {
        m_settled = deck.resume(m_display, *resumed, vodrick_round);
        // The keys that answered them: the last of the state's own part (one a step graded).
        if (resumed->own.size() >= m_settled.size())
            m_settled_keys = resumed->own.substr(resumed->own.size() - m_settled.size());
    } else
        deck.shuffle(m_display);
}

void Vodrick::run_problem()
{
    for (std::size_t slot = 0; slot < label_slots.size(); ++slot) {
        label_slots[slot].x = slot_points[slot].x;
        label_slots[slot].y = slot_points[slot].y;
    }
    load_problem(deck.current());
    draw_circuit();
    // The fault is drawn over the finished circuit because it may have to erase R2 and its labels.
    draw_fault(m_display, problem.fault);
    m_display.describe_picture(describe_circuit(circuits[problem.number - 1]));
    m_display.announce(new_problem_words);
    print_problem_line();
    run_steps();
}

void Vodrick::load_problem(int number)
{
    const CircuitRow& row = circuits[number - 1];
    // A fresh record sets step_count back before the loop below counts the steps and uses it as
    // the index.
    problem = ProblemRecord{};
    problem.number = number;
    problem.battery_text = row.battery;
    problem.r1_text = row.r1;
    problem.r2_text = row.r2;
    problem.r3_text = row.r3;
    problem.current_text = row.current;
    problem.find_text = row.find;
    problem.fault = row.fault;
    for (const StepRow& step : steps) {
        if (step.problem != number) continue;
        std::string line;
        // Problem 1, step 1 names equation 2, so its line is " RT = R1 + R2 + R3" followed by " =
        // 15 + 25 + 50 = 90" and the ohm sign. With 0, as in problem 4, the row holds the whole
        // line.
        if (step.from_equation != 0) line = equations[step.from_equation - 1].text;
        problem.required_equations[problem.step_count] = step.equation;
        problem.worked_lines[problem.step_count] = line.append(step.rest.view());
        ++problem.step_count;
    }
    for (std::size_t meter = 0; meter < meter_readings.size(); ++meter)
        meter_readings[meter] = row.meter_readings[meter];

    label_slots[r1_slot].text = std::string(r1_prefix) + problem.r1_text;
    // The name is set even when R2 has no value; draw_fault then erases it from the picture.
    label_slots[r2_name_slot].text = r2_name;
    label_slots[r2_value_slot].text = problem.r2_text;
    label_slots[r3_slot].text = std::string(r3_prefix) + problem.r3_text;
    label_slots[battery_slot].text = problem.battery_text;
    // An absent current is three blanks, as wide as a given one such as ".35", so the "A" keeps
    // its place.
    label_slots[current_slot].text = problem.current_text + std::string(ammeter_suffix);
}

void Vodrick::draw_circuit()
{
    draw_circuit_loop(m_display);
    if (first_drawing) {
        first_drawing = false;
        return;
    }
    draw_font_labels(m_display, label_slots, label_attribute);
    for (int meter = e1_meter; meter <= e2_3_meter; ++meter) {
        if (meter_readings[meter].empty()) continue;
        draw_meter(m_display, Meter(meter), meter_readings[meter]);
        // A drawn reading is used up here; load_problem fills in the readings again for the next
        // problem.
        meter_readings[meter].clear();
    }
}

void Vodrick::print_problem_line()
{
    m_display.set_colour(number_attribute);
    m_display.move_cursor(problem_row, problem_column);
    m_display.print_text(problem_word);
    m_display.set_colour(text_attribute);
    m_display.print_text(find_word);
    m_display.print_text(problem.find_text);
    m_display.print_text(requires_word);
    m_display.print_number(problem.step_count);
    m_display.print_text(equations_word, LineEnd::line_end);
}

void Vodrick::run_steps()
{
    AnswerEntry answer_entry(m_display, vodrick_answer_settings());
    // The exchange empties both members, so a resumed round's settled steps go to the first
    // problem played and later ones start with none.
    answer_entry.settle(std::exchange(m_settled, {}), std::exchange(m_settled_keys, {}));
    // Steps sit two rows apart from row 15; the longest problem has four, ending on row 21, above
    // the prompt on row 23.
    int row = first_step_row;
    for (int step = 1; step <= problem.step_count; ++step) {
        answer_entry.ask_equation_number(step, problem.required_equations[step - 1], row, problem.number);
        m_display.set_colour(text_attribute);
        // Printed whatever the answer was, at the place where the answer entry leaves the cursor.
        m_display.print_text(problem.worked_lines[step - 1], LineEnd::line_end);
        row += 2;
    }
}

bool Vodrick::another_problem()
{
    if (!ask_another_problem(m_display, another_problem_place)) {
        m_display.clear_screen();
        return false;
    }
    // The filled panel wipes the old loop, labels, meters and fault; draw_circuit itself only adds
    // to what is there.
    draw_circuit_panel(m_display);
    clear_work_area();
    deck.next(m_display);
    return true;
}

void Vodrick::clear_work_area()
{
    m_display.draw_line(work_area.x1, work_area.y1, work_area.x2, work_area.y2, 0, LineShape::filled_box);
}

} // namespace drills
