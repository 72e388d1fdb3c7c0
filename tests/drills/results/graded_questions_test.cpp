// Every drill's results record from where it grades: one record a graded question, right on
// the first try, right on a later one, and missed, with the problem in play, the tries, the
// answer as typed and the expected answer as the drill shows it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drills/bramlin/bramlin.h"
#include "drills/halvane/halvane.h"
#include "drills/pellatch/pellatch.h"
#include "drills/quastor/quastor.h"
#include "drills/trelvin/trelvin.h"
#include "drills/vodrick/vodrick.h"
#include "services/results/results.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {
namespace {

struct Place {
    int problem = 0;
    int question = 0;
};

// Runs a drill on a scripted run and says which question of its bank it asked first.
using DrillWithPlace = std::function<Place(DrillRun& run)>;

template <class Drill>
DrillWithPlace drill_with_place(std::function<Place(const Drill&)> place)
{
    return [place](DrillRun& run) {
        auto drill = std::make_unique<Drill>(run.display());
        run.run([&](Display&) { drill->run(); });
        return place(*drill);
    };
}

struct DrillCase {
    std::string name;
    DrillWithPlace drill;
    std::string keys_to_question;           // from the start to the first graded question
    bool typed;                             // a line ended by Enter, or keys
    int tries;                              // tries a question gets
    std::vector<std::string> wrong_answers; // the first that the question does not take is used
    const RoundRules* round;
};

const std::vector<DrillCase>& drill_cases()
{
    static const std::vector<DrillCase> cases{
        {"trelvin",
         drill_with_place<Trelvin>([](const Trelvin& d) {
             return Place{d.problem_order.current(), 1};
         }),
         "x",
         true,
         3,
         {"999", "998"},
         &trelvin_round},
        {"quastor",
         drill_with_place<Quastor>([](const Quastor& d) {
             return Place{d.problem_order.current(), 1};
         }),
         "x",
         true,
         1,
         {"999", "998"},
         &quastor_round},
        {"bramlin",
         drill_with_place<Bramlin>([](const Bramlin& d) {
             return Place{d.deck.current(), 1};
         }),
         "x",
         true,
         3,
         {"999", "998"},
         &bramlin_round},
        {"vodrick",
         drill_with_place<Vodrick>([](const Vodrick& d) {
             return Place{d.deck.current(), 1};
         }),
         "xx",
         false,
         3,
         {"9", "8", "7"},
         &vodrick_round},
        {"halvane",
         drill_with_place<Halvane>([](const Halvane& d) {
             return Place{d.range_no, 1};
         }),
         "x",
         true,
         1,
         {"9999"},
         &halvane_round},
        {"pellatch mode 1",
         drill_with_place<Pellatch>([](const Pellatch& d) {
             return Place{1, int(d.R)};
         }),
         "1",
         true,
         1,
         {"1"},
         &pellatch_round},
        {"pellatch mode 2",
         drill_with_place<Pellatch>([](const Pellatch& d) {
             return Place{2, int(d.R)};
         }),
         "2",
         false,
         1,
         {"999", "998"},
         &pellatch_round},
    };
    return cases;
}

struct Graded {
    std::vector<ResultRecord> records;
    Place place;
};

Graded run_with_answers(const DrillCase& c, const std::vector<std::string>& answers)
{
    std::string keys = c.keys_to_question;
    for (const std::string& answer : answers) keys += answer + (c.typed ? "{Enter}" : "");
    DrillRun run(keys);
    ResultsLog log(
        c.name, [] { return script_time_text(0); }, *c.round);
    run.display().add_recorder(log);
    Place place = c.drill(run);
    return {log.records(), place};
}

// What a student types for the expected answer as the drill shows it ("4700 Ω", "2.5 VOLTS").
std::string typed_form(const std::string& expected)
{
    return expected.substr(0, expected.find(' '));
}

TEST(GradedQuestions, EachDrillReportsOneRecordAQuestionWithItsOutcome)
{
    for (const DrillCase& c : drill_cases()) {
        SCOPED_TRACE(c.name);
        // Missed: every try wrong. The record says what was expected.
        Graded missed;
        std::string wrong;
        for (const std::string& candidate : c.wrong_answers) {
            missed = run_with_answers(c, std::vector<std::string>(std::size_t(c.tries), candidate));
            wrong = candidate;
            if (!missed.records.empty() && !missed.records[0].result.right) break;
        }
        ASSERT_EQ(missed.records.size(), 1u);
        const QuestionResult& miss = missed.records[0].result;
        EXPECT_EQ(miss.problem, missed.place.problem);
        EXPECT_EQ(miss.question, missed.place.question);
        EXPECT_EQ(miss.tries, c.tries);
        EXPECT_FALSE(miss.right);
        EXPECT_EQ(miss.answer, wrong);
        ASSERT_FALSE(miss.expected.empty());
        EXPECT_EQ(missed.records[0].drill, c.name);

        // Right at once: what the missed record expected is taken as right.
        const std::string right = typed_form(miss.expected);
        Graded first = run_with_answers(c, {right});
        ASSERT_EQ(first.records.size(), 1u);
        EXPECT_EQ(first.records[0].result.problem, miss.problem);
        EXPECT_EQ(first.records[0].result.question, miss.question);
        EXPECT_EQ(first.records[0].result.tries, 1);
        EXPECT_TRUE(first.records[0].result.right);
        EXPECT_EQ(first.records[0].result.answer, right);
        EXPECT_EQ(first.records[0].result.expected, miss.expected);

        // Right on a later try: one record for the question, with the tries it took.
        if (c.tries > 1) {
            Graded later = run_with_answers(c, {wrong, right});
            ASSERT_EQ(later.records.size(), 1u);
            EXPECT_EQ(later.records[0].result.tries, 2);
            EXPECT_TRUE(later.records[0].result.right);
            EXPECT_EQ(later.records[0].result.answer, right);
        }
    }
}

TEST(GradedQuestions, RefusedEntriesAreNoTries)
{
    // A letter in the series-parallel entry beeps and is asked again: still one try, then right.
    const DrillCase& trelvin = drill_cases()[0];
    Graded missed = run_with_answers(trelvin, {"999", "999", "999"});
    ASSERT_EQ(missed.records.size(), 1u);
    Graded after_refusal = run_with_answers(trelvin, {"ABC", missed.records[0].result.expected});
    ASSERT_EQ(after_refusal.records.size(), 1u);
    EXPECT_EQ(after_refusal.records[0].result.tries, 1);
    EXPECT_TRUE(after_refusal.records[0].result.right);
}

TEST(GradedQuestions, TheColourCodeDrillShowsTheOhmSignInUtf8)
{
    Graded missed = run_with_answers(drill_cases()[5], {"1"});
    ASSERT_EQ(missed.records.size(), 1u);
    const std::string& expected = missed.records[0].result.expected;
    EXPECT_EQ(expected, std::to_string(missed.place.question) + " \u03A9");
}

} // namespace
} // namespace drills::testing
