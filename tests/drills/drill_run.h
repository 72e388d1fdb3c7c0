// One scripted run of any drill, or of part of one, on the headless backend, and what a
// student can read off its screen and hear from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/backends/headless/headless.h"
#include "services/backends/headless/screen_text.h"
#include "services/display.h"

namespace drills::testing {

class DrillRun {
  public:
    explicit DrillRun(std::string_view keys, double clock = 43200, double max_seconds = 3600)
        : m_backend(HeadlessOptions{clock, parse_key_script(keys), max_seconds}), m_display(m_backend)
    {
    }

    // Runs body(display) until it returns or the script ends it, and says which in ending.
    template <class Body>
    void run(Body&& body)
    {
        try {
            body(m_display);
            ending = "ended";
        } catch (const StopRun& stop) {
            ending = stop.why;
        }
    }

    std::string ending; // "ended", "waiting for a key", "waiting for a line", "stopped at the time limit"

    Display& display() { return m_display; }
    const Display& display() const { return m_display; }
    const Page& page() const { return m_display.shown_page(); }
    int pixel(int x, int y) const { return page()[pixel_index(x, y)]; }
    std::string text(int row, int column, int length) const { return text_at(page(), row, column, length); }
    std::vector<std::string> screen() const { return screen_text(page()); }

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

    // The attribute of a text cell's strokes: the one attribute other than background, or -1.
    int ink_attribute(int row, int column, int background = 0) const
    {
        int ink = -1;
        for (int y = (row - 1) * cell_height; y < row * cell_height; ++y)
            for (int x = (column - 1) * cell_width; x < column * cell_width; ++x) {
                int attribute = pixel(x, y);
                if (attribute == background) continue;
                if (ink != -1 && ink != attribute) return -1;
                ink = attribute;
            }
        return ink;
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
    double now() { return m_backend.now(); } // the drill's clock, from 0 at the run's start
    std::vector<std::string> events() const { return m_backend.events(); }

  private:
    HeadlessBackend m_backend;
    Display m_display;
};

} // namespace drills::testing
