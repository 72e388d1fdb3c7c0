// One scripted run of the colour-code drill on the headless backend, and what a student
// can read off its screen and hear from it.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "drills/pellatch/pellatch.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {

class PellatchRun : public DrillRun {
  public:
    explicit PellatchRun(std::string_view keys, double clock = 43200, bool band_names = false)
        : DrillRun(keys, clock), m_drill(display(), band_names)
    {
        run([this](Display&) { m_drill.run(); });
    }

    const Pellatch& drill() const { return m_drill; }

    // The resistance shown by the three bands of the mode 1 resistor at (225, 180).
    long mode_1_resistance() const { return bands_value(190); }
    // The resistance of the true bands drawn under a mode 2 answer, at (225, 200).
    long mode_2_resistor_value() const { return bands_value(210); }

    // The resistance printed after "R =" in mode 2 (row 11, column 5).
    long mode_2_resistance() const
    {
        std::string line = text(11, 5, 20);
        return std::stol(line.substr(3));
    }

  private:
    long bands_value(int y) const
    {
        int digit_1 = pixel(245, y) - 1, digit_2 = pixel(275, y) - 1, multiplier = pixel(305, y) - 1;
        return long((digit_1 * 10 + digit_2) * std::pow(10, multiplier));
    }

    Pellatch m_drill;
};

// The three colour-code keys of a resistance: two digits and the count of zeros after them.
inline std::string colour_keys(long resistance)
{
    std::string digits = std::to_string(resistance);
    return digits.substr(0, 2) + std::to_string(digits.size() - 2);
}

} // namespace drills::testing
