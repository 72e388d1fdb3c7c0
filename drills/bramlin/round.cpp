// The parallel-circuit drill's round: its sixteen problems with their one to three questions.
#include "drills/bramlin/bank.h"
#include "drills/bramlin/bramlin.h"
#include "services/results/results.h"

namespace drills {
namespace {

// The first empty stem ends the count, so a question placed after a gap would not be counted; a
// number outside the bank gives 0.
int questions_in(int problem)
{
    if (problem < 1 || problem > int(bramlin::problems.size())) return 0;
    int count = 0;
    for (const bramlin::Question& question : bramlin::problems[std::size_t(problem - 1)].questions) {
        if (question.stem.empty()) break;
        ++count;
    }
    return count;
}

std::string words(int problem, int question)
{
    // A problem outside the bank has 0 questions, so this test turns down any question number for
    // it and guards both indexes below.
    if (question < 1 || question > questions_in(problem)) return "";
    const bramlin::Question& row =
        bramlin::problems[std::size_t(problem - 1)].questions[std::size_t(question - 1)];
    return spoken_words({std::string(row.stem) + std::string(row.tail)});
}

} // namespace

const RoundRules bramlin_round{"bramlin", int(bramlin::problems.size()), questions_in, 10, words};

} // namespace drills
