// Fuzz target for the resume state's text: any bytes are a state of the round or refused with
// a reason of one line; a state taken gives its text back unchanged (a state of the first
// version: the same state in the current version's text), and the place it names in the deck
// (the problem to go on with and its questions graded already) lies inside the deck.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/results/round.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

// A deck of five problems of one to three questions (eleven in all), and a drill without one.
int questions_in(int problem)
{
    return problem % 3 + 1;
}
std::string no_words(int, int)
{
    return "";
}
const drills::RoundRules deck_rules{"deck", 5, questions_in, 10, no_words};
const drills::RoundRules random_rules{"random", 0, questions_in, 4, no_words};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const drills::RoundRules* rules : {&deck_rules, &random_rules}) {
        std::string why;
        std::optional<drills::ResumeState> state = drills::parse_resume_text(text, *rules, why);
        if (!state) {
            require(!why.empty() && why.find('\n') == std::string::npos);
            continue;
        }
        std::string written = drills::resume_text(rules->drill, *state);
        if (text.starts_with("v1;")) {
            std::string again_why;
            require(drills::parse_resume_text(written, *rules, again_why) == state);
        } else {
            require(written == text);
        }
        if (state->order.empty()) continue;
        int position = state->deck_position(*rules);
        require(position >= 1 && position <= rules->deck_size);
        int settled = state->settled_questions(*rules);
        require(settled >= 0 && settled < questions_in(state->order[std::size_t(position - 1)]));
    }
    return 0;
}
