// One scripted run of the Ohm's-law drill on the headless backend, and what a student can
// read off its screen and hear from it.
#pragma once

#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "drills/quastor/quastor.h"
#include "services/backends/headless/headless.h"
#include "services/backends/headless/screen_text.h"
#include "services/display.h"

namespace drills::testing {

class QuastorRun {
  public:
    explicit QuastorRun(std::string_view keys, double clock = 43200)
        : m_backend(HeadlessOptions{clock, parse_key_script(keys), 3600}), m_display(m_backend),
          m_drill(m_display) {
        try {
            m_drill.run();
            ending = "ended";
        } catch (const StopRun& stop) {
            ending = stop.why;
        }
        end_time = m_backend.now();
    }

    std::string ending;  // "ended", "waiting for a key", "waiting for a line", …
    double end_time = 0; // the drill's clock when the run stopped

    const Quastor& drill() const { return m_drill; }
    const Display& display() const { return m_display; }
    const Page& page() const { return m_display.shown_page(); }
    int pixel(int x, int y) const { return page()[pixel_index(x, y)]; }
    std::string text(int row, int column, int length) const { return text_at(page(), row, column, length); }

    // The attribute of the set pixels of the text cell at row, column: 0 for a blank cell,
    // -1 when the cell holds more than one attribute besides the background.
    int ink(int row, int column) const {
        int x0 = (column - 1) * cell_width, y0 = (row - 1) * cell_height;
        int found = 0;
        for (int y = y0; y < y0 + cell_height; ++y)
            for (int x = x0; x < x0 + cell_width; ++x) {
                int attribute = pixel(x, y);
                if (attribute == 0 || attribute == found) continue;
                if (found != 0) return -1;
                found = attribute;
            }
        return found;
    }

    std::vector<TimedTone> sounds(SoundKind kind) const {
        std::vector<TimedTone> out;
        for (const TimedTone& tone : m_backend.tones())
            if (tone.tone.kind == kind) out.push_back(tone);
        return out;
    }
    int beeps() const { return int(sounds(SoundKind::beep).size()); }
    const std::vector<TimedTone>& tones() const { return m_backend.tones(); }
    double sound_end() const {
        double end = 0;
        for (const TimedTone& tone : m_backend.tones())
            end = std::max(end, tone.start + tone.tone.seconds);
        return end;
    }
    std::vector<std::string> events() const { return m_backend.events(); }

    // The problem being worked, 1-14.
    int problem() const { return m_drill.problem_order[m_drill.cycle_position - 1]; }
    bool smiling() const { return pixel(320, 277) == 15 && pixel(320, 263) == 12; }
    bool frowning() const { return pixel(320, 263) == 15 && pixel(320, 277) == 12; }

  private:
    HeadlessBackend m_backend;
    Display m_display;
    Quastor m_drill;
};

// Characters in a UTF-8 text, as the screen shows them one to a cell.
inline int length(std::string_view utf8) {
    int count = 0;
    for (char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

// The keys that make text arrive as written while the drill holds Caps Lock on: letters are
// typed with their case swapped, so "15E-2" is typed "15e-2".
inline std::string typed(std::string_view text) {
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
inline std::string keys_to_problem(int problem, double clock = 43200) {
    QuastorRun order("x", clock);
    std::string keys = "x";
    for (int number : order.drill().problem_order) {
        if (number == problem) break;
        keys += typed(right_entries[number - 1]) + "{Enter}1";
    }
    return keys;
}

} // namespace drills::testing
