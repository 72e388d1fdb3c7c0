// The series-circuit drill's start-up screen as a student sees it: palette, equation list,
// the bare circuit in its panel, the instructions and the key that begins.
#include <gtest/gtest.h>

#include "tests/drills/vodrick/vodrick_run.h"

namespace drills::testing {
namespace {

// Every drill test here passes its whole key script to the constructor, which runs the drill
// before returning, so the checks read the screen as it was left. An empty script stops the drill
// at its first wait for a key.
TEST(VodrickStartUp, SetsItsPaletteAndForcesCapsLock)
{
    VodrickRun run("");
    EXPECT_EQ(run.ending, "waiting for a key");
    // Starting from the default palette and changing only entries 0 to 4 means the comparison also
    // fails if the drill alters any other entry.
    Palette expected = default_palette;
    expected[0] = 63, expected[1] = 49, expected[2] = 44, expected[3] = 50, expected[4] = 25;
    EXPECT_EQ(run.display().palette(), expected);
    EXPECT_TRUE(run.display().caps_lock());
}

TEST(VodrickStartUp, ListsTheTenEquationsBesideThePanel)
{
    VodrickRun run("");
    struct Entry {
        int row, column;
        std::string_view text;
    };
    const Entry entries[] = {
        {2, 3, "1) IT = ET / RT"},         {4, 3, "2) RT = R1 + R2 + R3"},  {6, 3, "3) IT = I1 = I2 = I3"},
        {8, 3, "4) ET = IT x RT"},         {10, 3, "5) ET = E1 + E2 + E3"}, {2, 59, "6) E1 = I1 x R1"},
        {4, 59, "7) E2 = I2 x R2"},        {6, 59, "8) E3 = I3 x R3"},      {8, 59, "9) E2-3 = I(R2 + R3)"},
        {10, 58, "10) E1-2 = I(R1 + R2)"},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(std::string(entry.text));
        EXPECT_EQ(run.text(entry.row, entry.column, int(entry.text.size())), entry.text);
        // A left-hand entry must have a blank in column 2, just before its number, so a number
        // shifted or widened to the left is caught.
        if (entry.column < 40) {
            EXPECT_EQ(run.text(entry.row, entry.column - 1, 1), " ");
        }
        std::size_t bracket = entry.text.find(')');
        // Right-hand entries line up on the bracket, not on the first digit: "6)" starts in column
        // 59 and "10)" in 58, and both put ")" in column 60.
        if (entry.column > 40) {
            EXPECT_EQ(entry.column + int(bracket), 60);
        }
        EXPECT_EQ(run.ink_attribute(entry.row, entry.column), 2);                    // number
        EXPECT_EQ(run.ink_attribute(entry.row, entry.column + int(bracket)), 2);     // ")"
        EXPECT_EQ(run.ink_attribute(entry.row, entry.column + int(bracket) + 2), 8); // equation
    }
    // The rows between the equations must be empty on both sides of the panel, columns 1 to 23 and
    // 58 to 80.
    for (int row : {3, 5, 7, 9}) {
        EXPECT_EQ(run.text(row, 1, 23), std::string(23, ' '));
        EXPECT_EQ(run.text(row, 58, 23), std::string(23, ' '));
    }
}

TEST(VodrickStartUp, DrawsTheBareCircuitInThePanel)
{
    VodrickRun run("");
    // Two opposite corners have the panel's attribute 1, and the pixels one step beyond its left,
    // right and bottom edges are 0, which fixes those edges exactly.
    EXPECT_EQ(run.pixel(185, 3), 1);
    EXPECT_EQ(run.pixel(450, 158), 1);
    EXPECT_EQ(run.pixel(184, 80), 0);
    EXPECT_EQ(run.pixel(451, 80), 0);
    EXPECT_EQ(run.pixel(300, 159), 0);
    // Wires, plates and zigzag ends in attribute 0 on the panel.
    for (auto [x, y] : {std::pair{232, 45},
                        {232, 85},
                        {205, 96},
                        {259, 96},
                        {219, 103},
                        {245, 103},
                        {231, 115},
                        {260, 35},
                        {291, 31},
                        {299, 39},
                        {370, 35},
                        {398, 50},
                        {402, 65},
                        {392, 70},
                        {398, 110},
                        {370, 125},
                        {339, 129},
                        {260, 125}})
        EXPECT_EQ(run.pixel(x, y), 0) << x << "," << y;
    // The same x is wire at y 45 and y 85, so attribute 1 here shows that the wire really breaks
    // between them.
    EXPECT_EQ(run.pixel(232, 65), 1); // the ammeter's gap in the left wire
    EXPECT_EQ(run.pixel(221, 65), 0); // its circle
    EXPECT_EQ(run.pixel(245, 65), 0);
    EXPECT_EQ(run.pixel(232, 100), 1); // between the plates
    // No labels and no meters yet.
    EXPECT_EQ(run.count(14, 185, 3, 450, 158), 0);
    // The rectangle is the whole panel, and count includes both ends, so even one edge pixel of
    // this attribute fails.
    EXPECT_EQ(run.count(3, 185, 3, 450, 158), 0);
}

TEST(VodrickStartUp, PrintsTheInstructionsAndWaitsForAnyKey)
{
    VodrickRun run("");
    // All 80 cells are compared, so the blanks around the sentence count too.
    EXPECT_EQ(run.text(13, 1, 80),
              "   THE PROGRAM WILL RANDOMLY GENERATE SERIES CIRCUITS WITH VARIOUS UNKNOWNS.    ");
    EXPECT_EQ(run.text(14, 1, 80),
              "   USING THE LIST ABOVE, YOU WILL SOLVE THE CIRCUIT BY ENTERING THE NUMBER OF   ");
    EXPECT_EQ(run.text(15, 1, 80),
              "   EACH REQUIRED EQUATION. THE COMPUTER WILL DO THE ALGEBRAIC REARRANGEMENT     ");
    EXPECT_EQ(run.text(16, 1, 20), "   AND CALCULATIONS.");
    EXPECT_EQ(run.ink_attribute(13, 4), 2);
    EXPECT_EQ(run.text(18, 30, 22), "PRESS ANY KEY TO BEGIN");
    EXPECT_EQ(run.ink_attribute(18, 30), 8);

    // Any key at all begins, and the first problem's line replaces the instructions.
    VodrickRun begun("{Esc}");
    EXPECT_EQ(begun.ending, "waiting for a key");
    EXPECT_EQ(begun.text(13, 12, 14), "PROBLEM: FIND ");
    // Row 15 is left out because the first step's prompt already stands there. The others must be
    // blank, including 14, 16 and 18, which held instructions and the key prompt.
    for (int row = 14; row <= 23; ++row)
        if (row != 15) {
            EXPECT_EQ(begun.text(row, 1, 80), std::string(80, ' ')) << row;
        }
}

} // namespace
} // namespace drills::testing
