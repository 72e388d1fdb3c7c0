// The series-parallel drill: ten fixed circuits in a shuffled order, each drawn with its value
// labels, three typed questions on each with three tries a question, and the F1 sound switch.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "drills/common/answer_entry.h"
#include "drills/common/lettering.h"
#include "drills/common/problem_deck.h"
#include "drills/trelvin/bank.h"
#include "drills/trelvin/circuits.h"
#include "services/results/round.h"

namespace drills {

class Display;
struct DrillOptions;

// The typed answer entry with the warble on a wrong try and the right-try jingle, both only
// while sound_on is on. The flag is the drill's and must outlive the settings.
AnswerSettings trelvin_answer_settings(const bool& sound_on);

class Trelvin {
  public:
    explicit Trelvin(Display& display)
        : m_display(display), m_answers(display, trelvin_answer_settings(sound_on))
    {
    }
    Trelvin(const Trelvin&) = delete; // the F1 handler and the answer entry hold on to sound_on
    Trelvin& operator=(const Trelvin&) = delete;

    // From the title screen to the "N" at the prompt for another problem; with a resume state,
    // the round goes on after the title screen where the state says.
    void run(const std::optional<ResumeState>& resumed = std::nullopt);

    // The drill's state, open so that tests can read the problem in play.
    bool sound_on = true; // F1 flips it; only the jingle and the warble obey it
    // One cycle long, reseeded each cycle; its position is problem_position.
    ProblemDeck<10> problem_order{DeckSeeding::each_shuffle};
    std::array<FontLabel, trelvin::label_slots> label_slot{}; // the current problem's labels
    std::array<std::string, 3> question{};                    // the current problem's questions
    std::array<std::string, 3> answer{};                      // and the texts expected for them
    int question_row = 12;                                    // 12, 14, 16
    trelvin::CircuitStrings circuit_strings;                  // assembled at the start of every cycle

  private:
    void start_up();    // palette, frame, title screen, F1; waits for a key
    void build_cycle(); // circuits built for a cycle of a new order
    void run_problem(); // draws the problem at problem_position and asks its questions
    void load_problem(int n);
    bool another_problem(); // false on "N", which also ends the run
    void clear_problem();

    Display& m_display;
    AnswerEntry m_answers; // three tries a question; the warble and the jingle obey sound_on
};

// Its round: the questions of a whole round, their words, and what a resume state holds.
extern const RoundRules trelvin_round;

// Runs the drill; options.resume (a resume state of its round) goes on with that round.
void run_trelvin(Display& display, const DrillOptions& options);

} // namespace drills
