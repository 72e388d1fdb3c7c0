// The parallel-circuit drill: sixteen fixed problems, in a shuffled order, on one circuit of
// a battery and two to four branch resistors; one to three typed questions each, three tries
// per question.
#pragma once

#include <array>

#include "drills/common/lettering.h"
#include "drills/common/problem_deck.h"
#include "services/drawing.h"

namespace drills {

class Display;
struct DrillOptions;

class Bramlin {
  public:
    explicit Bramlin(Display& display) : m_display(display) {}

    void run(); // from start-up to the student's "N"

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
};

void run_bramlin(Display& display, const DrillOptions& options);

} // namespace drills
