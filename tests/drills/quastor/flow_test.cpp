// The Ohm's-law drill's road: start-up with its banner and instructions, the shuffled cycle
// of fourteen problems, the continue prompt and the end.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "services/random.h"
#include "tests/drills/quastor/quastor_run.h"

namespace drills::testing {
namespace {

// The order a cycle gets from the generator: ascending, then each position swapped with a
// random one of all fourteen.
std::array<int, 14> shuffled(Random& random)
{
    // The generator comes in by reference, so a second call continues its sequence. One call takes
    // exactly fourteen numbers.
    std::array<int, 14> order{};
    for (int j = 0; j < 14; ++j) order[j] = j + 1;
    // The partner is drawn from all fourteen positions, not only from those still ahead, and may
    // be the position itself. A draw of 0.5 gives index 7, so at j = 0 the problems 1 and 8 change
    // places. Another way of shuffling would use the same numbers but give a different order.
    for (int j = 0; j < 14; ++j) std::swap(order[j], order[int(std::floor(random.next_unit() * 14))]);
    return order;
}

TEST(QuastorStartUp, SetsThePaletteAndCapsLock)
{
    // With an empty script the run stops at the first wait for a key, with the start-up screen
    // complete.
    QuastorRun run("");
    EXPECT_EQ(run.ending, "waiting for a key");
    constexpr Palette expected{63, 50, 44, 57, 36, 46, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    EXPECT_EQ(run.display().palette(), expected);
    EXPECT_TRUE(run.display().caps_lock());
}

TEST(QuastorStartUp, DrawsTheBannerWithItsThreeFormulas)
{
    QuastorRun run("");
    EXPECT_EQ(run.pixel(4, 3), 5); // the outer box and the band inside it
    EXPECT_EQ(run.pixel(3, 3), 0);
    EXPECT_EQ(run.pixel(10, 200), 5);
    EXPECT_EQ(run.pixel(620, 340), 5);
    EXPECT_EQ(run.pixel(320, 330), 5);
    EXPECT_EQ(run.pixel(31, 200), 0); // the work area: inside the band, framed twice in grey
    EXPECT_EQ(run.pixel(32, 200), 8);
    EXPECT_EQ(run.pixel(33, 200), 0);
    EXPECT_EQ(run.pixel(34, 200), 8);
    EXPECT_EQ(run.pixel(608, 82), 8);
    EXPECT_EQ(run.pixel(606, 316), 8);
    EXPECT_EQ(run.pixel(320, 81), 0);
    // Each formula: white letter outlines from its start point, flooded in its own colour.
    EXPECT_EQ(run.pixel(45, 50), 15);
    EXPECT_EQ(run.pixel(46, 49), 8);
    EXPECT_EQ(run.pixel(257, 50), 15);
    EXPECT_EQ(run.pixel(258, 40), 2);
    EXPECT_EQ(run.pixel(482, 50), 15);
    EXPECT_EQ(run.pixel(483, 49), 3);
    // Single pixels could match by luck, so fill and outline are also counted in a window of 135
    // by 80 pixels around each start point. The windows don't overlap, so no formula is counted
    // for another.
    for (auto [x, fill] : {std::pair{45, 8}, {257, 2}, {482, 3}}) {
        int filled = 0, outline = 0;
        for (int y = 0; y < 80; ++y)
            for (int fx = x - 5; fx < x + 130; ++fx) {
                filled += run.pixel(fx, y) == fill;
                outline += run.pixel(fx, y) == 15;
            }
        EXPECT_GT(filled, 150) << x;
        EXPECT_GT(outline, 150) << x;
    }
    EXPECT_EQ(run.text(5, 6, 6), " AMPS.");
    EXPECT_EQ(run.text(5, 32, 7), " VOLTS ");
    EXPECT_EQ(run.text(5, 60, 6), " OHMS ");
    EXPECT_EQ(run.ink_attribute(5, 8), 8);
}

TEST(QuastorStartUp, PrintsTheInstructions)
{
    QuastorRun run("");
    EXPECT_EQ(run.text(8, 7, 66), "1. FOR THE FOLLOWING PROBLEMS, YOU MAY ENTER NUMBERS IN DECIMAL OR");
    EXPECT_EQ(run.text(9, 7, 14), "EXPONENT FORM.");
    // Lengths are in screen cells: the ohm and micro signs count as one each, whatever their size
    // in bytes.
    EXPECT_EQ(run.text(11, 20, 35), "EXAMPLES: 60KΩ = 60000 = 60E3 = 6E4");
    EXPECT_EQ(run.text(12, 30, 28), "15mA = .015 = 15E-3 = 1.5E-2");
    EXPECT_EQ(run.text(13, 30, 30), "4000µV = .004 = 4000E-6 = 4E-3");
    EXPECT_EQ(run.text(15, 7, 47), "2. TO TOGGLE SOUND OFF\\ON AT ANY TIME, PRESS F1");
    EXPECT_EQ(run.ink_attribute(8, 7), 8);
    EXPECT_EQ(run.text(17, 28, 25), "PRESS ANY KEY TO CONTINUE");
    EXPECT_EQ(run.ink_attribute(17, 28), 2);
}

TEST(QuastorStartUp, AnyKeyButF1LeavesTheInstructions)
{
    // F1 switches the sound off but does not count as the key that the prompt waits for.
    QuastorRun f1("{F1}");
    EXPECT_EQ(f1.ending, "waiting for a key");
    EXPECT_FALSE(f1.drill().sound_on);
    EXPECT_EQ(f1.text(17, 28, 25), "PRESS ANY KEY TO CONTINUE");

    // The last case shows that the prompt still takes an ordinary key after F1.
    for (std::string_view key : {"x", "{Enter}", " ", "{Esc}", "{F1}2"}) {
        SCOPED_TRACE(std::string(key));
        QuastorRun run(key);
        EXPECT_EQ(run.ending, "waiting for a line");
        EXPECT_EQ(run.text(11, 20, 35), std::string(35, ' ')); // the instructions are gone
        EXPECT_EQ(run.text(17, 28, 25), std::string(25, ' '));
        EXPECT_EQ(run.ink_attribute(8, 7), 8); // and the first problem's text is there
        EXPECT_EQ(run.drill().problem_order.position(), 1);
    }
}

TEST(QuastorCycle, ShufflesWithTheClockSeededGeneratorAndAgainAfterTheFourteenth)
{
    // A second clock shows that the order follows the seed and is not fixed.
    for (double clock : {43200.0, 3600.0}) {
        SCOPED_TRACE(clock);
        Random random;
        random.seed(clock);
        // The initialisers run from left to right, so the second order uses draws 15 to 28. The
        // match with the drill holds only while it takes nothing else from the generator between
        // its two shuffles.
        std::array<int, 14> first = shuffled(random), second = shuffled(random);

        QuastorRun run("x", clock);
        EXPECT_EQ(run.drill().problem_order.order(), first);
        std::string keys = "x";
        // Problem numbers start at 1 and the table at 0. Each "1" goes on to the next problem, and
        // the one after the fourteenth answer starts the new cycle.
        for (int number : first) keys += typed(right_entries[number - 1]) + "{Enter}1";
        QuastorRun next(keys, clock);
        EXPECT_EQ(next.ending, "waiting for a line");
        EXPECT_EQ(next.drill().problem_order.order(), second);
        EXPECT_EQ(next.drill().problem_order.position(), 1);
        EXPECT_EQ(next.problem(), second[0]);
        EXPECT_EQ(next.text(8, 7, 20), QuastorRun(keys_to_problem(second[0], clock), clock).text(8, 7, 20));
        // The orders are copied here, so sorting them leaves the originals alone. Sorted, each
        // must read 1 to 14, which means that no problem is repeated or left out.
        for (auto order : {first, second}) {
            std::sort(order.begin(), order.end());
            for (int j = 0; j < 14; ++j) EXPECT_EQ(order[j], j + 1);
        }
    }
}

TEST(QuastorCycle, TheWorkAreaIsBlankBeforeEachNewProblem)
{
    // A refused long line, a wrong answer with its face and prompt: all gone for the next problem.
    QuastorRun first("x");
    // The order is indexed from 0, so [1] is the second problem.
    int second_problem = first.drill().problem_order.order()[1];
    // The long line is refused for its "k", the bare {Enter} is then graded as a wrong answer, and
    // "1" goes on.
    QuastorRun run("x12345678901234k{Enter}{Enter}1");
    ASSERT_EQ(run.problem(), second_problem);
    // This run is led to the same problem by other keys, so any trace of the refused line, the
    // face or the prompt shows as a difference.
    QuastorRun fresh(keys_to_problem(second_problem));
    // These bounds cover the inside of the work area, up to but not including its inner frame at
    // 34 and 606 across and 316 down.
    for (int y = 85; y <= 315; ++y)
        for (int x = 35; x <= 605; ++x) ASSERT_EQ(run.pixel(x, y), fresh.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(run.pixel(320, 240), 0);
}

TEST(QuastorContinue, RefusedKeysBeepAndChangeNothing)
{
    const std::string answered = "x{Enter}";
    QuastorRun plain(answered);
    ASSERT_EQ(plain.ending, "waiting for a key");
    QuastorRun run(answered + "039a{Enter} .-");
    EXPECT_EQ(run.ending, "waiting for a key");
    // Eight keys are refused, one beep each: 0, 3, 9, a, Enter, the blank, the point and the minus
    // sign.
    EXPECT_EQ(run.beeps(), 8);
    EXPECT_TRUE(run.page() == plain.page());
    EXPECT_EQ(run.drill().problem_order.position(), 1);
    EXPECT_EQ(run.text(22, 20, 41), "PRESS 1 TO CONTINUE ----- PRESS 2 TO QUIT");
    EXPECT_EQ(run.ink_attribute(22, 20), 3);

    // Refused keys must not use up the prompt: the "1" after them still goes on to the second
    // problem.
    QuastorRun on(answered + "0a1");
    EXPECT_EQ(on.ending, "waiting for a line");
    EXPECT_EQ(on.drill().problem_order.position(), 2);
}

TEST(QuastorContinue, TwoRestoresThePaletteClearsTheScreenAndEnds)
{
    QuastorRun run("x{Enter}2");
    // The drill returns by itself here instead of stopping at a wait for more keys.
    EXPECT_EQ(run.ending, "ended");
    EXPECT_EQ(run.display().palette(), default_palette);
    EXPECT_TRUE(std::all_of(run.page().begin(), run.page().end(), [](auto pixel) { return pixel == 0; }));
    // Caps lock is not put back at the end, unlike the palette.
    EXPECT_TRUE(run.display().caps_lock());
}

} // namespace
} // namespace drills::testing
