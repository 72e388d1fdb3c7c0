// The series-parallel drill's round: the ten circuits with their three questions each.
#include "drills/trelvin/bank.h"
#include "drills/trelvin/trelvin.h"
#include "services/results/results.h"

namespace drills {
namespace {

int questions_in(int)
{
    return 3;
}

std::string words(int problem, int question)
{
    if (problem < 1 || problem > int(trelvin::problems.size()) || question < 1 || question > 3) return "";
    return spoken_words(
        {trelvin::problems[std::size_t(problem - 1)].questions[std::size_t(question - 1)].question});
}

} // namespace

const RoundRules trelvin_round{"trelvin", int(trelvin::problems.size()), questions_in, 10, words};

} // namespace drills
