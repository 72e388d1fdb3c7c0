// The web backend: the page's canvas, its keydown events and WebAudio, reached through a few
// calls into the page's scripts (screen.js, keys.js, sound.js, end.js). Every wait is a promise
// that a key or a timer resolves (ASYNCIFY turns it into a blocking call), so a drill waiting
// for a key uses no CPU.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "services/backend.h"
#include "services/sound/square_wave.h"

namespace drills {

class WebBackend final : public Backend, public Recorder {
  public:
    // With a fixed clock (the page's ?clock=S, for tests) time runs as in the replay tool:
    // waits for keys take none, pauses and sounds take their length, and the drill's clock
    // starts at S seconds since midnight. The waits still last as long in real time, so the
    // page looks and sounds the same.
    explicit WebBackend(std::optional<double> fixed_clock);

    void present(const Frame& frame) override;
    std::optional<KeyEvent> wait_event(double deadline, WaitKind why) override;
    double now() override;
    double seconds_since_midnight() override;
    void queue_tone(const Tone& tone) override;
    double sound_pending() override;
    void set_caret(std::optional<Caret> caret) override;
    Recorder& recorder() override { return *this; }
    // The page's keypad shows the keys the wait takes.
    void input_wait_started(WaitKind why, const WaitKeys& keys) override;

    void ended(); // the page offers to start the drill again or go back to the list

  private:
    void take_page_keys(); // moves the keys the page has queued into m_keys

    std::vector<std::uint8_t> m_rgba;
    Palette m_palette{}; // of the last frame, for the caret's colour
    std::optional<Caret> m_caret;
    std::deque<KeyEvent> m_keys;

    bool m_fixed_clock = false;
    double m_clock_start = 0; // seconds since midnight at the start, with a fixed clock
    double m_virtual_now = 0;
    double m_real_offset = 0; // the real clock less the fixed one; it grows while keys are awaited

    double m_sound_end = 0; // when everything queued has sounded, on now()
    SquareWave m_wave;
    std::vector<std::int16_t> m_samples;
};

} // namespace drills
