// A drill's round and its score, the one rule every front end reports: a round is the drill's
// whole deck (every question of every problem once), or ten problems where the drill draws
// them at random. Also the place to continue a round from (the resume state) in its text form,
// and the exact pass-or-fail comparison.
//
// The score rule: questions right ÷ questions in a whole round, so one right answer then quit
// is 1/30 in a deck of 30 questions. A question right on a later try counts as right. Past the
// first round the score counts the latest round's worth of questions graded: the current
// round's answers so far, and, for the questions it has not reached yet, the latest whole
// round's answers at the same places in the order they were asked. The round counts as
// complete from the end of the first whole round on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/sound/tune.h"

namespace drills {

// What a drill's round is made of; each drill has one constant of it (drills/NAME/round.cpp).
struct RoundRules {
    std::string_view drill;
    int deck_size = 0;                // problems in the deck; 0: the drill draws its problems at random
    int (*questions_in)(int problem); // a deck problem's graded questions
    int random_round = 10;            // problems in a round of a drill without a deck (one question each)
    // The question's words as the drill asks it, from the problem and question of its results
    // record (as the CSV has them), in UTF-8.
    std::string (*words)(int problem, int question);
    // A drill without a deck: every problem and question it can draw, as its records number
    // them (nullptr for a deck, whose questions are its problems' own).
    std::vector<std::pair<int, int>> (*drawn_questions)() = nullptr;

    int round_size() const; // questions in a whole round
};

// Every question the drill can grade, as (problem, question) of its results records.
std::vector<std::pair<int, int>> every_question(const RoundRules& rules);

// Where a drill is when it grades a question: its deck's order and the position of the problem
// in play there (empty and 0 without a deck), its random generator's state, and what else its
// screens and sound go on from: the tune settings, its sound switch, and its own (see
// Display::set_own_state).
struct DrillPlace {
    std::vector<int> order;
    int position = 0;
    std::uint64_t random = 0;
    TuneState tune;
    bool sound_on = true; // where the drill has no sound switch, on
    std::string own;
};

// Where to continue a round, as a drill takes it at its start.
struct ResumeState {
    int round = 1;
    std::vector<int> order;     // the deck's order; empty: shuffle a new one (a round's start)
    std::vector<bool> answered; // this round's outcomes so far (right or not), in the order asked
    std::vector<bool> latest;   // the latest whole round's outcomes; empty in the first round
    std::uint64_t random = 0;   // the random generator's state to go on from
    TuneState tune;             // the tune settings in force
    bool sound_on = true;       // the drill's own sound switch
    std::string own;            // what else the drill goes on from, as it wrote it: digits

    // Whether the state comes from a graded question, so that the drill goes on with its
    // random state, tune settings and sound switch (a state from before holds none of them, and
    // the drill keeps its own seeding and its start's settings).
    bool goes_on() const { return !answered.empty() || !latest.empty(); }

    // With a deck: the position in order of the first problem not finished, and how many of its
    // questions are graded already (their outcomes end answered).
    int deck_position(const RoundRules& rules) const;
    int settled_questions(const RoundRules& rules) const;

    bool operator==(const ResumeState&) const = default;
};

// The resume state as text: "v2;DRILL;ROUND;ORDER;ANSWERED;LATEST;RANDOM;TUNE;SWITCH;OWN", with
// the order as problem numbers joined by '.' ('-' for a new shuffle), the outcomes as 1 (right)
// and 0 (missed), the random state as 16 lower-case hexadecimal digits, the tune settings as
// the tune string that sets them ("O4T120L4MNMF"), the sound switch as 1 (on) or 0, and the
// drill's own as digits ('-' for none); every number written one way only. Under 200
// characters for every drill. A state of version 1 (the first seven fields) is still taken,
// with the settings of a fresh start.
std::string resume_text(std::string_view drill, const ResumeState& state);

// The state of a drill option's text; nullopt when there is none, or it is none of this drill's
// (the front ends refuse those with a message before the drill starts).
std::optional<ResumeState> resumed_state(const std::optional<std::string>& text, const RoundRules& rules);

// The state a text gives for the drill; nullopt with why (one line) when it is no state of
// this drill's round.
std::optional<ResumeState> parse_resume_text(std::string_view text, const RoundRules& rules,
                                             std::string& why);

// The score of a round, as counts.
struct RoundScore {
    int right = 0; // right among the questions the score counts
    int size = 0;  // questions in a whole round

    // As the learning platforms take them, truncated (never rounded up, so that the platform's
    // own comparison with a passing mark agrees with passes below): a percentage with two
    // decimals ("3.33"), and a fraction with seven ("0.0333333").
    std::string raw() const;
    std::string scaled() const;
};

enum class MarkScale { percent, fraction };

// Whether the score reaches a passing mark given as decimal text ("80", "66.67" as a percentage;
// "0.8" as a fraction), compared exactly: right/size >= mark. nullopt for a mark that is no
// plain decimal number.
std::optional<bool> passes(const RoundScore& score, std::string_view mark,
                           MarkScale scale = MarkScale::percent);

// A graded question's place in the round.
struct RoundPlace {
    int round = 1;
    std::string id; // "r<round>-p<problem>-q<question>", unique in an attempt
    RoundScore score;
    int answered = 0;      // questions of its round graded so far, itself among them
    bool complete = false; // a whole round is done
    std::string resume;    // the resume state after this question
};

// The round as the questions are graded, from a fresh start or a resume state.
class RoundTally {
  public:
    explicit RoundTally(const RoundRules& rules, std::optional<ResumeState> resumed = std::nullopt);

    // Counts a graded question of problem and question (as its results record has them), with
    // the drill at place.
    RoundPlace graded(int problem, int question, bool right, const DrillPlace& place);

    const RoundRules& rules() const { return m_rules; }
    const ResumeState& state() const { return m_state; } // where the round goes on from
    RoundScore score() const;
    bool complete() const { return m_state.round > 1; }

  private:
    const RoundRules& m_rules;
    ResumeState m_state;
};

} // namespace drills
