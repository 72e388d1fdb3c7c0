// The Ohm's-law drill: fourteen word problems in shuffled order, each worked on a formula
// panel where the student types the missing quantity in plain volts, amps or ohms; a face
// smiles or frowns, with a tune or a warble that F1 can silence.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "drills/common/problem_deck.h"
#include "drills/quastor/bank.h"
#include "services/results/round.h"

namespace drills {

class Display;
struct DrillOptions;

class Quastor {
  public:
    explicit Quastor(Display& display) : m_display(display) {}

    // From start-up to the "2" that ends the drill; with a resume state, the round goes on
    // after the instructions where the state says.
    void run(const std::optional<ResumeState>& resumed = std::nullopt);

    // The drill's state, open so that tests can read the problem in play.
    bool sound_on = true; // flipped by F1
    // The problem numbers 1-14 of this cycle; its position is cycle_position. The drill seeds once.
    ProblemDeck<quastor::problem_count> problem_order{DeckSeeding::by_drill};
    int right_answer = 0;                // 1 when the answer equalled expected_value
    quastor::OhmsProblem ohms_problem{}; // the problem being worked

  private:
    void start_up();
    void print_instructions();
    void work_problem();
    void work_quotient();
    void work_product();
    std::string read_answer(std::string_view prompt_text); // until it holds only number characters
    void grade(const std::string& answer);                 // right_answer, and the answer for the report
    void clear_work_area();

    Display& m_display;
    std::string m_answer; // as typed, reported once the face has shown
};

// Its round: the questions of a whole round, their words, and what a resume state holds.
extern const RoundRules quastor_round;

// Runs the drill; options.resume (a resume state of its round) goes on with that round.
void run_quastor(Display& display, const DrillOptions& options);

} // namespace drills
