// From one problem to the next: the Y/N prompt, the cleared panel and work area, the deck and
// its reshuffle after the fifteenth problem, and the way out.
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/drills/vodrick/vodrick_run.h"

namespace drills::testing {
namespace {

TEST(VodrickFlow, OnlyCapitalYOrNAnswerThePrompt)
{
    double clock = clock_dealing_first(7);
    // Shift+Y and Shift+N arrive in lower case under Caps Lock; digits, Esc and Enter count neither.
    VodrickRun run(joined({" 5", "YN1{Esc}{Enter}"}), clock);
    EXPECT_EQ(run.ending, "waiting for a key");
    EXPECT_EQ(run.beeps(), 5);
    EXPECT_EQ(run.text(23, 30, 21), "ANOTHER PROBLEM (Y/N)");
    EXPECT_EQ(run.drill().problem.number, 7);

    VodrickRun ended(joined({" 5", "Yn"}), clock);
    EXPECT_EQ(ended.ending, "ended");
    EXPECT_EQ(ended.beeps(), 1);
    EXPECT_EQ(ended.count(0, 0, 0, 639, 349), 640 * 350);
}

TEST(VodrickFlow, YesClearsThePanelAndTheWholeWorkAreaForTheNextProblem)
{
    // Problem 6's second worked line ends in column 80, on row 17.
    double clock = clock_dealing_first(6);
    VodrickRun before(joined({" ", solving_keys(6)}), clock);
    EXPECT_NE(before.cell_attribute(17, 80), 0);

    VodrickRun run(joined({" ", solving_keys(6), "y"}), clock);
    EXPECT_EQ(run.ending, "waiting for a key");
    int next = run.drill().deck.order()[1];
    EXPECT_EQ(run.drill().deck.position(), 2);
    EXPECT_EQ(run.drill().problem.number, next);
    // Nothing of problem 6 is left below the problem line: only the new first prompt on row 15.
    for (int row = 14; row <= 25; ++row) {
        if (row == 15) continue;
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(run.cell_attribute(row, column), 0) << row << "," << column;
    }
    EXPECT_EQ(run.text(15, 1, 31), " ENTER NUMBER OF 1st EQUATION  ");
    // Problem 6's meter is gone with its labels; the new problem letters its own.
    const vodrick::CircuitRow& row = vodrick::circuits[next - 1];
    bool meters = std::any_of(row.meter_readings.begin(), row.meter_readings.end(),
                              [](std::string_view reading) { return !reading.empty(); });
    EXPECT_EQ(run.count(3, 185, 3, 450, 158) > 0, meters);
    EXPECT_EQ(run.drill().label_slots[vodrick::battery_slot].text, row.battery);
}

TEST(VodrickFlow, DealsAllFifteenThenReshuffles)
{
    const double clock = 43200;
    VodrickRun dealt(" ", clock);
    const auto first_deck = dealt.drill().deck.order();
    auto sorted = first_deck;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < vodrick::problem_count; ++k) ASSERT_EQ(sorted[k], k + 1);

    // Solve all fifteen in deck order, then wait a while before the last "y" so that the new
    // shuffle is seeded from a later clock.
    std::string script = " ";
    for (int k = 0; k < vodrick::problem_count; ++k) {
        script += solving_keys(first_deck[k]);
        if (k + 1 < vodrick::problem_count) script += "y";
    }
    VodrickRun at_fifteenth(script, clock);
    EXPECT_EQ(at_fifteenth.drill().deck.position(), 15);
    EXPECT_EQ(at_fifteenth.drill().problem.number, first_deck[14]);
    EXPECT_EQ(at_fifteenth.text(23, 30, 21), "ANOTHER PROBLEM (Y/N)");

    VodrickRun run(joined({script, "{Wait 7}y"}), clock);
    EXPECT_EQ(run.ending, "waiting for a key");
    const auto& new_deck = run.drill().deck.order();
    EXPECT_EQ(run.drill().deck.position(), 1);
    EXPECT_NE(new_deck, first_deck);
    sorted = new_deck;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < vodrick::problem_count; ++k) EXPECT_EQ(sorted[k], k + 1);
    EXPECT_EQ(run.drill().problem.number, new_deck[0]);
    std::string_view find = vodrick::circuits[new_deck[0] - 1].find;
    EXPECT_EQ(run.text(13, 26, int(find.size())), find);
}

} // namespace
} // namespace drills::testing
