// The end-of-problem prompts and the value of one key.
#include "drills/common/prompts.h"

#include "services/display.h"
#include "services/text/number_text.h"

namespace drills {
namespace {

void print_prompt(Display& display, std::string_view text, PromptPlace place)
{
    // Colour and cursor are set on every call, because ending the line has moved the cursor away
    // by the time a refused prompt is repeated.
    display.set_colour(place.attribute);
    display.move_cursor(place.row, place.column);
    display.print_text(text, LineEnd::line_end);
}

constexpr std::string_view another_problem_refusal = "Not taken: press Y for another problem or N to stop.";
constexpr std::string_view continue_refusal = "Not taken: press 1 or 2.";

} // namespace

void refuse(Display& display, std::string_view what_is_taken)
{
    display.beep();
    display.announce(what_is_taken, Urgency::assertive);
}

bool ask_another_problem(Display& display, PromptPlace place)
{
    // The loop ends only with Y or N, so the caller need not handle a refused key.
    for (;;) {
        print_prompt(display, another_problem_text, place);
        char key = display.wait_key(another_problem_keys);
        if (key == 'Y') return true;
        if (key == 'N') return false;
        refuse(display, another_problem_refusal);
    }
}

int ask_continue(Display& display, std::string_view text, PromptPlace place)
{
    for (;;) {
        print_prompt(display, text, place);
        // A letter gives 0 and is refused just as 3 to 9 are.
        int value = key_value(display, continue_keys);
        if (value == 1 || value == 2) return value;
        refuse(display, continue_refusal);
    }
}

int key_value(Display& display, WaitKeys keys)
{
    char key = display.wait_key(keys);
    // The view covers one character and points at the local key, which has no terminating zero, so
    // the length is given.
    return int(text_to_number(std::string_view(&key, 1)));
}

} // namespace drills
