// The series-circuit drill's round: its fifteen problems with their solution steps, each step
// one equation to name.
#include "drills/vodrick/bank.h"
#include "drills/vodrick/vodrick.h"
#include "services/results/results.h"

namespace drills {
namespace {

int questions_in(int problem)
{
    int count = 0;
    for (const vodrick::StepRow& step : vodrick::steps) count += step.problem == problem;
    return count;
}

std::string words(int problem, int question)
{
    static constexpr std::string_view ordinals[] = {"1st", "2nd", "3rd", "4th"};
    if (question < 1 || question > questions_in(problem) || question > 4) return "";
    const vodrick::CircuitRow& row = vodrick::circuits[std::size_t(problem - 1)];
    return spoken_words({vodrick::find_word, row.find, vodrick::requires_word,
                         std::to_string(questions_in(problem)), vodrick::equations_word,
                         "--- ENTER NUMBER OF", ordinals[question - 1], "EQUATION"});
}

} // namespace

const RoundRules vodrick_round{"vodrick", vodrick::problem_count, questions_in, 10, words};

} // namespace drills
