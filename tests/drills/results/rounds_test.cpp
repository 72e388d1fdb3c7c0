// Every drill's round as its results records show it: one answer then quit, a whole round, a
// question right on a later try, a round resumed from its state against one played straight
// through, and resume states that are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drills/bramlin/bank.h"
#include "drills/bramlin/bramlin.h"
#include "drills/halvane/halvane.h"
#include "drills/pellatch/pellatch.h"
#include "drills/quastor/bank.h"
#include "drills/quastor/quastor.h"
#include "drills/trelvin/bank.h"
#include "drills/trelvin/trelvin.h"
#include "drills/vodrick/bank.h"
#include "drills/vodrick/vodrick.h"
#include "services/options/drill_options.h"
#include "services/results/results.h"
#include "services/results/round.h"
#include "tests/drills/command_fixture.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {
namespace {

// The keys of one try at a question: the right answer, and a wrong one.
struct Answers {
    std::string right;
    std::string wrong;
};
using RoundAnswers = std::vector<std::vector<Answers>>; // by problem, in the order asked

struct DrillRound {
    std::string name;
    const RoundRules* rules;
    void (*run)(Display& display, const DrillOptions& options);
    std::string start; // from the start to the first question, and after a resume
    std::string next;  // from a problem's end to the next problem
    int tries;         // a question's tries
    // The round's answers: from the deck's order as the drill draws it, or from a first run.
    std::function<RoundAnswers(const DrillRound&)> answers;
};

// The order of a deck drill's round, read off the drill as it waits for its first answer.
template <class Drill, class Deck>
std::vector<int> deck_order(const DrillRound& drill, Deck Drill::*deck)
{
    DrillRun run(drill.start);
    Drill program(run.display());
    run.run([&](Display&) { program.run(); });
    const auto& order = (program.*deck).order();
    return {order.begin(), order.end()};
}

std::string typed(std::string_view text)
{
    return std::string(text) + "{Enter}";
}

// A key 1-9 the equation step does not take (1 and 4 stand in for each other).
std::string wrong_equation(int equation)
{
    for (char key : std::string_view("98765432"))
        if (key - '0' != equation && !(equation == 1 && key == '4') && !(equation == 4 && key == '1'))
            return std::string(1, key);
    return "9";
}

// Where the drill draws at random: the expected answers of a first run that misses them all.
RoundAnswers answers_from_a_first_run(const DrillRound& drill, const std::string& wrong)
{
    std::string keys = drill.start;
    for (int problem = 0; problem < drill.rules->round_size(); ++problem)
        keys += wrong + (problem + 1 < drill.rules->round_size() ? drill.next : "");
    DrillRun run(keys);
    ResultsLog log(
        drill.name, [] { return script_time_text(0); }, *drill.rules);
    run.display().add_recorder(log);
    run.run([&](Display& display) { drill.run(display, {}); });
    RoundAnswers answers;
    for (const ResultRecord& record : log.records()) {
        const std::string& expected = record.result.expected;
        std::string right = expected.substr(0, expected.find(' ')); // "4700 Ω", "2.5 VOLTS"
        answers.push_back({{record.result.keys ? right : typed(right), wrong}});
    }
    return answers;
}

const std::vector<DrillRound>& drill_rounds()
{
    static const std::vector<DrillRound> rounds{
        {"trelvin", &trelvin_round, run_trelvin, "x", "y", 3,
         [](const DrillRound& drill) {
             RoundAnswers answers;
             for (int problem : deck_order(drill, &Trelvin::problem_order)) {
                 answers.emplace_back();
                 for (const trelvin::QuestionRow& row : trelvin::problems[std::size_t(problem - 1)].questions)
                     answers.back().push_back({typed(row.answer), typed("99999")});
             }
             return answers;
         }},
        {"quastor", &quastor_round, run_quastor, "x", "1", 1,
         [](const DrillRound& drill) {
             RoundAnswers answers;
             for (int problem : deck_order(drill, &Quastor::problem_order)) {
                 // As the drill shows the value ("2.5E+07"), without the sign the entry does not
                 // take, and with the plain key for the E that Caps Lock makes a capital.
                 std::string value =
                     result_number(quastor::ohms_problems[std::size_t(problem - 1)].expected_value);
                 std::erase(value, '+');
                 for (char& c : value) c = char(std::tolower(static_cast<unsigned char>(c)));
                 answers.push_back({{typed(value), typed("99999")}});
             }
             return answers;
         }},
        {"bramlin", &bramlin_round, run_bramlin, "x", "y", 3,
         [](const DrillRound& drill) {
             RoundAnswers answers;
             for (int problem : deck_order(drill, &Bramlin::deck)) {
                 answers.emplace_back();
                 for (const bramlin::Question& question :
                      bramlin::problems[std::size_t(problem - 1)].questions)
                     if (!question.stem.empty())
                         answers.back().push_back({typed(question.expected), typed("99999")});
             }
             return answers;
         }},
        {"vodrick", &vodrick_round, run_vodrick, "x", "y", 3,
         [](const DrillRound& drill) {
             RoundAnswers answers;
             for (int problem : deck_order(drill, &Vodrick::deck)) {
                 answers.emplace_back();
                 for (const vodrick::StepRow& step : vodrick::steps)
                     if (step.problem == problem)
                         answers.back().push_back(
                             {std::to_string(step.equation), wrong_equation(step.equation)});
             }
             return answers;
         }},
        {"halvane", &halvane_round, run_halvane, "x", "1", 1,
         [](const DrillRound& drill) { return answers_from_a_first_run(drill, typed("99999")); }},
        {"pellatch", &pellatch_round, run_pellatch, "1", "1", 1,
         [](const DrillRound& drill) { return answers_from_a_first_run(drill, typed("1")); }},
    };
    return rounds;
}

// How each question of the round is answered, in the order asked.
enum class Way { right, right_on_the_second_try, missed };

// The keys that answer the round's first questions.size() questions so, from question `from`
// on (the keys of the problems before it left out); no keys after the last question answered.
std::string round_keys(const DrillRound& drill, const RoundAnswers& answers, const std::vector<Way>& ways,
                       std::size_t from = 0)
{
    std::string keys;
    std::size_t asked = 0;
    for (const std::vector<Answers>& problem : answers) {
        for (const Answers& question : problem) {
            if (asked >= ways.size()) return keys;
            if (asked >= from) {
                Way way = ways[asked];
                if (way == Way::right_on_the_second_try) keys += question.wrong;
                if (way == Way::missed)
                    for (int t = 0; t < drill.tries; ++t) keys += question.wrong;
                else
                    keys += question.right;
            }
            ++asked;
        }
        if (asked > from && asked < ways.size()) keys += drill.next;
    }
    return keys;
}

// A run of the drill that keeps its records and the screen at each wait, with how many
// questions were graded by then.
struct Played {
    std::vector<ResultRecord> records;
    struct Wait {
        std::size_t graded;
        Page page;
        double time = 0;         // on the drill's clock
        std::size_t tones = 0;   // the tones queued before it
        double answered_at = -1; // when it took its first key
    };
    std::vector<TimedTone> tones;

    std::vector<Wait> waits;
    std::string ending;
};

class WaitShots final : public Recorder {
  public:
    WaitShots(DrillRun& run, const ResultsLog& log, std::vector<Played::Wait>& waits)
        : m_run(run), m_log(log), m_waits(waits)
    {
    }
    void input_wait_started(WaitKind, const WaitKeys&) override
    {
        m_waits.push_back({m_log.records().size(), m_run.page(), m_run.now(), m_run.tones().size()});
    }
    void key_taken(char) override
    {
        if (!m_waits.empty() && m_waits.back().answered_at < 0) m_waits.back().answered_at = m_run.now();
    }

  private:
    DrillRun& m_run;
    const ResultsLog& m_log;
    std::vector<Played::Wait>& m_waits;
};

Played play(const DrillRound& drill, const std::string& keys,
            std::optional<std::string> resume = std::nullopt)
{
    DrillRun run(keys, 43200, 86400);
    DrillOptions options;
    options.resume = resume;
    ResultsLog log(
        drill.name, [] { return script_time_text(0); }, *drill.rules, resumed_state(resume, *drill.rules));
    Played played;
    WaitShots shots(run, log, played.waits);
    run.display().add_recorder(log);
    run.display().add_recorder(shots);
    run.run([&](Display& display) { drill.run(display, options); });
    played.records = log.records();
    played.ending = run.ending;
    played.tones = run.tones();

    return played;
}

TEST(Rounds, OneAnswerThenQuitScoresOneOfAWholeRound)
{
    for (const DrillRound& drill : drill_rounds()) {
        SCOPED_TRACE(drill.name);
        const RoundAnswers answers = drill.answers(drill);
        Played played = play(drill, drill.start + round_keys(drill, answers, {Way::right}));
        ASSERT_EQ(played.records.size(), 1u);
        const RoundPlace& place = played.records[0].round;
        const int size = drill.rules->round_size();
        EXPECT_EQ(place.score.right, 1);
        EXPECT_EQ(place.score.size, size);
        EXPECT_EQ(place.score.raw(), (RoundScore{1, size}.raw()));
        EXPECT_FALSE(place.complete);
        EXPECT_EQ(place.round, 1);
        EXPECT_EQ(place.id.rfind("r1-p", 0), 0u);
        EXPECT_FALSE(played.records[0].words.empty());
    }
}

TEST(Rounds, AWholeRoundIsCompleteWithItsScoreAndEveryIdOnce)
{
    for (const DrillRound& drill : drill_rounds()) {
        SCOPED_TRACE(drill.name);
        const RoundAnswers answers = drill.answers(drill);
        const int size = drill.rules->round_size();
        // The first question right on its second try where there is one (else missed), the
        // second missed, every other right at once.
        std::vector<Way> ways(std::size_t(size), Way::right);
        ways[0] = drill.tries > 1 ? Way::right_on_the_second_try : Way::missed;
        ways[1] = Way::missed;
        const std::string keys = drill.start + round_keys(drill, answers, ways);
        Played played = play(drill, keys);
        ASSERT_EQ(int(played.records.size()), size) << played.ending << " after " << keys;
        const ResultRecord& first = played.records[0];
        if (drill.tries > 1) {
            EXPECT_TRUE(first.result.right);
            EXPECT_EQ(first.result.tries, 2);
        }
        EXPECT_FALSE(played.records[1].result.right);
        EXPECT_EQ(played.records[1].result.tries, drill.tries);

        const RoundPlace& last = played.records.back().round;
        EXPECT_TRUE(last.complete);
        EXPECT_FALSE(played.records[std::size_t(size - 2)].round.complete);
        EXPECT_EQ(last.score.right, size - (drill.tries > 1 ? 1 : 2));
        EXPECT_EQ(last.round, 1);
        EXPECT_EQ(last.resume.rfind("v2;" + drill.name + ";2;-;;", 0), 0u) << last.resume; // a new round next

        std::vector<std::string> ids;
        for (const ResultRecord& record : played.records) {
            EXPECT_EQ(record.type, record.result.keys ? "fill-in" : "numeric");
            EXPECT_EQ(record.words, drill.rules->words(record.result.problem, record.result.question));
            EXPECT_FALSE(record.words.empty());
            ids.push_back(record.round.id);
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    }
}

// Where the round is cut: after the first question of the round's second problem of two
// questions or more where the drill has one (the questions answered so far are shown again),
// else after the third problem.
struct Cut {
    std::size_t questions;
    bool inside_a_problem;
};

Cut cut_point(const RoundAnswers& answers)
{
    std::size_t before = 0;
    for (std::size_t problem = 1; problem < answers.size(); ++problem) {
        before += answers[problem - 1].size();
        if (answers[problem].size() >= 2) return {before + 1, true};
    }
    return {3, false};
}

TEST(Rounds, AResumedRoundGoesOnAsTheRoundPlayedStraightThrough)
{
    for (const DrillRound& drill : drill_rounds()) {
        SCOPED_TRACE(drill.name);
        const RoundAnswers answers = drill.answers(drill);
        const int size = drill.rules->round_size();
        std::vector<Way> ways(std::size_t(size), Way::right);
        for (std::size_t k = 1; k < ways.size(); k += 3) ways[k] = Way::missed;
        const auto [cut, inside_a_problem] = cut_point(answers);

        Played straight = play(drill, drill.start + round_keys(drill, answers, ways));
        ASSERT_EQ(straight.records.size(), ways.size());
        const std::string state = straight.records[cut - 1].round.resume;
        Played resumed = play(drill, drill.start + round_keys(drill, answers, ways, cut), state);
        EXPECT_EQ(resumed.ending, straight.ending);

        ASSERT_EQ(resumed.records.size(), straight.records.size() - cut);
        for (std::size_t k = 0; k < resumed.records.size(); ++k) {
            SCOPED_TRACE("question " + std::to_string(cut + k + 1));
            const ResultRecord& a = straight.records[cut + k];
            const ResultRecord& b = resumed.records[k];
            EXPECT_EQ(b.result.problem, a.result.problem);
            EXPECT_EQ(b.result.question, a.result.question);
            EXPECT_EQ(b.result.tries, a.result.tries);
            EXPECT_EQ(b.result.right, a.result.right);
            EXPECT_EQ(b.result.answer, a.result.answer);
            EXPECT_EQ(b.result.expected, a.result.expected);
            EXPECT_EQ(b.round.id, a.round.id);
            EXPECT_EQ(b.round.score.right, a.round.score.right);
            EXPECT_EQ(b.round.complete, a.round.complete);
            EXPECT_EQ(b.round.resume, a.round.resume);
        }

        // The screens at every wait from the next question on: the straight run's after the
        // cut (past the prompt between problems), the resumed run's after its title screen.
        std::vector<const Page*> straight_pages, resumed_pages;
        bool skipped_prompt = inside_a_problem;
        for (const Played::Wait& wait : straight.waits) {
            if (wait.graded < cut) continue;
            if (!skipped_prompt) {
                skipped_prompt = true;
                continue;
            }
            straight_pages.push_back(&wait.page);
        }
        for (std::size_t k = 1; k < resumed.waits.size(); ++k)
            resumed_pages.push_back(&resumed.waits[k].page);
        ASSERT_EQ(resumed_pages.size(), straight_pages.size());
        for (std::size_t k = 0; k < resumed_pages.size(); ++k)
            ASSERT_TRUE(*resumed_pages[k] == *straight_pages[k]) << "the screens differ at wait " << k + 1;
    }
}

// A round cut after any of its questions and resumed from that question's state: from the
// next question on, every wait shows the straight run's screen at the straight run's time,
// and the same tones sound at the same times (each try's keys come seconds apart, so that the
// sound of the questions before the cut has ended in the straight run too).
TEST(Rounds, EveryCutOfTheRoundResumesToTheStraightRunsScreensAndSound)
{
    for (DrillRound drill : drill_rounds()) {
        SCOPED_TRACE(drill.name);
        RoundAnswers answers = drill.answers(drill);
        const bool has_sound_switch =
            drill.name == "trelvin" || drill.name == "quastor" || drill.name == "halvane";
        std::size_t asked = 0;
        for (std::vector<Answers>& problem : answers)
            for (Answers& question : problem) {
                if (drill.name == "vodrick" && (question.right == "1" || question.right == "4"))
                    question.right = question.right == "1" ? "4" : "1"; // the equation's stand-in
                // F1 turns the drill's sound off before the second question and on before the fifth.
                std::string before = "{Wait 5}";
                if (has_sound_switch && (asked == 1 || asked == 4)) before += "{F1}";
                question.right = before + question.right;
                question.wrong = before + question.wrong;
                ++asked;
            }
        drill.next = "{Wait 5}" + drill.next;
        const int size = drill.rules->round_size();
        std::vector<Way> ways(std::size_t(size), Way::right);
        for (std::size_t k = 0; k < ways.size(); ++k)
            if (k % 3 == 1)
                ways[k] = Way::missed;
            else if (k % 4 == 2 && drill.tries > 1)
                ways[k] = Way::right_on_the_second_try;
        Played straight = play(drill, drill.start + round_keys(drill, answers, ways));
        ASSERT_EQ(straight.records.size(), ways.size());
        for (const ResultRecord& record : straight.records) EXPECT_LT(record.round.resume.size(), 200u);

        std::size_t questions_before = 0; // of the problems before the one the cut is in
        std::size_t problem = 0;
        for (std::size_t cut = 1; cut < ways.size(); ++cut) {
            if (cut >= questions_before + answers[problem].size())
                questions_before += answers[problem++].size();
            const bool inside_a_problem = cut > questions_before;
            SCOPED_TRACE("cut after question " + std::to_string(cut));
            Played resumed = play(drill, drill.start + round_keys(drill, answers, ways, cut),
                                  straight.records[cut - 1].round.resume);
            ASSERT_EQ(resumed.records.size(), straight.records.size() - cut);
            for (std::size_t k = 0; k < resumed.records.size(); ++k)
                ASSERT_EQ(resumed.records[k].round.resume, straight.records[cut + k].round.resume);
            std::size_t first = 0; // the straight run's wait for the question after the cut
            while (straight.waits[first].graded < cut) ++first;
            first += inside_a_problem ? 0 : 1; // past the prompt between problems
            ASSERT_EQ(resumed.waits.size() - 1, straight.waits.size() - first);
            // Times from the first key of the question after the cut.
            const Played::Wait& a0 = straight.waits[first];
            const Played::Wait& b0 = resumed.waits[1];
            for (std::size_t k = 1; k < resumed.waits.size(); ++k) {
                const Played::Wait& a = straight.waits[first + k - 1];
                const Played::Wait& b = resumed.waits[k];
                ASSERT_TRUE(a.page == b.page) << "the screens differ at wait " << k;
                if (k == 1) continue;
                ASSERT_NEAR(a.time - a0.answered_at, b.time - b0.answered_at, 1e-9)
                    << "wait " << k << " comes at another time";
            }
            ASSERT_EQ(resumed.tones.size() - b0.tones, straight.tones.size() - a0.tones);
            for (std::size_t k = 0; k < resumed.tones.size() - b0.tones; ++k) {
                const TimedTone& a = straight.tones[a0.tones + k];
                const TimedTone& b = resumed.tones[b0.tones + k];
                ASSERT_TRUE(a.tone.hz == b.tone.hz && a.tone.seconds == b.tone.seconds &&
                            a.tone.kind == b.tone.kind)
                    << "tone " << k << ": " << b.tone.hz << " Hz for " << b.tone.seconds << " s, not "
                    << a.tone.hz << " Hz for " << a.tone.seconds << " s";
                ASSERT_NEAR(a.start - a0.answered_at, b.start - b0.answered_at, 1e-9)
                    << "tone " << k << " starts at another time";
            }
        }
    }
}

TEST(Rounds, ResumeStatesThatAreNoneOfTheRoundAreRefusedWithOneLine)
{
    const std::string order = "3.7.1.10.2.4.5.6.8.9";
    const std::string thirty(30, '1');
    struct Case {
        std::string state;
        std::string why; // a word of the reason
    };
    const std::vector<Case> cases{
        {"", "version"},
        {"v2;trelvin;1;-;;;0000000000000000", "version"},
        {"v1;quastor;1;-;;;0000000000000000", "quastor"},
        {"v1;trelvin;0;-;;;0000000000000000", "round"},
        {"v1;trelvin;x;-;;;0000000000000000", "round"},
        {"v1;trelvin;1;1.2.3;1;;0000000000000000", "order"},
        {"v1;trelvin;1;1.1.3.4.5.6.7.8.9.10;1;;0000000000000000", "order"},
        {"v1;trelvin;1;0.2.3.4.5.6.7.8.9.10;1;;0000000000000000", "order"},
        {"v1;trelvin;1;" + order + ";102;;0000000000000000", "outcomes"},
        {"v1;trelvin;1;" + order + ";" + thirty + ";;0000000000000000", "30 questions"},
        {"v1;trelvin;1;-;1;;0000000000000000", "deck order"},
        {"v1;trelvin;1;" + order + ";1;" + thirty + ";0000000000000000", "latest"},
        {"v1;trelvin;2;" + order + ";1;111;0000000000000000", "latest"},
        {"v1;trelvin;1;" + order + ";1;;00000000000000", "random"},
        {"v1;trelvin;1;" + order + ";1;;-000000000000000", "random"},
        {"v1;trelvin;1;" + order + ";1;;000000000000000g", "random"},
        {"v1;trelvin;1;" + order + ";1;;0000000000000000;", "version"},
        {"v1;halvane;1;1.2;1;;0000000000000000", "order"},
        {std::string(5000, 'v'), "long"},
        {"v2;trelvin;1;-;;;0000000000000000", "version"}, // the fields of version 1 alone
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O4T120L4MNMF;1;-;", "version"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O7T120L4MNMF;1;-", "tune"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O4T31L4MNMF;1;-", "tune"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O4T120L04MNMF;1;-", "tune"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O4T120L4MXMF;1;-", "tune"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O4T120L4MN;1;-", "tune"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;o4t120l4mnmf;1;-", "tune"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O4T120L4MNMF;2;-", "sound switch"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O4T120L4MNMF;1;", "own"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O4T120L4MNMF;1;1x", "own"},
        {"v2;trelvin;1;" + order + ";1;;0000000000000000;O4T120L4MNMF;1;" + std::string(17, '1'), "own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.substr(0, 80));
        const RoundRules& rules =
            c.state.find("halvane") != std::string::npos ? halvane_round : trelvin_round;
        std::string why;
        EXPECT_FALSE(parse_resume_text(c.state, rules, why).has_value());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos);
    }
    // What a state holds comes back from its text.
    std::string why;
    ResumeState state{2,
                      {3, 7, 1, 10, 2, 4, 5, 6, 8, 9},
                      {true, false},
                      std::vector<bool>(30, true),
                      0xfedcba9876543210,
                      {0, 255, 64, Articulation::staccato, true},
                      false,
                      "14"};
    const std::string text = resume_text("trelvin", state);
    EXPECT_EQ(text, "v2;trelvin;2;" + order + ";10;" + thirty + ";fedcba9876543210;O0T255L64MSMB;0;14");
    std::optional<ResumeState> parsed = parse_resume_text(text, trelvin_round, why);
    ASSERT_TRUE(parsed.has_value()) << why;
    EXPECT_EQ(*parsed, state);
    EXPECT_EQ(parsed->deck_position(trelvin_round), 1);
    EXPECT_EQ(parsed->settled_questions(trelvin_round), 2);
    // A state of the first version holds the rest, and goes on with the settings of a fresh start.
    parsed = parse_resume_text("v1;trelvin;2;" + order + ";10;" + thirty + ";fedcba9876543210", trelvin_round,
                               why);
    ASSERT_TRUE(parsed.has_value()) << why;
    state.tune = TuneState{};
    state.sound_on = true;
    state.own.clear();
    EXPECT_EQ(*parsed, state);
}

// A state written before the state carried the tune settings still goes on with the round
// where it was left: the same questions with the same records.
TEST(Rounds, AStateOfTheFirstVersionStillResumes)
{
    const DrillRound& drill = drill_rounds()[1];
    const RoundAnswers answers = drill.answers(drill);
    std::vector<Way> ways(std::size_t(drill.rules->round_size()), Way::right);
    Played straight = play(drill, drill.start + round_keys(drill, answers, ways));
    const std::string state = straight.records[2].round.resume;
    ASSERT_EQ(state.rfind("v2;", 0), 0u) << state;
    std::string first_version = "v1" + state.substr(2, state.find(";O") - 2);
    Played resumed = play(drill, drill.start + round_keys(drill, answers, ways, 3), first_version);
    ASSERT_EQ(resumed.records.size(), straight.records.size() - 3) << first_version;
    for (std::size_t k = 0; k < resumed.records.size(); ++k) {
        EXPECT_EQ(resumed.records[k].round.id, straight.records[3 + k].round.id);
        EXPECT_EQ(resumed.records[k].result.right, straight.records[3 + k].result.right);
    }
}

TEST(Rounds, ADrillGivenAMalformedStateStartsAfresh)
{
    DrillRun run("x");
    DrillOptions options;
    options.resume = "v1;trelvin;1;1.2;1;;0000000000000000";
    run.run([&](Display& display) { run_trelvin(display, options); });
    EXPECT_EQ(run.ending, "waiting for a line");
    EXPECT_EQ(run.text(12, 1, 80).find("SERIES-PARALLEL"),
              std::string::npos); // past the title, at a question
}

TEST(Rounds, AStateFromBeforeAnyQuestionKeepsTheDrillsOwnRandomDraws)
{
    // What quitting at once leaves: the drills that draw at random draw as a fresh start does.
    for (const DrillRound* drill : {&drill_rounds()[4], &drill_rounds()[5]}) {
        SCOPED_TRACE(drill->name);
        Played fresh = play(*drill, drill->start);
        Played resumed = play(*drill, drill->start, "v1;" + drill->name + ";1;-;;;0000000000000000");
        ASSERT_FALSE(fresh.waits.empty());
        ASSERT_EQ(resumed.waits.size(), fresh.waits.size());
        EXPECT_TRUE(resumed.waits.back().page == fresh.waits.back().page);
    }
}

TEST(Rounds, TheReplayToolRefusesAMalformedStateWithStatusTwo)
{
    Command refused = run_command(std::string(DRILL_REPLAY) + " trelvin --resume 'v1;trelvin;1;-;1;;0'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
    EXPECT_NE(refused.output.find("resume state"), std::string::npos) << refused.output;
}

} // namespace
} // namespace drills::testing
