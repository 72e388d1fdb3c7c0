// One scripted run of the Ohm's-law drill on the headless backend, and what a student can
// read off its screen and hear from it.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "drills/quastor/quastor.h"
#include "services/display.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {

class QuastorRun : public DrillRun {
  public:
    explicit QuastorRun(std::string_view keys, double clock = 43200)
        : DrillRun(keys, clock), m_drill(display())
    {
        run([this](Display&) { m_drill.run(); });
    }

    const Quastor& drill() const { return m_drill; }

    // The problem being worked, 1-14.
    int problem() const { return m_drill.problem_order.current(); }
    bool smiling() const { return pixel(320, 277) == 15 && pixel(320, 263) == 12; }
    bool frowning() const { return pixel(320, 263) == 15 && pixel(320, 277) == 12; }

    // When the last sound ends, and when the drill last began to wait for a key, in seconds
    // from the start of the run.
    double sound_end() const
    {
        double end = 0;
        for (const TimedTone& tone : tones()) end = std::max(end, tone.start + tone.tone.seconds);
        return end;
    }
    double last_key_wait() const
    {
        double last = -1;
        for (const std::string& event : events())
            if (event.find("\"wait\":\"key\"") != std::string::npos)
                last = std::stod(event.substr(event.find(':') + 1));
        return last;
    }

  private:
    Quastor m_drill;
};

// Characters in a UTF-8 text, as the screen shows them one to a cell.
inline int length(std::string_view utf8)
{
    int count = 0;
    for (char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

// The keys that make text arrive as written while the drill holds Caps Lock on: letters are
// typed with their case swapped, so "15E-2" is typed "15e-2".
inline std::string typed(std::string_view text)
{
    std::string keys(text);
    for (char& key : keys) {
        unsigned char code = static_cast<unsigned char>(key);
        if (std::isalpha(code))
            key = std::islower(code) ? char(std::toupper(code)) : char(std::tolower(code));
    }
    return keys;
}

// The value of each problem's missing quantity as a student would type it.
inline constexpr std::array<std::string_view, 14> right_entries{
    ".15", ".0007", "25E6", "1E5", "6E-5", ".28", "12", "22000", ".43", "2500", "3700", ".0005", "12", "100"};

// The keys from the start of a run with the given clock to the entry of a problem: past the
// instructions, then a right answer and "1" for each problem before it.
inline std::string keys_to_problem(int problem, double clock = 43200)
{
    QuastorRun order("x", clock);
    std::string keys = "x";
    for (int number : order.drill().problem_order.order()) {
        if (number == problem) break;
        keys += typed(right_entries[number - 1]) + "{Enter}1";
    }
    return keys;
}

} // namespace drills::testing
