// Every problem of the bank on its formula panel: the text, the formula before the entry,
// and the revealed value and result after it, right or wrong.
#include <gtest/gtest.h>
#include <ostream>

#include "tests/drills/quastor/quastor_run.h"

namespace drills::testing {
namespace {

struct PanelCase {
    int problem;
    std::string_view line_1; // the start of the problem text, row 8
    // Quotient kinds: the main line and the two slots as shown before the entry.
    // The product kind: row 13 from column 24 before and after the entry.
    std::string_view before;
    std::string_view above; // row 12 from column 37, before the entry (quotients)
    std::string_view below; // row 14 from column 37
    int reveal_row;         // 12 or 14 for quotients, 13 for the product kind
    int reveal_column;
    std::string_view revealed; // the value text, or row 13 from column 24 for the product kind
    std::string_view result;   // row 13 from column 47 (quotients)
};

constexpr std::string_view current_line = "I = ─── = ──────────";
constexpr std::string_view resistance_line = "R = ─── = ──────────";

const PanelCase panel_cases[] = {
    {1, "A CERTAIN SPEAKER", "E = I x R = I x 4", "", "", 13, 24, "E = I x R =  .15  x 4 = .6V", ""},
    {2, "A CERTAIN RADIO", current_line, "    E     ", "  300Ω    ", 12, 38, " .0007 ", " = 2.33µA"},
    {3, "A 4800V LINE", current_line, "  4800    ", "    R     ", 14, 38, " 2.5E+07 ", " = 192µA"},
    {4, "THE APPROXIMATE", "E = I x R = .0005 x R", "", "", 13, 24, "E = I x R = .0005 x  100000  = 50V", ""},
    {5, "A CAMERA", resistance_line, "  1.25    ", "    I     ", 14, 38, " 6E-05 ", " = 20.8KΩ"},
    {6, "A PORTABLE", resistance_line, "    4.5   ", "    I     ", 14, 39, " .28 ", " = 16Ω"},
    {7, "A HEATER FAN", "E = I x R = .94 x R", "", "", 13, 24, "E = I x R = .94 x  12  = 11.28V", ""},
    {8, "A CURRENT OF", "E = I x R = .00112 x R", "", "", 13, 24, "E = I x R = .00112 x  22000  = 24.6V", ""},
    {9, "WHAT CURRENT", current_line, "    E     ", "  2200    ", 12, 39, " .43 ", " = .195mA"},
    {10, "WHAT VALUE", resistance_line, "    E     ", "  .032    ", 12, 39, " 2500 ", " = 78.1KΩ"},
    {11, "THE OPERATING", "E = I x R = .024 x R", "", "", 13, 24, "E = I x R = .024 x  3700  = 88.8V", ""},
    {12, "A FUSE", current_line, "    E     ", "    .02   ", 12, 38, " .0005 ", " = 25mA"},
    {13, "AN AUTOMOBILE", resistance_line, "    E     ", "  10.8    ", 12, 41, " 12 ", " = 1.11Ω"},
    {14, "THE POWER", resistance_line, "    240   ", "    I     ", 14, 39, " 100 ", " = 2.4Ω"},
};

void PrintTo(const PanelCase& c, std::ostream* out)
{
    *out << "problem " << c.problem;
}

class PanelTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelTest, ShowsTheFormulaThenRevealsTheValueAndResult)
{
    const PanelCase& c = GetParam();
    const std::string to_problem = keys_to_problem(c.problem);
    const bool product = c.reveal_row == 13;

    QuastorRun before(to_problem);
    ASSERT_EQ(before.ending, "waiting for a line");
    ASSERT_EQ(before.problem(), c.problem);
    EXPECT_EQ(before.text(8, 7, length(c.line_1)), c.line_1);
    if (product) {
        EXPECT_EQ(before.text(13, 24, length(c.before) + 2), std::string(c.before) + "  ");
        EXPECT_EQ(before.ink_attribute(13, 36), 2);
    } else {
        EXPECT_EQ(before.text(13, 27, 20), c.before);
        EXPECT_EQ(before.text(12, 32, 1), "E");
        EXPECT_EQ(before.text(14, 32, 1), c.before[0] == 'I' ? "R" : "I");
        EXPECT_EQ(before.text(12, 37, 10), c.above);
        EXPECT_EQ(before.text(14, 37, 10), c.below);
        EXPECT_EQ(before.ink_attribute(13, 27), 2);
    }

    // A wrong answer reveals exactly what a right one does; only the face differs.
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        std::string entry = right ? std::string(right_entries[c.problem - 1]) : "1";
        QuastorRun after(to_problem + typed(entry) + "{Enter}");
        ASSERT_EQ(after.ending, "waiting for a key");
        EXPECT_EQ(after.smiling(), right);
        EXPECT_EQ(after.frowning(), !right);
        int entry_column =
            c.problem == 2 || c.problem == 9 || c.problem == 10 || c.problem == 12 || c.problem == 13 ? 61
                                                                                                      : 60;
        EXPECT_EQ(after.text(16, entry_column, length(entry)), entry); // the typed line stays
        EXPECT_EQ(after.text(22, 20, 41), "PRESS 1 TO CONTINUE ----- PRESS 2 TO QUIT");
        if (product) {
            EXPECT_EQ(after.text(13, 24, length(c.revealed) + 2), std::string(c.revealed) + "  ");
            continue;
        }
        EXPECT_EQ(after.text(c.reveal_row, c.reveal_column, length(c.revealed)), c.revealed);
        EXPECT_EQ(after.ink_attribute(c.reveal_row, c.reveal_column + 1), 8);
        EXPECT_EQ(after.text(13, 27, 20), c.before);
        EXPECT_EQ(after.text(13, 47, length(c.result) + 1), std::string(c.result) + " ");
        EXPECT_EQ(after.ink_attribute(13, 48), 4);
        EXPECT_EQ(after.ink_attribute(13, 50), 8);
        int other_row = c.reveal_row == 12 ? 14 : 12;
        EXPECT_EQ(after.text(other_row, 37, 10), other_row == 12 ? c.above : c.below);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProblem, PanelTest, ::testing::ValuesIn(panel_cases),
                         [](const auto& info) { return "problem_" + std::to_string(info.param.problem); });

// The product layout's colours: the given factor stays in the formula's colour, the revealed
// value and the result are dark grey.
TEST(PanelColours, ProductRevealsTheValueInTextColour)
{
    QuastorRun first(keys_to_problem(1) + ".15{Enter}");
    EXPECT_EQ(first.ink_attribute(13, 38), 8); // the "15" of " .15 "
    EXPECT_EQ(first.ink_attribute(13, 44), 2); // the given 4
    EXPECT_EQ(first.ink_attribute(13, 46), 2); // " = "
    EXPECT_EQ(first.ink_attribute(13, 48), 8); // ".6V"

    QuastorRun fourth(keys_to_problem(4) + "1e5{Enter}");
    EXPECT_EQ(fourth.ink_attribute(13, 37), 2); // ".0005"
    EXPECT_EQ(fourth.ink_attribute(13, 42), 8); // " x "
    EXPECT_EQ(fourth.ink_attribute(13, 45), 8); // the "100000"
    EXPECT_EQ(fourth.ink_attribute(13, 53), 8); // " = "
    EXPECT_EQ(fourth.ink_attribute(13, 56), 8); // "50V"
}

// Problem texts are shown in full, a quote character and the changed current of problem 14 included.
TEST(PanelTexts, LongLinesStandAsWritten)
{
    QuastorRun third(keys_to_problem(3));
    EXPECT_EQ(third.text(9, 7, 69),
              "IF THE INSULATION RESISTANCE IS 25MΩ, HOW MUCH CURRENT IS\"LEAKING\"?  ");
    QuastorRun fourth(keys_to_problem(4));
    EXPECT_EQ(fourth.text(10, 7, 48), "WHAT DC VOLTAGE SHOULD BE CONSIDERED DANGEROUS ?");
    QuastorRun last(keys_to_problem(14));
    EXPECT_EQ(last.text(9, 7, 61), "100,000,000µA. WHAT IS THE EFFECTIVE RESISTANCE OF THE HOME ?");
}

} // namespace
} // namespace drills::testing
