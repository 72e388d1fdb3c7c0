// The parallel-circuit drill: sixteen fixed problems, in a shuffled order, on one circuit of
// a battery and two to four branch resistors; one to three typed questions each, three tries
// per question.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "drills/common/lettering.h"
#include "drills/common/problem_deck.h"
#include "services/results/round.h"
#include "services/screen/drawing.h"

namespace drills {

class Display;
struct DrillOptions;

class Bramlin {
  public:
    explicit Bramlin(Display& display) : m_display(display) {}

    // From start-up to the student's "N"; with a resume state, the round goes on after the
    // title page where the state says, on the circuit as a problem after the first shows it.
    void run(const std::optional<ResumeState>& resumed = std::nullopt);

    // The drill's state, open so that tests can read the problem in play.
    ProblemDeck<16> deck{DeckSeeding::each_shuffle};
    bool drawn_before = false;             // on from the first problem: resistor 1 is stamped too
    std::array<FontLabel, 17> label_slots; // empty between problems
    Block resistor_image;                  // the first branch resistor, saved at start-up

  private:
    void start_up();
    void show_title_page();
    void draw_circuit();
    void run_problem();
    void letter_label_slots();
    bool another_problem(); // the Y/N prompt: true for "Y"
    void empty_label_slots();

    Display& m_display;
    std::vector<bool> m_settled; // the questions of the first problem graded before a resume
};

// Its round: the questions of a whole round, their words, and what a resume state holds.
extern const RoundRules bramlin_round;

// Runs the drill; options.resume (a resume state of its round) goes on with that round.
void run_bramlin(Display& display, const DrillOptions& options);

} // namespace drills
