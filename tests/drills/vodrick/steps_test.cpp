// A problem's line and its solution steps: the equation keys with three tries, the echoed or
// revealed number, and the worked line that follows it, row by row.
#include <gtest/gtest.h>

#include "tests/drills/vodrick/vodrick_run.h"

namespace drills::testing {
namespace {

std::string padded(std::string_view text, std::size_t width = 80)
{
    std::string out(text);
    // Ω is two bytes in UTF-8 but one cell on screen.
    std::size_t cells = 0;
    for (unsigned char c : out) cells += (c & 0xC0) != 0x80;
    out.append(width - cells, ' ');
    return out;
}

std::string step_row(std::string_view ordinal, char key, std::string_view worked_line)
{
    return padded(joined(
        {" ENTER NUMBER OF ", ordinal, " EQUATION  ", std::string_view(&key, 1), "    ", worked_line}));
}

TEST(VodrickSteps, ProblemOneSolvedWithTwoThenFour)
{
    double clock = clock_dealing_first(1);
    VodrickRun run(" 24", clock);
    EXPECT_EQ(run.ending, "waiting for a key");
    EXPECT_EQ(run.text(13, 1, 80),
              padded("           PROBLEM: FIND CIRCUIT CURRENT --- REQUIRES  2  EQUATIONS"));
    EXPECT_EQ(run.ink_attribute(13, 12), 2);
    EXPECT_EQ(run.ink_attribute(13, 21), 8);
    EXPECT_EQ(run.text(15, 1, 80), step_row("1st", '2', " RT = R1 + R2 + R3 = 15 + 25 + 50 = 90Ω"));
    EXPECT_EQ(run.text(17, 1, 80), step_row("2nd", '4', " IT = ET / RT = 50 / 90 = .556A"));
    EXPECT_EQ(run.ink_attribute(15, 2), 4);  // prompt
    EXPECT_EQ(run.ink_attribute(15, 32), 2); // echo
    EXPECT_EQ(run.ink_attribute(17, 32), 2);
    EXPECT_EQ(run.ink_attribute(15, 38), 8); // worked line
    EXPECT_EQ(run.text(23, 30, 21), "ANOTHER PROBLEM (Y/N)");
    EXPECT_EQ(run.ink_attribute(23, 30), 2);
    EXPECT_EQ(run.beeps(), 0);
    EXPECT_TRUE(run.tones().empty());

    // Equation 1 is as right as 4 for the second step and shows the same worked line.
    VodrickRun with_one(" 21", clock);
    EXPECT_EQ(with_one.text(17, 1, 80), step_row("2nd", '1', " IT = ET / RT = 50 / 90 = .556A"));
}

TEST(VodrickSteps, FourStepsTakeRowsFifteenToTwentyOneWithThePromptOnTwentyThree)
{
    VodrickRun run(" 5612", clock_dealing_first(10));
    EXPECT_EQ(run.text(13, 12, 52), "PROBLEM: FIND VALUE OF R3 --- REQUIRES  4  EQUATIONS");
    EXPECT_EQ(run.text(15, 1, 80), step_row("1st", '5', "E1 = ET - E2 - E3 = 38 - 30 = 8V"));
    EXPECT_EQ(run.text(17, 1, 80), step_row("2nd", '6', "I = E1 / R1 = 8 / 1600 = .005A"));
    EXPECT_EQ(run.text(19, 1, 80), step_row("3rd", '1', "RT = ET / I = 38 / .OO5 = 7.6KΩ"));
    // The last line ends in column 80 and does not run on into row 22.
    EXPECT_EQ(run.text(21, 1, 80), step_row("4th", '2', "R3 = RT - R1 - R2 = 7.6K -1.6K -2.7K = 3.3KΩ"));
    EXPECT_NE(run.cell_attribute(21, 80), 0);
    for (int row : {14, 16, 18, 20, 22}) EXPECT_EQ(run.text(row, 1, 80), std::string(80, ' ')) << row;
    EXPECT_EQ(run.text(23, 30, 21), "ANOTHER PROBLEM (Y/N)");
    // ".OO5": letters O, not zeros.
    EXPECT_EQ(run.text(19, 56, 4), ".OO5");
}

TEST(VodrickSteps, OneStepStillSaysEquations)
{
    VodrickRun run(" 5", clock_dealing_first(7));
    EXPECT_EQ(run.text(13, 12, 51), "PROBLEM: FIND E2 VOLTAGE --- REQUIRES  1  EQUATIONS");
    EXPECT_EQ(run.text(15, 1, 80), step_row("1st", '5', "E2 = ET - E1 - E3 = 45 - 10 - 15 = 20V"));
    EXPECT_EQ(run.text(17, 1, 80), std::string(80, ' '));
    EXPECT_EQ(run.text(23, 30, 21), "ANOTHER PROBLEM (Y/N)");
}

TEST(VodrickSteps, ThreeWrongKeysRevealTheRequiredNumber)
{
    VodrickRun run(" 356", clock_dealing_first(1));
    EXPECT_EQ(run.ending, "waiting for a key");
    // The revealed 2 stands where the echo was, the message area is blank again, and the
    // worked line follows as after a right key; the second step is asked next.
    EXPECT_EQ(run.text(15, 1, 80), step_row("1st", '2', " RT = R1 + R2 + R3 = 15 + 25 + 50 = 90Ω"));
    EXPECT_EQ(run.ink_attribute(15, 32), 2);
    EXPECT_EQ(run.text(17, 1, 30), " ENTER NUMBER OF 2nd EQUATION ");
    EXPECT_EQ(run.text(17, 31, 50), std::string(50, ' '));
    EXPECT_EQ(run.beeps(), 0);
    // Each wrong try plays the low four-note tune: C, D, E flat, C in the first octave.
    std::vector<double> pitches;
    for (const TimedTone& tone : run.sounds(SoundKind::note))
        if (tone.tone.hz > 0) pitches.push_back(tone.tone.hz);
    ASSERT_EQ(pitches.size(), 12u);
    for (int try_number = 0; try_number < 3; ++try_number) {
        EXPECT_NEAR(pitches[4 * try_number], 65.41, 0.01);
        EXPECT_NEAR(pitches[4 * try_number + 1], 73.42, 0.01);
        EXPECT_NEAR(pitches[4 * try_number + 2], 77.78, 0.01);
        EXPECT_NEAR(pitches[4 * try_number + 3], 65.41, 0.01);
    }
}

TEST(VodrickSteps, ZeroAndLettersAreRefusedWithoutCostingATry)
{
    // 0, a letter and a sign, each refused; then two wrong keys and the right one on the third try.
    VodrickRun run(" 0a-352", clock_dealing_first(1));
    EXPECT_EQ(run.beeps(), 3);
    EXPECT_EQ(run.text(15, 1, 80), step_row("1st", '2', " RT = R1 + R2 + R3 = 15 + 25 + 50 = 90Ω"));

    // After a refused key the two cells of its echoed 0 are blank again and the step waits on.
    VodrickRun refused(" q", clock_dealing_first(1));
    EXPECT_EQ(refused.beeps(), 1);
    EXPECT_EQ(refused.text(15, 1, 80), padded(" ENTER NUMBER OF 1st EQUATION"));
}

// The corrected worked lines, each after the right keys of its problem.
TEST(VodrickSteps, WorkedLinesShowTheRightResults)
{
    struct Case {
        int problem;
        int row;
        std::string_view line;
    };
    const Case cases[] = {
        {1, 15, " RT = R1 + R2 + R3 = 15 + 25 + 50 = 90Ω"},
        {1, 17, " IT = ET / RT = 50 / 90 = .556A"},
        {4, 17, "R3 = RT - R1 - R2 = 125 - 20 -15 = 90Ω"},
        {7, 15, "E2 = ET - E1 - E3 = 45 - 10 - 15 = 20V"},
        {9, 17, "R2 = E2 / I2 = 28 / .4 = 70Ω"},
        {10, 19, "RT = ET / I = 38 / .OO5 = 7.6KΩ"},
        {10, 21, "R3 = RT - R1 - R2 = 7.6K -1.6K -2.7K = 3.3KΩ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("problem " + std::to_string(c.problem) + ", row " + std::to_string(c.row));
        VodrickRun run(joined({" ", solving_keys(c.problem)}), clock_dealing_first(c.problem));
        EXPECT_EQ(run.text(c.row, 37, 44), padded(c.line, 44));
    }
}

// Every problem of the bank, solved with its keys: the problem line names its count, each
// step's line fits its row, and the prompt follows.
TEST(VodrickSteps, EveryProblemRunsToThePrompt)
{
    for (int number = 1; number <= vodrick::problem_count; ++number) {
        SCOPED_TRACE("problem " + std::to_string(number));
        std::string equation_keys = solving_keys(number);
        ASSERT_GE(equation_keys.size(), 1u);
        ASSERT_LE(equation_keys.size(), 4u);
        VodrickRun run(joined({" ", equation_keys}), clock_dealing_first(number));
        EXPECT_EQ(run.ending, "waiting for a key");
        std::string_view find = vodrick::circuits[number - 1].find;
        EXPECT_EQ(run.text(13, 12, 14 + int(find.size())), joined({"PROBLEM: FIND ", find}));
        EXPECT_EQ(
            run.text(13, 26 + int(find.size()), 27),
            joined({" --- REQUIRES  ", std::string(1, char('0' + equation_keys.size())), "  EQUATIONS"}));
        for (int step = 0; step < 4; ++step) {
            int row = 15 + 2 * step;
            EXPECT_EQ(run.text(row + 1, 1, 80), std::string(80, ' ')) << row + 1;
            if (step < int(equation_keys.size()))
                EXPECT_EQ(run.text(row, 32, 1), equation_keys.substr(step, 1)) << row;
            else
                EXPECT_EQ(run.text(row, 1, 80), std::string(80, ' ')) << row;
        }
        EXPECT_EQ(run.text(23, 30, 21), "ANOTHER PROBLEM (Y/N)");
        EXPECT_EQ(run.beeps(), 0);
    }
}

} // namespace
} // namespace drills::testing
