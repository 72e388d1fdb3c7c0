// The Ohm's-law drill's round: its fourteen word problems, one answer each.
#include "drills/quastor/bank.h"
#include "drills/quastor/quastor.h"
#include "services/results/results.h"

namespace drills {
namespace {

int questions_in(int)
{
    return 1;
}

std::string words(int problem, int question)
{
    if (problem < 1 || problem > quastor::problem_count || question != 1) return "";
    const quastor::OhmsProblem& row = quastor::ohms_problems[std::size_t(problem - 1)];
    return spoken_words({row.text_line_1, row.text_line_2, row.text_line_3, row.prompt_text});
}

} // namespace

const RoundRules quastor_round{"quastor", quastor::problem_count, questions_in, 10, words};

} // namespace drills
