// One scripted run of the voltmeter drill on the headless backend, what a student can read off
// its screen and hear from it, and the clock that gives chosen problems.
#pragma once

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drills/halvane/halvane.h"
#include "services/display.h"
#include "services/random.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {

// A problem wanted from the drill's random picks; a pointer position of -1 takes any.
struct Problem {
    int range_no;
    int pointer_pos = -1;
};

// The first clock of the day (in steps of 1/16 s) whose random seed gives these problems in
// order: the range is picked before each pointer position.
inline double clock_for(std::vector<Problem> problems)
{
    for (int step = 0; step < 86400 * 16; ++step) {
        double clock = step / 16.0;
        Random random;
        random.seed(clock);
        bool all = true;
        for (const Problem& problem : problems) {
            int range_no = int(std::floor(10 * random.next_unit())) + 1;
            int pointer_pos = int(std::floor(601 * random.next_unit()));
            if (range_no != problem.range_no ||
                (problem.pointer_pos >= 0 && pointer_pos != problem.pointer_pos)) {
                all = false;
                break;
            }
        }
        if (all) return clock;
    }
    throw std::runtime_error("no clock gives these problems");
}

class HalvaneRun : public DrillRun {
  public:
    explicit HalvaneRun(std::string_view keys, double clock = 43200)
        : DrillRun(keys, clock), m_drill(display())
    {
        run([this](Display&) { m_drill.run(); });
    }

    const Halvane& drill() const { return m_drill; }

    // The attributes other than the background in the text cells from row, column on.
    std::set<int> ink(int row, int column, int length) const
    {
        std::set<int> found;
        for (int x = (column - 1) * cell_width; x < (column - 1 + length) * cell_width; ++x)
            for (int y = (row - 1) * cell_height; y < row * cell_height; ++y)
                if (pixel(x, y) != 0) found.insert(pixel(x, y));
        return found;
    }

    // The text lettered from the 8 x 8 font in one attribute with its first cell at (x, y):
    // each cell is matched against the glyphs, "?" where none fits.
    std::string lettered(int x, int y, int length, int attribute) const
    {
        std::string text;
        for (int cell = 0; cell < length; ++cell, x += 8) {
            char found = '?';
            for (int code = 32; code < 128 && found == '?'; ++code) {
                bool match = true;
                for (int row = 0; row < 8 && match; ++row)
                    for (int bit = 7; bit >= 1 && match; --bit) {
                        bool set = Display::font_glyph_row(code, row) >> bit & 1;
                        match = (pixel(x + 8 - bit, y + row) == attribute) == set;
                    }
                if (match) found = char(code);
            }
            text += found;
        }
        return text;
    }

    bool smiled() const { return pixel(320, 277) == 15 && pixel(320, 263) == 12; }
    bool frowned() const { return pixel(320, 263) == 15 && pixel(320, 277) == 12; }

  private:
    Halvane m_drill;
};

} // namespace drills::testing
