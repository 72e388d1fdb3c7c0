// One scripted run of the parallel-circuit drill on the headless backend, and the keys that
// bring a chosen problem first and answer problems right.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "drills/bramlin/bank.h"
#include "drills/bramlin/bramlin.h"
#include "services/screen/font.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {

class BramlinRun : public DrillRun {
  public:
    explicit BramlinRun(std::string_view keys, double clock = 43200, double max_seconds = 3600)
        : DrillRun(keys, clock, max_seconds), m_drill(display())
    {
        run([this](Display&) { m_drill.run(); });
    }

    const Bramlin& drill() const { return m_drill; }
    int current_problem() const { return m_drill.deck.current(); }

    // True when every dot of the 8 x 8 lettering of text at (x, y) shows in attribute.
    bool lettered(std::string_view text, int x, int y, int attribute) const
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            for (int row = 0; row < 8; ++row)
                for (int bit = 7; bit >= 1; --bit)
                    if ((glyph_font[std::uint8_t(text[i])][row] >> bit & 1) &&
                        pixel(x + 8 * int(i) + 8 - bit, y + row) != attribute)
                        return false;
        return true;
    }

    // How many pixels of the box (x1, y1)-(x2, y2) are not in attribute.
    int pixels_other_than(int attribute, int x1, int y1, int x2, int y2) const
    {
        int count = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) count += pixel(x, y) != attribute;
        return count;
    }

  private:
    Bramlin m_drill;
};

// A start clock at which the first shuffle puts problem first in the deck; a test that asks
// for one that an hour of start times does not give fails.
inline double clock_putting_first(int problem)
{
    for (double clock = 36000; clock < 39600; clock += 1) {
        BramlinRun run(" ", clock);
        if (run.drill().deck.order()[0] == problem) return clock;
    }
    ADD_FAILURE() << "no start clock puts problem " << problem << " first";
    return -1;
}

// The keys that answer every question of a problem right on the first try.
inline std::string right_answers(int problem)
{
    std::string keys;
    for (const bramlin::Question& question : bramlin::problems[std::size_t(problem - 1)].questions)
        if (!question.stem.empty()) keys += std::string(question.expected) + "{Enter}";
    return keys;
}

} // namespace drills::testing
