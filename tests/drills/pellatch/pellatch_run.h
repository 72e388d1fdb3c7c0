// One scripted run of the colour-code drill on the headless backend, and what a student
// can read off its screen and hear from it.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "drills/pellatch/pellatch.h"
#include "services/backends/headless/headless.h"
#include "services/backends/headless/screen_text.h"
#include "services/display.h"

namespace drills::testing {

class PellatchRun {
public:
    explicit PellatchRun(std::string_view keys, double clock = 43200)
        : m_backend(HeadlessOptions{clock, parse_key_script(keys), 3600}), m_display(m_backend), m_drill(m_display)
    {
        try {
            m_drill.run();
            ending = "ended";
        } catch (const StopRun& stop) {
            ending = stop.why;
        }
    }

    std::string ending; // "ended", "waiting for a key", "waiting for a line", …

    const Pellatch& drill() const { return m_drill; }
    const Display& display() const { return m_display; }
    const Page& page() const { return m_display.shown_page(); }
    int pixel(int x, int y) const { return page()[pixel_index(x, y)]; }
    std::string text(int row, int column, int length) const { return text_at(page(), row, column, length); }

    // The one attribute that fills the text cell at row, column, or -1 when it holds two.
    int cell_attribute(int row, int column) const
    {
        int x0 = (column - 1) * cell_width, y0 = (row - 1) * cell_height;
        int first = pixel(x0, y0);
        for (int y = y0; y < y0 + cell_height; ++y)
            for (int x = x0; x < x0 + cell_width; ++x)
                if (pixel(x, y) != first) return -1;
        return first;
    }

    std::vector<TimedTone> sounds(SoundKind kind) const
    {
        std::vector<TimedTone> out;
        for (const TimedTone& tone : m_backend.tones())
            if (tone.tone.kind == kind) out.push_back(tone);
        return out;
    }
    int beeps() const { return int(sounds(SoundKind::beep).size()); }
    const std::vector<TimedTone>& tones() const { return m_backend.tones(); }
    std::vector<std::string> events() const { return m_backend.events(); }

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

    HeadlessBackend m_backend;
    Display m_display;
    Pellatch m_drill;
};

// The three colour-code keys of a resistance: two digits and the count of zeros after them.
inline std::string colour_keys(long resistance)
{
    std::string digits = std::to_string(resistance);
    return digits.substr(0, 2) + std::to_string(digits.size() - 2);
}

} // namespace drills::testing
