// The series-parallel drill's flow: the title screen, cycles of ten shuffled circuits with
// three questions each, and the prompt for another problem.
#include "drills/trelvin/trelvin.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "drills/common/face.h"
#include "drills/common/prompts.h"
#include "drills/common/resumed_play.h"
#include "drills/common/sound_switch.h"
#include "drills/trelvin/description.h"
#include "services/display.h"
#include "services/options/drill_options.h"

namespace drills {

using namespace trelvin;

// The lambdas hold a reference to sound_on and read it when they run, so an F1 press between two
// tries changes the next sound. The jingle's lambda plays without testing the flag; the answer
// entry gets it through settings.sound_on.
AnswerSettings trelvin_answer_settings(const bool& sound_on)
{
    AnswerSettings settings = typed_answer_settings();
    settings.wrong_try_sound = [&sound_on](Display& display) { warble(display, sound_on); };
    settings.right_try_sound = [](Display& display) { display.play_tune(right_try_jingle); };
    settings.sound_on = [&sound_on] { return sound_on; };
    return settings;
}

void run_trelvin(Display& display, const DrillOptions& options)
{
    Trelvin(display).run(resumed_state(options.resume, trelvin_round));
}

void Trelvin::run(const std::optional<ResumeState>& resumed)
{
    start_up();
    if (resumed) {
        m_answers.settle(problem_order.resume(m_display, *resumed, trelvin_round));
        // start_up sets sound_on to true, so the saved switch position has to be taken up after it
        // or it would be lost.
        take_up_sound_switch(m_display, *resumed, sound_on);
    } else
        problem_order.shuffle(m_display);
    build_cycle();
    for (;;) {
        run_problem();
        if (!another_problem()) return;
        clear_problem();
        // A false from next means that a new cycle has begun, and the circuit strings are built
        // anew for it.
        if (!problem_order.next(m_display)) build_cycle();
    }
}

void Trelvin::start_up()
{
    m_display.open_screen(0, 0);
    m_display.clear_screen();
    set_palette_entries(m_display, palette_entries);
    m_display.force_caps_lock();

    // The frame is drawn while the other page is on show.
    m_display.set_pages(0, 1);
    m_display.clear_screen();
    m_display.draw_line(4, 3, 635, 346, band_attribute, LineShape::box);
    m_display.draw_line(19, 140, 621, 340, band_attribute, LineShape::box);
    // The fill starts one pixel inside the outer box and stops at lines in the band attribute, so
    // both boxes must be closed first. It colours the frame and the whole area above y 140, where
    // the circuits are drawn.
    m_display.fill_area(5, 4, band_attribute, band_attribute);
    m_display.draw_line(21, 142, 619, 338, lines_attribute, LineShape::box);
    m_display.draw_line(23, 144, 617, 336, lines_attribute, LineShape::box);
    m_display.set_pages(0, 0);

    sound_on = true;
    m_display.set_palette(text_area_white.attribute, text_area_white.colour_number);
    for (const PlacedText& line : title_texts) {
        m_display.set_colour(line.attribute);
        m_display.move_cursor(line.row, line.column);
        m_display.print_text(line.text, LineEnd::line_end);
    }
    install_sound_switch(m_display, sound_on);
    m_display.wait_key(any_key);
    m_display.draw_line(32, 146, 606, 334, 0, LineShape::filled_box);
}

void Trelvin::build_cycle()
{
    circuit_strings = build_circuits();
    label_slot[0].y = battery_label_y;
}

void Trelvin::load_problem(int n)
{
    const ProblemRow& row = problems[std::size_t(n - 1)];
    for (const LabelRow& label : row.labels) {
        // Slots count from 1 in the bank, so slot 1 goes to label_slot[0]; 0 marks a row that
        // letters nothing.
        if (label.slot == 0) continue;
        FontLabel& slot = label_slot[std::size_t(label.slot - 1)];
        slot.text = label.text;
        slot.x = label.x;
        slot.y = label.y;
    }
    for (std::size_t q = 0; q < row.questions.size(); ++q) {
        question[q] = row.questions[q].question.view();
        answer[q] = row.questions[q].answer;
    }
}

void Trelvin::run_problem()
{
    int n = problem_order.current();
    // Lettering moves a slot's point to the end of its text, so the battery label's x is put back
    // for problems 1 to 9. This comes before load_problem so that a row for slot 1 can still
    // override it.
    if (n < 10) label_slot[0].x = battery_label_x;
    load_problem(n);
    draw_circuit(m_display, circuit_strings, n);
    m_display.describe_picture(describe_circuit(n, label_slot));
    m_display.announce(new_problem_words);
    draw_font_labels(m_display, label_slot, label_attribute);
    question_row = 12;
    for (std::size_t q = 0; q < question.size(); ++q) {
        // The pair counts from 1, as the round's words function does: the second question of
        // problem 4 is {4, 2}.
        m_answers.ask_typed_answer(question[q], answer[q], question_row, {n, int(q) + 1});
        question_row += 2;
    }
}

bool Trelvin::another_problem()
{
    if (ask_another_problem(m_display, another_problem_place)) return true;
    m_display.reset_palette();
    m_display.clear_screen();
    return false;
}

void Trelvin::clear_problem()
{
    m_display.draw_line(5, 5, 630, 140, band_attribute, LineShape::filled_box);
    m_display.describe_picture("");
    m_display.draw_line(31, 146, 606, 316, 0, LineShape::filled_box);
    // load_problem writes just the slots its rows name, so a text left here would be lettered
    // again with the next circuit.
    for (FontLabel& slot : label_slot) slot.text.clear();
    for (std::string& text : question) text.clear();
    for (std::string& text : answer) text.clear();
}

} // namespace drills
