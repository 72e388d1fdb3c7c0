// The end-of-problem prompts and the value of one key.
#include "drills/common/prompts.h"

#include "services/display.h"
#include "services/text/number_text.h"

namespace drills {
namespace {

void print_prompt(Display& display, std::string_view text, PromptPlace place)
{
    display.set_colour(place.attribute);
    display.move_cursor(place.row, place.column);
    display.print_text(text, LineEnd::line_end);
}

} // namespace

bool ask_another_problem(Display& display, PromptPlace place)
{
    for (;;) {
        print_prompt(display, another_problem_text, place);
        char key = display.wait_key(another_problem_keys);
        if (key == 'Y') return true;
        if (key == 'N') return false;
        display.beep();
    }
}

int ask_continue(Display& display, std::string_view text, PromptPlace place)
{
    for (;;) {
        print_prompt(display, text, place);
        int value = key_value(display, continue_keys);
        if (value == 1 || value == 2) return value;
        display.beep();
    }
}

int key_value(Display& display, WaitKeys keys)
{
    char key = display.wait_key(keys);
    return int(text_to_number(std::string_view(&key, 1)));
}

} // namespace drills
