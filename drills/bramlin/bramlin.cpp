// The parallel-circuit drill's flow: start-up and title page, the shuffled deck, one problem
// with its labels, hidden branches and questions, and the Y/N prompt between problems.
#include "drills/bramlin/bramlin.h"

#include <cmath>
#include <string>
#include <utility>

#include "drills/bramlin/bank.h"
#include "drills/bramlin/description.h"
#include "drills/bramlin/drawing.h"
#include "drills/common/answer_entry.h"
#include "drills/common/prompts.h"
#include "services/display.h"
#include "services/options/drill_options.h"

namespace drills {

using namespace bramlin;

namespace {
// The resume state's own part while the problem in play is on the start-up drawing.
constexpr std::string_view on_start_up_drawing = "1";
} // namespace

void run_bramlin(Display& display, const DrillOptions& options)
{
    Bramlin(display).run(resumed_state(options.resume, bramlin_round));
}

// Start-up comes first on both paths, because it opens the screen and saves the resistor image
// that every later draw_circuit stamps. The loop tests after the problem, so at least one problem
// is played.
void Bramlin::run(const std::optional<ResumeState>& resumed)
{
    start_up();
    if (resumed) {
        m_settled = deck.resume(m_display, *resumed, bramlin_round);
        // Problems after the first stamp resistor 1 from its image, one pixel off the start-up
        // drawing; a problem left halfway shows again on the drawing it was on.
        if (m_settled.empty() || resumed->own != on_start_up_drawing) {
            // The flag must be set before draw_circuit, which then stamps resistor 1 as well; the
            // clearing just wiped the one drawn at start-up.
            drawn_before = true;
            clear_circuit_area(m_display);
            draw_circuit();
            m_display.set_own_state("");
        }
    } else {
        deck.shuffle(m_display);
    }
    do {
        run_problem();
    } while (another_problem());
    m_display.clear_screen();
}

// The order matters: the first resistor is drawn on the bare frame and saved before draw_circuit
// adds wires, arrows and names, so none of these gets into the image stamped for the other
// branches.
void Bramlin::start_up()
{
    m_display.open_screen(0, 0);
    m_display.clear_screen();
    set_palette_entries(m_display, palette_entries);
    m_display.force_caps_lock();
    draw_frame(m_display);
    draw_first_resistor(m_display);
    resistor_image = m_display.save_block(image_left, image_top, image_right, image_bottom);
    draw_circuit();
    m_display.set_own_state(std::string(on_start_up_drawing));
    m_display.describe_picture(describe_bare_circuit());
    show_title_page();
    m_display.wait_key(any_key);
    clear_text_panel(m_display, 34);
}

void Bramlin::show_title_page()
{
    m_display.set_colour(line_attribute);
    m_display.move_cursor(12, 27);
    m_display.print_text(title);
    m_display.set_colour(label_attribute);
    // The three lines go to rows 14, 15 and 16.
    for (int line = 0; line < 3; ++line) {
        m_display.move_cursor(14 + line, 8);
        m_display.print_text(instructions[std::size_t(line)], LineEnd::line_end);
    }
    m_display.set_colour(line_attribute);
    m_display.move_cursor(19, 30);
    m_display.print_text(press_any_key);
}

// At start-up the loop begins at branch 1, since resistor 1 is already there as drawn; later all
// four are stamped. The first four label slots are borrowed to letter the resistor names and
// emptied afterwards, or R1 to R4 would be lettered again among the problem's labels. Being two
// characters long, each name lands 10 pixels right of its point: R1 is given at x 220 and drawn at
// 230.
void Bramlin::draw_circuit()
{
    for (int branch = drawn_before ? 0 : 1; branch < 4; ++branch)
        m_display.put_block(stamp_x[branch], stamp_y, resistor_image, BlockMode::copy);
    draw_wiring(m_display);
    draw_current_arrows(m_display);
    for (std::size_t slot = 0; slot < resistor_names.size(); ++slot)
        label_slots[slot] = {std::string(resistor_names[slot]), std::int16_t(resistor_name_points[slot].x),
                             std::int16_t(resistor_name_points[slot].y)};
    draw_font_labels_shifted(m_display, std::span(label_slots).first(resistor_names.size()), arrow_attribute);
    empty_label_slots();
}

void Bramlin::run_problem()
{
    // Set here so that the next draw_circuit, called from another_problem, stamps resistor 1 too.
    drawn_before = true;
    // The deck counts problems from 1, the array from 0.
    const Problem& problem = problems[std::size_t(deck.current() - 1)];
    if (problem.fuse) {
        m_display.set_colour(line_attribute);
        m_display.move_cursor(3, 19);
        m_display.print_text(fuse_text, LineEnd::line_end);
    }
    for (const Label& label : problem.labels)
        if (label.slot > 0) label_slots[std::size_t(label.slot - 1)].text = label.text;
    letter_label_slots();
    // Hiding comes after the lettering, so the boxes also cover the names, arrows and labels that
    // belong to branches the problem does not have.
    hide_branches(m_display, problem.size);
    m_display.describe_picture(describe_circuit(problem));
    m_display.announce("A new circuit of " + std::to_string(problem.size) + " branches is on the screen.");

    AnswerEntry entry(m_display, typed_answer_settings());
    // The exchange hands over the questions graded before a resume and leaves m_settled empty, so
    // they count for the first problem only.
    entry.settle(std::exchange(m_settled, {}));
    int row = 12;
    int number = 1;
    for (const Question& question : problem.questions) {
        // Questions fill the array from the front, and an empty stem marks the first unused entry.
        // Up to three questions thus stand at rows 12, 14 and 16.
        if (question.stem.empty()) break;
        entry.ask_typed_answer(std::string(question.stem) + std::string(question.tail), question.expected,
                               row, {deck.current(), number++});
        row += 2;
    }
}

// The points are set afresh each time because draw_circuit leaves the names' points in slots 1 to
// 4, and because draw_font_labels_shifted changes x in place. Without this, a two-character label
// in slot 4 would go from 250 to 260 and then drift further with each such problem.
void Bramlin::letter_label_slots()
{
    for (std::size_t slot = 0; slot < label_slots.size(); ++slot) {
        label_slots[slot].x = std::int16_t(slot_points[slot].x);
        label_slots[slot].y = std::int16_t(slot_points[slot].y);
    }
    draw_font_labels_shifted(m_display, label_slots, label_attribute);
}

// On "N" everything stays as it is and the caller ends the round. On "Y" the old labels, circuit
// and questions are cleared before the bare circuit is drawn again, and the deck moves on last;
// the new problem is lettered by the next run_problem.
bool Bramlin::another_problem()
{
    if (!ask_another_problem(m_display, another_problem_place)) return false;
    empty_label_slots();
    clear_circuit_area(m_display);
    clear_text_panel(m_display, 31);
    draw_circuit();
    m_display.set_own_state("");
    deck.next(m_display);
    return true;
}

void Bramlin::empty_label_slots()
{
    for (FontLabel& slot : label_slots) slot.text.clear();
}

} // namespace drills
