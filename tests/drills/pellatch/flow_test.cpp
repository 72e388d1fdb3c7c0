// The colour-code drill's start-up screen, menu, continue prompt and exit, as a student sees them.
#include <array>
#include <gtest/gtest.h>

#include "services/screen/cp437.h"
#include "tests/drills/pellatch/pellatch_run.h"

namespace drills::testing {
namespace {

TEST(PellatchStartUp, SetsTheColourCodePalette)
{
    // With no keys scripted, the drill draws its start-up screen and stops at the menu, its first
    // wait for input.
    PellatchRun run("");
    EXPECT_EQ(run.ending, "waiting for a key");
    // An entry's place in the list is its attribute. Digit d is drawn in attribute d + 1, so
    // entries 1 to 10 colour both the swatches and the bands, and a shift by one place would
    // miscolour every digit.
    constexpr Palette expected{46, 32, 20, 44, 52, 62, 2, 25, 21, 7, 63, 56, 60, 61, 62, 63};
    EXPECT_EQ(run.display().palette(), expected);
}

TEST(PellatchStartUp, DrawsTheTitlePanelWithNumberedSwatches)
{
    PellatchRun run("");
    EXPECT_EQ(run.pixel(4, 4), 15);
    EXPECT_EQ(run.pixel(635, 131), 15);
    EXPECT_EQ(run.pixel(6, 128), 11);
    EXPECT_EQ(run.pixel(3, 3), 0);
    EXPECT_EQ(run.pixel(320, 133), 0);
    for (int k = 1; k <= 10; ++k) {
        // Swatches are 26 pixels wide and 63 apart: the first spans x 20 to 45, the tenth x 587 to
        // 612. The pixels just outside must still show the panel's 11.
        int x = 20 + 63 * (k - 1);
        SCOPED_TRACE("swatch " + std::to_string(k));
        EXPECT_EQ(run.pixel(x, 40), k);
        EXPECT_EQ(run.pixel(x + 25, 65), k);
        EXPECT_EQ(run.pixel(x - 1, 52), 11);
        EXPECT_EQ(run.pixel(x + 26, 52), 11);
        // The digit above the swatch: an outline in 15 flooded with the swatch's own attribute,
        // all inside y 10-30 and 21 pixels from x + 3.
        int outline = 0, filled = 0;
        // The scan reaches beyond the figure on each side so that stray outline or a leaking flood
        // is seen, and stops at y 39 because the swatch itself, also in attribute k, starts at y
        // 40.
        for (int y = 0; y < 40; ++y)
            for (int fx = x - 5; fx < x + 32; ++fx) {
                int attribute = run.pixel(fx, y);
                bool inside = y >= 10 && y <= 30 && fx >= x + 3 && fx <= x + 23;
                // Rows above 5 are left out because the panel's frame is drawn in 15 too.
                if (attribute == 15 && y >= 5) {
                    ++outline;
                    EXPECT_TRUE(inside) << fx << "," << y;
                }
                if (attribute == k) {
                    ++filled;
                    EXPECT_TRUE(inside) << fx << "," << y;
                }
            }
        // The position checks run only for pixels that were found, so these minimums are what
        // fails when a figure is missing or was not flooded.
        EXPECT_GT(outline, 40);
        EXPECT_GT(filled, 10);
    }
}

TEST(PellatchStartUp, DrawsTheSampleResistorLeaderLinesAndLabels)
{
    PellatchRun run("");
    EXPECT_EQ(run.pixel(230, 85), 9); // body
    EXPECT_EQ(run.pixel(400, 100), 9);
    // Digit plus one again: 4, 7 and two zeros give 5, 8, 3.
    EXPECT_EQ(run.pixel(245, 90), 5); // yellow, violet, red: 4700
    EXPECT_EQ(run.pixel(275, 90), 8);
    EXPECT_EQ(run.pixel(305, 90), 3);
    EXPECT_EQ(run.pixel(185, 90), 15); // leads
    EXPECT_EQ(run.pixel(445, 90), 15);
    EXPECT_EQ(run.pixel(184, 90), 11);
    EXPECT_EQ(run.pixel(446, 90), 11);
    for (int x : {245, 275, 305}) {
        EXPECT_EQ(run.pixel(x, 105), 15) << x;
        EXPECT_EQ(run.pixel(x, 104), 11) << x;
    }
    EXPECT_EQ(run.pixel(239, 125), 15);
    EXPECT_EQ(run.pixel(379, 109), 15);
    // The lettered label line at (160, 120): "1st" from x 161, "MULTIPLIER" ending at x 471.
    // The leader lines that cross it lie inside the same span.
    int lettered = 0;
    // One 8-pixel font row, searched wider than the expected span on both sides so that a shifted
    // label is caught.
    for (int y = 120; y < 128; ++y)
        for (int x = 150; x < 490; ++x)
            if (run.pixel(x, y) == 15) {
                ++lettered;
                EXPECT_TRUE(x >= 161 && x <= 471) << x << "," << y;
            }
    EXPECT_GT(lettered, 150);
    EXPECT_EQ(run.pixel(163, 120), 15); // the top of the '1'
    EXPECT_EQ(run.pixel(161, 126), 15); // its foot, which starts right of the cell's first column
    EXPECT_EQ(run.pixel(160, 126), 11);
}

TEST(PellatchMenu, PrintsChoicesInPromptAndTextColours)
{
    PellatchRun run("");
    EXPECT_EQ(run.text(11, 22, 18), "ENTER YOUR CHOICE:");
    EXPECT_EQ(run.text(13, 20, 43), " 1 ) GIVEN COLOR CODE, DETERMINE RESISTANCE");
    EXPECT_EQ(run.text(14, 20, 43), " 2 ) GIVEN RESISTANCE, DETERMINE COLOR CODE");
    EXPECT_EQ(run.text(15, 20, 17), " 3 ) EXIT PROGRAM");
    // Collects the attributes present in one 8 x 14 text cell, with rows and columns counted from
    // 1: row 13, column 21 covers x 160 to 167 and y 168 to 181. Background pixels are included,
    // so callers ask about one attribute at a time.
    auto attributes_in_cell = [&run](int row, int column) {
        std::array<bool, 16> seen{};
        for (int y = (row - 1) * 14; y < row * 14; ++y)
            for (int x = (column - 1) * 8; x < column * 8; ++x) seen[run.pixel(x, y)] = true;
        return seen;
    };
    EXPECT_TRUE(attributes_in_cell(11, 22)[3]);
    EXPECT_TRUE(attributes_in_cell(13, 21)[3]);
    EXPECT_TRUE(attributes_in_cell(13, 23)[3]);
    // The number and its bracket are in 3; from column 25, the G of GIVEN, the text is in 1.
    EXPECT_TRUE(attributes_in_cell(13, 25)[1]);
    EXPECT_FALSE(attributes_in_cell(13, 25)[3]);
}

TEST(PellatchMenu, RefusesKeysOutsideOneToThreeWithABeep)
{
    PellatchRun before("");
    for (const char* key : {"4", "0", "x", "-", "{Enter}", " "}) {
        // The key is sent twice, so the second beep shows that the menu still waits and refuses
        // after a first refusal.
        PellatchRun run(std::string(key) + key);
        SCOPED_TRACE(key);
        EXPECT_EQ(run.ending, "waiting for a key");
        EXPECT_EQ(run.beeps(), 2);
        EXPECT_TRUE(run.page() == before.page());
    }
}

TEST(PellatchContinuePrompt, RefusesKeysOutsideOneAndTwoWithABeep)
{
    PellatchRun before("2xxx");
    ASSERT_EQ(before.text(18, 20, 40), "PRESS 1 TO CONTINUE ---- PRESS 2 TO QUIT");
    // The answer typed to reach the prompt may have beeped as well, so only the increase is
    // compared.
    int beeps_before = before.beeps();
    for (const char* key : {"3", "0", "a", "{Esc}"}) {
        PellatchRun run(std::string("2xxx") + key);
        SCOPED_TRACE(key);
        EXPECT_EQ(run.ending, "waiting for a key");
        EXPECT_EQ(run.beeps(), beeps_before + 1);
        EXPECT_TRUE(run.page() == before.page());
    }
}

TEST(PellatchContinuePrompt, OneGivesTheNextProblemInTheSameMode)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        // Mode 1 reads a line and mode 2 takes three single keys, which is also why the two runs
        // end in different waits.
        std::string answer = mode == 1 ? "{Enter}" : "xxx";
        PellatchRun run(std::to_string(mode) + answer + "1");
        EXPECT_EQ(run.ending, mode == 1 ? "waiting for a line" : "waiting for a key");
        // For mode 2 this shows that the final 1 was taken by the continue prompt and not as a
        // menu choice, which would have set mode 1.
        EXPECT_EQ(run.drill().choice, mode);
        EXPECT_EQ(run.drill().last_mode, mode);
        EXPECT_EQ(run.text(16, 30, 13), std::string(13, ' ')); // the last verdict is gone
        EXPECT_EQ(run.text(18, 20, 40), std::string(40, ' '));
        if (mode == 1) {
            EXPECT_EQ(run.text(11, 11, 46), "TYPE IN RESISTANCE VALUE IN OHMS, PRESS ENTER ");
        } else {
            // The resistance depends on the problem, so only the fixed start of the line is
            // compared.
            EXPECT_EQ(run.text(11, 5, 3), "R =");
            EXPECT_EQ(run.text(13, 31, 25), std::string(25, ' ')); // blocks and verdict gone
        }
    }
}

TEST(PellatchContinuePrompt, TwoErasesTheWorkAreaAndShowsTheMenuAgain)
{
    PellatchRun fresh("");
    PellatchRun run("1{Enter}2");
    EXPECT_EQ(run.ending, "waiting for a key");
    // Comparing whole pages catches anything a problem leaves behind and any damage to the title
    // panel, for both modes.
    EXPECT_TRUE(run.page() == fresh.page());
    PellatchRun after_mode_2("2xxx2");
    EXPECT_TRUE(after_mode_2.page() == fresh.page());
}

TEST(PellatchExit, ClearsTheScreenAndRestoresThePalette)
{
    // Exit straight from the menu, then after a problem in each mode, where 2 leaves the continue
    // prompt and 3 ends the drill.
    for (const char* keys : {"3", "2xxx23", "1{Enter}23"}) {
        PellatchRun run(keys);
        SCOPED_TRACE(keys);
        EXPECT_EQ(run.ending, "ended");
        EXPECT_EQ(run.display().palette(), default_palette);
        // A value-initialised page is attribute 0 throughout, so one leftover pixel fails the
        // comparison.
        Page blank{};
        EXPECT_TRUE(run.page() == blank);
    }
}

} // namespace
} // namespace drills::testing
