// The voltmeter drill: a two-scale DC voltmeter face, a random range and pointer position for
// each problem, the student's reading checked within a tolerance, a face, and the reading.
#pragma once

#include <optional>
#include <string>

#include "drills/halvane/reading.h"
#include "services/results/round.h"
#include "services/screen/drawing.h"

namespace drills {

class Display;
struct DrillOptions;

class Halvane {
  public:
    explicit Halvane(Display& display) : m_display(display) {}

    // From start-up to the 2 at the continue prompt; with a resume state, the round goes on
    // with the range and the pointer the state's random generator draws next.
    void run(const std::optional<ResumeState>& resumed = std::nullopt);

    // The drill's state, open so that tests can read the problem in play.
    bool sound_on = true;
    int range_no = 0;    // 1-10
    int pointer_pos = 0; // 0-600
    Block pointer_image;
    halvane::RangeTable range_table{};
    halvane::Reading reading; // V, r, X and T of the problem in play
    double answer = 0;        // the value of the last accepted entry

  private:
    void start_up();
    void show_instructions();
    void run_problem();
    std::string ask_reading(); // until the entry holds only digits and points; sets answer, returns the entry
    bool continue_prompt();    // true for another problem
    void pick_range();

    Display& m_display;
};

// Its round: the questions of a whole round, their words, and what a resume state holds.
extern const RoundRules halvane_round;

// Runs the drill; options.resume (a resume state of its round) goes on with that round.
void run_halvane(Display& display, const DrillOptions& options);

} // namespace drills
