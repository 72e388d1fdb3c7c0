// The colour-code drill: from three coloured bands to a resistance in ohms, and from a
// resistance to the three colour-code digits, on random standard values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "services/results/results.h"

namespace drills {

class Display;
struct DrillOptions;

class Pellatch {
  public:
    // band_names: each resistor's bands, and the colours of a typed colour code, are also named
    // in text, in rows the screens leave empty.
    explicit Pellatch(Display& display, bool band_names = false)
        : m_display(display), m_band_names(band_names)
    {
    }

    // From start-up to the exit chosen in the menu; with a resume state, the round goes on
    // from the menu with the problems the state's random generator draws next.
    void run(const std::optional<ResumeState>& resumed = std::nullopt);

    // The drill's state, open so that tests can read the problem in play.
    int choice = 0;                      // menu choice 1-3
    int last_mode = 0;                   // mode of the problem just finished, 0 when none is open
    std::int32_t R = 0;                  // the resistance in ohms, 10 … 9 100 000
    int E = 0;                           // multiplier exponent; the multiplier band is E − 1
    int band_1 = 0;                      // attribute of the first digit (digit + 1)
    int band_2 = 0;                      // attribute of the second digit
    std::array<float, 24> value_table{}; // E24 series / 100

  private:
    void start_up();
    void read_value_table();
    void show_menu();       // sets choice
    bool run_problem();     // false when choice 3 ends the program
    bool continue_prompt(); // true for the next problem, false for the menu
    void erase_work_area();
    void new_problem();
    bool check_resistance_answer(); // each sets m_graded
    bool check_colour_answer();
    void print_band_names(int row, int column, std::array<int, 3> digits); // with the option only

    Display& m_display;
    bool m_band_names;
    std::array<int, 3> m_typed_code{}; // the digits of the last colour code typed
    QuestionResult m_graded;           // the question just graded, reported once its sound played
};

namespace pellatch {
std::array<float, 24> read_value_table();           // the E24 series / 100, from its texts
std::int32_t resistance(float value, int exponent); // value × 10^exponent, in ohms
} // namespace pellatch

// Its round: the questions of a whole round, their words, and what a resume state holds.
extern const RoundRules pellatch_round;

// Runs the drill; options.resume (a resume state of its round) goes on with that round.
void run_pellatch(Display& display, const DrillOptions& options);

} // namespace drills
