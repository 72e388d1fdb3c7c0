// The parallel-circuit drill from start-up to "N", as a student sees and hears it.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/drills/bramlin/bramlin_run.h"

namespace drills::testing {
namespace {

// Plays the whole drill through scripted keys and checks the screen, beeps, deck and state in
// which each run ends. A BramlinRun runs to its end inside its constructor, so the tests only
// inspect what is left; to see an earlier moment they start another run with fewer keys or a time
// limit. Where a test needs a certain problem, clock_putting_first finds a start time whose
// shuffle deals it first. Key scripts for the drill itself begin with a blank, which leaves the
// title page.
constexpr std::string_view names[4] = {"R1", "R2", "R3", "R4"};
constexpr int name_x[4] = {230, 340, 440, 540};     // where R1-R4 are lettered
constexpr int resistor_x[4] = {219, 328, 428, 528}; // the middle of each resistor's lead

std::string trimmed_panel_line(const BramlinRun& run, int row)
{
    // Columns 4 to 77 are the inside of the panel. On an empty row find_last_not_of gives npos,
    // and npos + 1 wraps to 0, so the result is an empty string.
    std::string line = run.text(row, 4, 74);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(BramlinStartUp, SetsThePaletteCapsLockFrameAndTitlePage)
{
    BramlinRun run("");
    EXPECT_EQ(run.ending, "waiting for a key");
    constexpr Palette expected{63, 44, 46, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    EXPECT_EQ(run.display().palette(), expected);
    EXPECT_TRUE(run.display().caps_lock());

    EXPECT_EQ(run.pixel(4, 3), 2);
    EXPECT_EQ(run.pixel(635, 346), 2);
    EXPECT_EQ(run.pixel(10, 200), 2); // the band between the outer box and the panel
    EXPECT_EQ(run.pixel(630, 330), 2);
    // Steps diagonally through the panel's top left corner: outside the frame line, on it, and
    // inside it again.
    EXPECT_EQ(run.pixel(20, 141), 0);
    EXPECT_EQ(run.pixel(21, 142), 8);
    EXPECT_EQ(run.pixel(22, 143), 0);
    EXPECT_EQ(run.pixel(617, 317), 8);
    EXPECT_EQ(run.pixel(24, 145), 0);

    EXPECT_EQ(run.text(12, 27, 29), "****  PARALLEL CIRCUITS  ****");
    EXPECT_EQ(run.ink_attribute(12, 27), 8);
    EXPECT_EQ(run.text(14, 8, 65), "THIS PROGRAM RANDOMLY GENERATES VARIOUS UNKNOWNS FOR THE PARALLEL");
    EXPECT_EQ(run.text(15, 8, 66), "CIRCUIT ABOVE. SOME PROBLEMS WILL HAVE MORE THAN 1 UNKNOWN. AT THE");
    EXPECT_EQ(run.text(16, 8, 68), "PROMPT, TYPE IN THE VALUE OF THE REQUIRED UNKNOWN, THEN PRESS ENTER.");
    EXPECT_EQ(run.ink_attribute(15, 8), 1);
    EXPECT_EQ(run.text(19, 30, 22), "PRESS ANY KEY TO BEGIN");
    EXPECT_EQ(run.ink_attribute(19, 30), 8);
}

TEST(BramlinStartUp, DrawsTheFullCircuitWithArrowsAndResistorNames)
{
    BramlinRun run("");
    // Resistor 1 as drawn, three pixels thick from x 218; resistors 2-4 stamped a pixel left and lower.
    for (int x : {218, 219, 220, 327, 328, 329, 427, 527}) EXPECT_EQ(run.pixel(x, 40), 8) << x;
    // The pixels just beside the leads keep the background 2, which proves the leads are exactly
    // as wide and as far left as expected, not merely present.
    EXPECT_EQ(run.pixel(217, 40), 2);
    EXPECT_EQ(run.pixel(326, 40), 2);
    EXPECT_EQ(run.pixel(330, 40), 2);
    // Top and bottom wires.
    for (int x : {120, 300, 529}) {
        EXPECT_EQ(run.pixel(x, 29), 8) << x;
        EXPECT_EQ(run.pixel(x, 30), 8) << x;
    }
    EXPECT_EQ(run.pixel(300, 28), 2);
    for (int x : {118, 300, 527}) {
        EXPECT_EQ(run.pixel(x, 110), 8) << x;
        EXPECT_EQ(run.pixel(x, 111), 8) << x;
    }
    EXPECT_EQ(run.pixel(300, 112), 2);
    // The battery: leads and its long and short plates.
    EXPECT_EQ(run.pixel(119, 50), 8);
    EXPECT_EQ(run.pixel(120, 50), 8);
    EXPECT_EQ(run.pixel(118, 90), 8);
    for (int x : {102, 136}) EXPECT_EQ(run.pixel(x, 68), 8);
    // One pixel left of each plate's end, at 102 and 112, the background must show; the last check
    // looks into the gap between the plates.
    EXPECT_EQ(run.pixel(101, 68), 2);
    EXPECT_EQ(run.pixel(112, 75), 8);
    EXPECT_EQ(run.pixel(111, 75), 2);
    EXPECT_EQ(run.pixel(120, 72), 2);
    // Arrows in attribute 0: right along the top, down each branch, left along the bottom.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(run.pixel(165 + 100 * i, 20), 0) << i;
        EXPECT_EQ(run.pixel(175 + 100 * i, 21), 0) << i;
        EXPECT_EQ(run.pixel(170 + 100 * i, 120), 0) << i;
        EXPECT_EQ(run.pixel(170 + 100 * i, 125), 2) << i;
    }
    for (int x : {197, 302, 407, 509}) EXPECT_EQ(run.pixel(x, 60), 0) << x;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(run.lettered(names[i], name_x[i], 57, 0)) << i;
}

TEST(BramlinProblem, EachCircuitSizeShowsItsBranchesLabelsAndQuestions)
{
    struct Label {
        std::string text;
        int x, y;
    };
    struct Case {
        int problem;
        int size;
        std::vector<Label> labels;
    };
    // One problem for each circuit size. The labels are the given values and unknowns of that
    // problem, with the pixel position of their first letter.
    const std::vector<Case> cases{
        {4, 2, {{"3.0 A", 150, 6}, {"I2", 260, 6}, {"30V", 70, 70}, {"15", 230, 69}}},
        {2, 3, {{"17 MA", 150, 6}, {"60V", 70, 70}, {"5K", 230, 69}, {"12K", 340, 69}, {"3K", 440, 69}}},
        {1, 4, {{"45 mA", 150, 6}, {"32 mA", 175, 80}, {"IC", 257, 129}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("problem " + std::to_string(c.problem));
        // Answering every question right takes the run to the Y/N prompt, where the circuit is
        // still on the screen to be checked.
        BramlinRun run(" " + right_answers(c.problem), clock_putting_first(c.problem));
        EXPECT_EQ(run.ending, "waiting for a key");
        EXPECT_EQ(run.current_problem(), c.problem);
        for (const Label& label : c.labels)
            EXPECT_TRUE(run.lettered(label.text, label.x, label.y, 1)) << label.text;
        for (int branch = 1; branch <= 4; ++branch) {
            // Branches beyond the size must be gone, not just unlabelled: for size 2, R3 and R4
            // are not lettered and the pixels at x 428 and 528 show the background 2.
            bool shown = branch <= c.size;
            std::size_t k = std::size_t(branch - 1);
            EXPECT_EQ(run.lettered(names[k], name_x[k], 57, 0), shown) << branch;
            EXPECT_EQ(run.pixel(resistor_x[k], 40), shown ? 8 : 2) << branch;
        }
        if (c.size == 2) {
            // Together these boxes cover the area right of the second branch, so leftovers of the
            // full circuit's wires, arrows or names would be counted.
            EXPECT_EQ(run.pixels_other_than(2, 330, 10, 610, 50), 0);
            EXPECT_EQ(run.pixels_other_than(2, 370, 50, 610, 130), 0);
            EXPECT_EQ(run.pixels_other_than(2, 330, 105, 380, 130), 0);
        }
        if (c.size == 3) {
            EXPECT_EQ(run.pixels_other_than(2, 430, 10, 610, 50), 0);
            EXPECT_EQ(run.pixels_other_than(2, 480, 50, 610, 130), 0);
            EXPECT_EQ(run.pixel(380, 29), 8); // the top wire still reaches branch 3
        }
        EXPECT_EQ(run.text(22, 30, 21), "ANOTHER PROBLEM (Y/N)");
        EXPECT_EQ(run.ink_attribute(22, 30), 8);
    }
}

TEST(BramlinBank, EveryQuestionStandsAtItsColumnAndTakesItsAnswer)
{
    struct Asked {
        int column;
        std::string expected;
    };
    // Indexed by problem number less one, with one entry for each question in the order asked: the
    // column where its text begins and the answer that is accepted.
    const std::vector<std::vector<Asked>> problems{
        {{18, "13"}},
        {{14, "3"}},
        {{6, "1"}},
        {{20, "1"}, {22, "30"}},
        {{6, "1.9"}, {28, "1.7"}},
        {{10, "5"}},
        {{18, "25"}, {18, "5"}, {18, "10"}},
        {{14, "15"}},
        {{7, "21"}, {8, "1"}},
        {{7, "3"}},
        {{14, "10"}},
        {{16, "2"}},
        {{19, "200"}},
        {{28, "240"}, {27, "4"}, {23, "80"}},
        {{12, "3"}},
        {{6, "1"}},
    };
    for (int problem = 1; problem <= 16; ++problem) {
        SCOPED_TRACE("problem " + std::to_string(problem));
        std::string keys = " ";
        for (const Asked& asked : problems[std::size_t(problem - 1)]) keys += asked.expected + "{Enter}";
        BramlinRun run(keys, clock_putting_first(problem));
        EXPECT_EQ(run.ending, "waiting for a key"); // every answer was right: the Y/N prompt waits
        EXPECT_TRUE(run.tones().empty());
        // The first question stands on row 12 and each further one two rows lower, so the three of
        // problem 14 are on rows 12, 14 and 16.
        int row = 12;
        for (const Asked& asked : problems[std::size_t(problem - 1)]) {
            // A blank before the column and a character in it pin down where the question starts.
            EXPECT_EQ(run.text(row, asked.column - 1, 1), " ");
            EXPECT_NE(run.text(row, asked.column, 1), " ");
            // The blank before the answer matters: without it an expected "3" would also match a
            // line ending in "13".
            EXPECT_TRUE(trimmed_panel_line(run, row).ends_with("? " + asked.expected) ||
                        trimmed_panel_line(run, row).ends_with(" " + asked.expected))
                << trimmed_panel_line(run, row);
            row += 2;
        }
    }
}

TEST(BramlinBank, SpecialCharactersAndTheFuse)
{
    BramlinRun power(" ", clock_putting_first(11));
    // The length counts screen cells, not bytes: these 14 cells are 15 bytes in UTF-8, as the ²
    // takes two.
    EXPECT_EQ(power.text(12, 14, 14), "USING E² / R, ");
    BramlinRun minimum(" ", clock_putting_first(3));
    EXPECT_EQ(minimum.text(12, 41, 4), "KΩ I");
    BramlinRun fuse(" ", clock_putting_first(10));
    EXPECT_EQ(fuse.text(3, 19, 6), " FUSE ");
    // Looks at column 20, the F, because the cell at column 19 is blank and has no ink.
    EXPECT_EQ(fuse.ink_attribute(3, 20), 8);
    EXPECT_EQ(fuse.text(12, 7, 15), "HOW MANY 100Ω L");
}

TEST(BramlinGrading, WrongAndRefusedEntriesEndToEnd)
{
    const double clock = clock_putting_first(1); // "13" expected, entry from column 60
    struct Case {
        std::string keys;
        int beeps;
        std::string row_12_tail; // from column 60
        std::vector<double> messages_at;
    };
    // An answer must match as text, so 13.0 and 013 are wrong although their value is 13. In the
    // third case -13, 1A and 1 3 are each refused with one beep and use up no try: the message
    // after 013 is still the first one. In the last case an empty entry counts as the third wrong
    // try, and the drill then shows the answer itself, one column further right.
    const std::vector<Case> cases{
        {"13{Enter}", 0, "13   ", {}},
        {"13.0{Enter}13{Enter}", 0, "13   ", {1}},
        {"-13{Enter}1A{Enter}1 3{Enter}013{Enter}13{Enter}", 3, "13   ", {0.75 + 1}},
        {"013{Enter}1.3{Enter}{Enter}", 0, " 13  ", {1, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        BramlinRun run(" " + c.keys, clock);
        EXPECT_EQ(run.ending, "waiting for a key");
        EXPECT_EQ(run.beeps(), c.beeps);
        EXPECT_EQ(run.text(12, 60, 5), c.row_12_tail);
        // By the end of the run the message row must be blank again across the whole panel.
        EXPECT_EQ(run.text(14, 4, 74), std::string(74, ' '));
        EXPECT_EQ(run.text(22, 30, 21), "ANOTHER PROBLEM (Y/N)");
        const char* messages[] = {"TRY AGAIN  ", "LAST CHANCE", "INCORRECT  "};
        for (std::size_t k = 0; k < c.messages_at.size(); ++k) {
            // Repeats the same run but stops it after the given seconds, while the message is
            // still up. The k-th wrong try brings the k-th message.
            BramlinRun during(" " + c.keys, clock, c.messages_at[k]);
            EXPECT_EQ(during.text(14, 35, 11), messages[k]);
            EXPECT_EQ(during.ink_attribute(14, 35), 1);
        }
    }
}

TEST(BramlinGrading, ALongEntryStaysInsideThePanelAndLeavesNothingBehind)
{
    // Problem 16's question fills row 12 to column 72: the entry has columns 73-75.
    BramlinRun run(" 12345{Enter}1{Enter}y", clock_putting_first(16));
    // Only 123 fits into the three columns, so the 4 and the 5 beep. The 123 is then wrong, the 1
    // is right, and y goes on to the next problem.
    EXPECT_EQ(run.beeps(), 2);
    EXPECT_EQ(run.text(12, 73, 1), " "); // a new problem's question, or nothing, is there now
    for (int y = 154; y < 168; ++y) {
        EXPECT_EQ(run.pixel(617, y), 8);
        EXPECT_EQ(run.pixel(619, y), 8);
    }
    EXPECT_EQ(run.pixels_other_than(0, 24, 168, 616, 316), 0); // rows 13-22 are clear again

    BramlinRun before_enter(" 12345", clock_putting_first(16));
    EXPECT_EQ(before_enter.text(12, 72, 6), " 123  ");
}

TEST(BramlinPrompt, OnlyUpperCaseYAndNCount)
{
    const double clock = clock_putting_first(1);
    // Caps Lock is on: a plain key gives the capital, Shift or Caps Lock off the small letter.
    BramlinRun run(" 13{Enter}YN{CapsLock}yn{CapsLock}x1{Enter}n", clock);
    EXPECT_EQ(run.ending, "ended");
    // Shifted Y and N give small letters, as do y and n with Caps Lock off: four beeps. X, 1 and
    // Enter make seven, and the last n arrives as a capital and ends the drill.
    EXPECT_EQ(run.beeps(), 7);
    EXPECT_EQ(run.pixels_other_than(0, 0, 0, 639, 349), 0);
    EXPECT_EQ(run.display().palette()[2], 46); // the palette is left as set

    BramlinRun next(" 13{Enter}{CapsLock}y{CapsLock}y", clock);
    EXPECT_EQ(next.beeps(), 1);
    // The small y only beeps; the capital one moves the deck to its second problem.
    EXPECT_EQ(next.drill().deck.position(), 2);
}

TEST(BramlinProblem, FromTheSecondProblemOnResistor1IsStampedFromItsImage)
{
    const double clock = clock_putting_first(1);
    BramlinRun first(" ", clock);
    EXPECT_EQ(first.pixel(220, 40), 8);
    EXPECT_EQ(first.pixel(217, 40), 2);
    BramlinRun second(" 13{Enter}y", clock);
    // In the first problem the lead covers x 218 to 220; the stamped one lies a pixel further
    // left, so 220 is background and 217 is drawn.
    EXPECT_EQ(second.pixel(220, 40), 2);
    EXPECT_EQ(second.pixel(217, 40), 8);
    EXPECT_EQ(second.pixel(219, 31), 8);
    EXPECT_EQ(second.pixel(4, 3), 2);
    EXPECT_NE(second.current_problem(), 1);
    EXPECT_FALSE(second.lettered("45 mA", 150, 6, 1)); // the first problem's labels are gone
}

TEST(BramlinDeck, AFullCycleOfSixteenThenANewShuffle)
{
    BramlinRun start(" ");
    std::array<int, 16> first_deck = start.drill().deck.order();
    std::array<int, 16> sorted = first_deck;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the deck must be exactly 1 to 16, so no problem is missing or dealt twice.
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(sorted[std::size_t(k - 1)], k);

    std::string keys = " ";
    for (int position = 0; position < 16; ++position)
        keys += right_answers(first_deck[std::size_t(position)]) + (position == 15 ? "{Wait 30}y" : "y");
    BramlinRun run(keys);
    EXPECT_EQ(run.ending, "waiting for a line");
    // Back to 1 rather than on to 17: the seventeenth problem is the first of a new deck.
    EXPECT_EQ(run.drill().deck.position(), 1);
    EXPECT_NE(run.drill().deck.order(), first_deck);
    // No beep in sixteen problems shows that they came in the order the keys were written for.
    EXPECT_EQ(run.beeps(), 0);

    // One problem short of the cycle: the 16th of the first deck is asked.
    std::string fifteen = " ";
    for (int position = 0; position < 15; ++position)
        fifteen += right_answers(first_deck[std::size_t(position)]) + "y";
    BramlinRun sixteenth(fifteen);
    EXPECT_EQ(sixteenth.drill().deck.position(), 16);
    EXPECT_EQ(sixteenth.current_problem(), first_deck[15]);
}

} // namespace
} // namespace drills::testing
