// The series-circuit drill: fifteen fixed problems in a shuffled order on one drawn loop of a
// battery, an ammeter and three resistors. The student names, by number, the equation for each
// step; the drill shows the step worked out with numbers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "drills/common/answer_entry.h"
#include "drills/common/lettering.h"
#include "drills/common/problem_deck.h"
#include "drills/vodrick/bank.h"
#include "services/results/round.h"

namespace drills {

class Display;
struct DrillOptions;

// The key form of the answer entry: prompt in 4; echo, message and number in 2; the message
// in the entry row at column 36, erased with the echo by 20 blanks from column 31; the
// wrong-try tune.
AnswerSettings vodrick_answer_settings();

class Vodrick {
  public:
    explicit Vodrick(Display& display) : m_display(display) {}

    // From start-up to the student's "N"; with a resume state, the round goes on after the
    // instructions where the state says.
    void run(const std::optional<ResumeState>& resumed = std::nullopt);

    // The problem on show, filled from the bank; a text the problem leaves out is empty.
    struct ProblemRecord {
        int number = 0; // 1-15
        std::string battery_text, r1_text, r2_text, r3_text, current_text;
        std::string find_text;
        int step_count = 0;
        std::array<int, 4> required_equations{};
        std::array<std::string, 4> worked_lines;
        vodrick::Fault fault = vodrick::Fault::none;
    };

    // The drill's state, open so that tests can read the problem in play.
    ProblemDeck<vodrick::problem_count> deck{DeckSeeding::each_shuffle};
    bool first_drawing = true; // the drawing before the instructions shows the bare circuit
    std::array<FontLabel, 6> label_slots{};
    std::array<std::string, 3> meter_readings; // E1, E3, E2-3; emptied once the meter is drawn
    ProblemRecord problem;

  private:
    void start_up(const std::optional<ResumeState>& resumed);
    void run_problem();
    void load_problem(int number);
    void draw_circuit();
    void print_problem_line();
    void run_steps();
    bool another_problem(); // true after "Y", false after "N"
    void clear_work_area();

    Display& m_display;
    std::vector<bool> m_settled; // the steps of the first problem graded before a resume
    std::string m_settled_keys;  // the keys that answered them
};

// Its round: the questions of a whole round, their words, and what a resume state holds.
extern const RoundRules vodrick_round;

// Runs the drill; options.resume (a resume state of its round) goes on with that round.
void run_vodrick(Display& display, const DrillOptions& options);

} // namespace drills
