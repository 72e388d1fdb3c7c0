// One scripted run of the series-parallel drill on the headless backend, and key scripts that
// bring it to a chosen problem of its shuffled cycle.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "drills/trelvin/bank.h"
#include "drills/trelvin/trelvin.h"
#include "services/screen/cp437.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {

class TrelvinRun : public DrillRun {
  public:
    explicit TrelvinRun(std::string_view keys, double clock = 43200, double max_seconds = 3600)
        : DrillRun(keys, clock, max_seconds), m_drill(display())
    {
        run([this](Display&) { m_drill.run(); });
    }

    const Trelvin& drill() const { return m_drill; }

    // True when text is lettered from the 8 x 8 font at (x, y) in attribute 0: every dot of its
    // glyphs is set. The pixels between the dots are not looked at.
    bool lettered(std::string_view text, int x, int y) const
    {
        for (std::size_t k = 0; k < text.size(); ++k)
            for (int row = 0; row < 8; ++row) {
                int bits = Display::font_glyph_row(static_cast<unsigned char>(text[k]), row);
                for (int bit = 7; bit >= 1; --bit)
                    if ((bits >> bit & 1) && pixel(x + 8 * int(k) + 8 - bit, y + row) != 0) return false;
            }
        return true;
    }

  private:
    Trelvin m_drill;
};

// A code page 437 text as the screen reads back: UTF-8.
inline std::string as_utf8(std::string_view pc)
{
    std::string out;
    for (char byte : pc) out += utf8_of(cp437_unicode[static_cast<unsigned char>(byte)]);
    return out;
}

using ProblemOrder = std::array<int, 10>;

// The order of the first cycle for a run started at this clock.
inline ProblemOrder first_cycle(double clock = 43200)
{
    return TrelvinRun("x", clock).drill().problem_order.order();
}

// The typed keys of one right answer.
inline std::string right_entry(int n, int q)
{
    return std::string(trelvin::problems[std::size_t(n - 1)].questions[std::size_t(q - 1)].answer) +
           "{Enter}";
}

// From the title screen to the first question of the problem at position (1-10) of the
// cycle: every earlier problem answered right and "y" at its prompt.
inline std::string keys_to_position(const ProblemOrder& order, int position)
{
    std::string keys = "x";
    for (int k = 0; k < position - 1; ++k) {
        for (int q = 1; q <= 3; ++q) keys += right_entry(order[std::size_t(k)], q);
        keys += "y";
    }
    return keys;
}

// To the first question of problem n of the first cycle.
inline std::string keys_to_problem(int n, double clock = 43200)
{
    ProblemOrder order = first_cycle(clock);
    for (int position = 1; position <= 10; ++position)
        if (order[std::size_t(position - 1)] == n) return keys_to_position(order, position);
    return {};
}

} // namespace drills::testing
