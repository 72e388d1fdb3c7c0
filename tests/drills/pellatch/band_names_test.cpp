// The colour-name option: the bands of each resistor, and the colours of a typed colour code,
// named in text at their rows and columns, on cells the screen leaves blank without it; every
// other pixel as without the option; the names gone where the drill clears its work area.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/drills/pellatch/pellatch_run.h"

namespace drills::testing {
namespace {

const std::array<std::string, 10> colour_names{"BLACK", "BROWN", "RED",    "ORANGE", "YELLOW",
                                               "GREEN", "BLUE",  "VIOLET", "GREY",   "WHITE"};

std::string names_of(std::array<int, 3> digits)
{
    return colour_names[digits[0]] + "  " + colour_names[digits[1]] + "  " + colour_names[digits[2]];
}

std::array<int, 3> true_digits(const Pellatch& drill)
{
    return {drill.band_1 - 1, drill.band_2 - 1, drill.E - 2};
}

struct Names {
    int row;
    int column;
    std::string text;
};

// The run with the option shows names, each on cells that are all background in the run
// without it, and every pixel outside those cells is the same in both runs.
void expect_names_and_nothing_else(const PellatchRun& named, const PellatchRun& plain,
                                   const std::vector<Names>& names)
{
    std::vector<bool> in_names(std::size_t(screen_width) * screen_height, false);
    for (const Names& name : names) {
        EXPECT_EQ(named.text(name.row, name.column, int(name.text.size())), name.text) << "row " << name.row;
        for (int column = name.column; column < name.column + int(name.text.size()); ++column) {
            EXPECT_EQ(plain.cell_attribute(name.row, column), 0)
                << "row " << name.row << ", column " << column;
            for (int y = (name.row - 1) * cell_height; y < name.row * cell_height; ++y)
                for (int x = (column - 1) * cell_width; x < column * cell_width; ++x)
                    in_names[std::size_t(pixel_index(x, y))] = true;
        }
    }
    int differences = 0;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (!in_names[std::size_t(pixel_index(x, y))] && named.pixel(x, y) != plain.pixel(x, y))
                ++differences;
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(named.ending, plain.ending);
    EXPECT_EQ(named.tones().size(), plain.tones().size());
}

TEST(PellatchBandNames, EachScreenOfBothModesOverManyProblems)
{
    // Clocks seed different problems; the keys go through both modes, a wrong and a refused
    // answer, a colour code with a letter (taken as 0), the next problem and back to the menu.
    for (double clock : {43200.0, 0.0, 3601.5, 50000.25, 86399.0}) {
        SCOPED_TRACE("clock " + std::to_string(clock));
        struct Step {
            std::string keys;
            bool mode_1;
            bool typed;
        };
        const std::vector<Step> steps{
            {"1", true, false},         {"110{Enter}", true, false},
            {"1x{Enter}", true, false}, {"1101{Enter}1", true, false},
            {"24x2", false, true},      {"24x21", false, false},
            {"24x22", false, false},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE("keys " + step.keys);
            PellatchRun named(step.keys, clock, true);
            PellatchRun plain(step.keys, clock);
            std::vector<Names> names;
            if (step.mode_1 && named.drill().last_mode != 0)
                names.push_back({12, 29, names_of(true_digits(named.drill()))});
            if (step.typed) {
                names.push_back({14, 31, names_of({4, 0, 2})});
                names.push_back({16, 58, names_of(true_digits(named.drill()))});
            }
            expect_names_and_nothing_else(named, plain, names);
        }
    }
}

TEST(PellatchBandNames, OffByDefaultAndInTheScreenText)
{
    PellatchRun named("2472", 43200, true);
    PellatchRun plain("2472");
    EXPECT_EQ(plain.text(14, 31, 20), std::string(20, ' '));
    std::vector<std::string> rows = named.display().shown_text();
    EXPECT_EQ(rows[13], std::string(30, ' ') + "YELLOW  VIOLET  RED");
    EXPECT_EQ(rows[15], std::string(57, ' ') + names_of(true_digits(named.drill())));
    EXPECT_EQ(rows[16], ""); // a row of space above the continue prompt
}

} // namespace
} // namespace drills::testing
