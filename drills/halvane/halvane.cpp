// The voltmeter drill's flow: start-up with the face and instructions, then problem after
// problem until 2 at the continue prompt.
#include "drills/halvane/halvane.h"

#include <cmath>
#include <string>

#include "drills/common/face.h"
#include "drills/common/prompts.h"
#include "drills/common/resumed_play.h"
#include "drills/common/sound_switch.h"
#include "drills/halvane/bank.h"
#include "drills/halvane/description.h"
#include "drills/halvane/meter.h"
#include "services/display.h"
#include "services/options/drill_options.h"
#include "services/results/results.h"
#include "services/text/number_text.h"

namespace drills {

using namespace halvane;

void run_halvane(Display& display, const DrillOptions& options)
{
    // A resumed_state result without a value, or one whose goes_on is false, starts a fresh round
    // in run.
    Halvane(display).run(resumed_state(options.resume, halvane_round));
}

// Control passes from start_up through the instructions into a loop that plays at least one
// problem, since continue_prompt is asked only after run_problem returns.
void Halvane::run(const std::optional<ResumeState>& resumed)
{
    start_up();
    if (resumed && resumed->goes_on()) {
        take_up_play(m_display, *resumed);
        take_up_sound_switch(m_display, *resumed, sound_on);
        // start_up has already drawn a range from the clock-seeded generator, so a resumed round
        // draws again here, after its state is taken up. Without this the first problem would keep
        // the clock's range.
        pick_range();
    }
    show_instructions();
    do run_problem();
    while (continue_prompt());
    m_display.clear_screen();
}

void Halvane::start_up()
{
    m_display.open_screen(0, 0);
    m_display.clear_screen();
    m_display.seed_random(m_display.clock_seconds());

    // The pointer is drawn and cut out on page 1, out of sight.
    m_display.set_pages(1, 0);
    // This must come before any other drawing: the arrow's path starts at the current graphics
    // position, which has to be the screen centre that open_screen leaves.
    pointer_image = make_pointer_image(m_display);
    m_display.set_pages(0, 0);

    sound_on = true;
    install_sound_switch(m_display, sound_on);

    // The colour is set before the face is drawn because the ticks take the current attribute.
    m_display.set_colour(text_attribute, background_colour);
    m_display.move_cursor(2, 35);
    m_display.print_text(title);

    range_table = read_range_table(range_table_text);
    draw_meter_face(m_display);
    m_display.describe_picture(describe_meter_face());
    pick_range();
}

void Halvane::show_instructions()
{
    m_display.move_cursor(14, 10);
    m_display.print_text(how_to_use, LineEnd::line_end);
    m_display.move_cursor(15, 12);
    m_display.print_text(instruction_lines[0], LineEnd::line_end);
    m_display.move_cursor(16, 15);
    m_display.print_text(instruction_lines[1], LineEnd::line_end);
    m_display.move_cursor(17, 12);
    m_display.print_text(instruction_lines[2], LineEnd::line_end);

    m_display.set_colour(prompt_attribute);
    m_display.move_cursor(20, 28);
    m_display.print_text(any_key_prompt);
    m_display.wait_key(any_key);
    // Blanks the instructions in attribute 0 from y 170 down, below the lower scale's base line at
    // y 165. It has to happen before run_problem copies the page, or the instructions would come
    // back with every later problem.
    m_display.draw_line(1, 170, 630, 300, 0, LineShape::filled_box);
}

void Halvane::pick_range()
{
    // A draw of 0.37 gives floor(3.7) + 1 = 4, the .15 V range. The number counts from 1, so table
    // lookups subtract 1.
    range_no = int(std::floor(10 * m_display.random_unit())) + 1;
}

void Halvane::run_problem()
{
    // The factor is 601, not 600, so that the pointer can also stand on the full-scale mark at
    // 600.
    pointer_pos = int(std::floor(601 * m_display.random_unit()));
    // Keeps the bare face on page 1 before the pointer and label go on; continue_prompt copies it
    // back to remove them.
    m_display.copy_page(0, 1);

    const RangeEntry& range = range_table[range_no - 1];
    const RangeSettings& settings = range_settings[range_no - 1];
    // Both tables are indexed by the same range_no, so their rows must stay in the same order.
    reading = work_out_reading(range, settings, pointer_pos);

    put_pointer(m_display, pointer_image, pointer_pos);
    draw_range_label(m_display, range.full_scale, settings.label_x);
    const std::string description = describe_meter(range, settings, pointer_pos);
    m_display.describe_picture(description);
    m_display.announce(new_problem_words);

    // ask_reading also sets answer, so it has to run before the tolerance check.
    std::string entry = ask_reading();
    const bool right = is_within_tolerance(answer, reading, range.places);
    show_face(m_display, right, sound_on);
    // After the face's tune, whose settings carry on into the next problem's.
    m_display.report_question({range_no, 1, 1, right, entry, result_number(reading.r) + std::string(volts)});
    m_display.describe_picture(description + " " + std::string(face_meaning(right)));

    m_display.move_cursor(19, 47);
    // Shows the rounded r, while the answer was judged against X, which is cut from r's text and
    // can have fewer digits.
    m_display.print_number(reading.r);
    m_display.print_text(volts, LineEnd::line_end);
    if (!right)
        m_display.announce("The reading is " + result_number(reading.r) + std::string(volts) + ".",
                           Urgency::assertive);
}

std::string Halvane::ask_reading()
{
    constexpr int prompt_row = 16;
    constexpr int blank_column = 60;
    constexpr int last_entry_column = 78; // inside the area the instructions box clears
    // 78 - 60 + 1 = 19 blanks, covering columns 60 to 78 with both ends included.
    const std::string blanks(last_entry_column - blank_column + 1, ' ');
    const int places = range_table[range_no - 1].places;
    for (;;) {
        m_display.set_colour(text_attribute);
        m_display.move_cursor(prompt_row, 8);
        m_display.print_text(reading_prompt_start);
        m_display.set_colour(figure_attribute);
        m_display.print_number(places);
        m_display.set_colour(text_attribute);
        m_display.print_text(reading_prompt_end);
        std::string entry = m_display.read_line(" ", last_entry_column, {reading_characters});
        // Tests only which characters occur, not their order or number, so an empty entry passes
        // as well.
        if (entry.find_first_not_of(reading_characters) == std::string::npos) {
            answer = text_to_number(entry);
            return entry;
        }
        // The whole rejected line goes, from before the prompt's end to the entry's last column.
        refuse(m_display, reading_refusal);
        m_display.move_cursor(prompt_row, blank_column);
        // The blanks also remove the last characters of the prompt, which the next pass of the
        // loop prints again.
        m_display.print_text(blanks);
    }
}

bool Halvane::continue_prompt()
{
    if (ask_continue(m_display, continue_text, continue_place) == 2) return false;
    // The pointer was combined by or and cannot be taken off by drawing it again, so the whole
    // page is restored, which also clears the entry and the printed reading.
    m_display.copy_page(1, 0);
    pick_range();
    return true;
}

} // namespace drills
