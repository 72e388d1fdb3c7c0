// The colour-code drill's round: ten problems of either mode, drawn at random.
#include <string>

#include "drills/pellatch/bank.h"
#include "drills/pellatch/pellatch.h"
#include "services/results/results.h"

namespace drills {
namespace {

int questions_in(int)
{
    return 1;
}

// The mode's prompt for the resistance in ohms; in mode 1 with the bands the resistor shows, by
// name.
std::string words(int mode, int ohms)
{
    std::string digits = std::to_string(ohms);
    if ((mode != 1 && mode != 2) || ohms < 10 || digits.size() > 9) return "";
    if (mode == 2)
        return spoken_words(
            {pellatch::r_equals, digits + std::string(pellatch::ohm_sign.view()), pellatch::mode_2_prompt});
    auto name = [](int digit) { return pellatch::band_colour_names[std::size_t(digit)]; };
    std::string bands = std::string(name(digits[0] - '0')) + ", " + std::string(name(digits[1] - '0')) +
                        ", " + std::string(name(int(digits.size()) - 2));
    return spoken_words({pellatch::mode_1_prompt, "(BANDS " + bands + ")"});
}

// Both modes of every resistance the drill grades: an E24 value times 10 to 2 … 7 (it draws
// again below 10 ohms).
std::vector<std::pair<int, int>> drawn_questions()
{
    std::vector<std::pair<int, int>> questions;
    for (int mode = 1; mode <= 2; ++mode)
        for (float value : pellatch::read_value_table())
            for (int exponent = 2; exponent <= 7; ++exponent)
                questions.emplace_back(mode, pellatch::resistance(value, exponent));
    return questions;
}

} // namespace

const RoundRules pellatch_round{"pellatch", 0, questions_in, 10, words, drawn_questions};

} // namespace drills
