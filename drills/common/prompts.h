// The prompts that end a problem: "ANOTHER PROBLEM (Y/N)" and a "PRESS 1 ... PRESS 2" continue
// line. Each prints its text at its place, ending the line, and waits for one key; a key it does
// not take is refused (a beep, and the keys it takes said) and the prompt comes again.
#pragma once

#include <string_view>

#include "services/events.h"

namespace drills {

class Display;

struct PromptPlace {
    int row = 1;
    int column = 1;
    int attribute = 0;
};

inline constexpr std::string_view another_problem_text = "ANOTHER PROBLEM (Y/N)";
inline constexpr WaitKeys another_problem_keys{"YN"};
inline constexpr WaitKeys continue_keys{"12"};

// A key or a line the drill does not take: the beep, and what it takes instead said at once to a
// screen reader, in the words of what is asked (UTF-8). Nothing on the screen changes.
void refuse(Display& display, std::string_view what_is_taken);

// True on "Y", false on "N"; the caller clears what the answer asks for.
bool ask_another_problem(Display& display, PromptPlace place);

// The drill's own continue text at its place; returns 1 or 2, the value of the key taken.
int ask_continue(Display& display, std::string_view text, PromptPlace place);

// Waits for one key and returns its value as a number: 1-9 for the digit keys 1-9, 0 for "0"
// and for any other key. keys: the ones the caller acts on.
int key_value(Display& display, WaitKeys keys);

} // namespace drills
