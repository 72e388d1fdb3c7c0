// The voltmeter drill's round: ten readings of a range and a pointer drawn at random.
#include "drills/halvane/bank.h"
#include "drills/halvane/halvane.h"
#include "services/results/results.h"
#include "services/text/number_text.h"

namespace drills {
namespace {

int questions_in(int)
{
    return 1;
}

// The range's label and the prompt, as the problem of range_no shows them.
std::string words(int range_no, int question)
{
    if (range_no < 1 || range_no > halvane::range_count || question != 1) return "";
    const halvane::RangeEntry range =
        halvane::read_range_table(halvane::range_table_text)[std::size_t(range_no - 1)];
    return spoken_words({number_to_text(range.full_scale), "VOLT RANGE:", halvane::reading_prompt_start,
                         number_to_text(range.places), halvane::reading_prompt_end});
}

// A reading on each of the ranges, the only question of its problem.
std::vector<std::pair<int, int>> drawn_questions()
{
    std::vector<std::pair<int, int>> questions;
    for (int range_no = 1; range_no <= halvane::range_count; ++range_no) questions.emplace_back(range_no, 1);
    return questions;
}

} // namespace

const RoundRules halvane_round{"halvane", 0, questions_in, 10, words, drawn_questions};

} // namespace drills
