// The headless backend: a virtual clock, keys from a script, and a record of every frame,
// wait, key and tone. A scripted run of a drill takes milliseconds and gives the same pixels
// and the same sound on every machine. Tests, the replay tool and the benchmarks use it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend.h"
#include "services/square_wave.h"

namespace drills {

// One scripted key. Without a wait it is pressed when the drill next waits for a key or a
// line; with one it is pressed that many seconds after the previous key, wherever the drill is.
struct ScriptKey {
    KeyEvent event;
    std::optional<double> wait;
    bool press = true; // false for a {Wait N} that ends the script: only the time passes
};

// Characters are keys as typed on a US keyboard with Caps Lock off; braced names are
// {Enter} {Backspace} {Esc} {Tab} {F1} {CapsLock} and {Wait N}; a {Wait N} with no key after it
// still lets the time pass. Throws std::invalid_argument naming the first thing it cannot read.
std::vector<ScriptKey> parse_key_script(std::string_view script);
// A key as a script writes it: "a", "{Enter}".
std::string script_text(const KeyEvent& event);

struct HeadlessOptions {
    double clock = 43200; // seconds since midnight at the start
    std::vector<ScriptKey> keys;
    double max_seconds = 3600; // the run stops when the drill's clock passes this
};

class HeadlessBackend final : public Backend, public Recorder {
  public:
    explicit HeadlessBackend(HeadlessOptions options);

    void present(const Frame& frame) override;
    std::optional<KeyEvent> wait_event(double deadline, WaitKind why) override;
    double now() override { return m_now; }
    double seconds_since_midnight() override;
    void queue_tone(const Tone& tone) override;
    double sound_pending() override;
    void set_caret(std::optional<Caret> caret) override { m_caret = caret; } // kept for tests only
    Recorder& recorder() override { return *this; }
    void input_wait_started(WaitKind why) override; // logged, and shown to on_input_wait

    std::optional<Caret> caret() const { return m_caret; } // never in the frames, the text or the log

    // Called with the frame on show each time the drill starts waiting for a key or a line.
    void on_input_wait(std::function<void(const Frame&)> callback) { m_on_input_wait = std::move(callback); }

    std::vector<KeyEvent> keys_left() const; // the script's keys not pressed yet
    const std::vector<TimedTone>& tones() const { return m_tones; }
    std::vector<std::string> events() const; // JSON Lines, in time order
    std::vector<std::int16_t> sound_track() const { return render_track(m_tones); }

  private:
    std::string stamp() const; // {"t":…,
    void record(double time, std::string line);

    HeadlessOptions m_options;
    std::vector<ScriptKey> m_keys;
    std::size_t m_next_key = 0;
    double m_now = 0;
    double m_last_key_time = 0;
    double m_sound_end = 0;
    std::vector<TimedTone> m_tones;
    std::vector<std::pair<double, std::string>> m_events; // background sound is logged ahead of time
    std::optional<Page> m_last_page;
    Palette m_last_palette{};
    std::function<void(const Frame&)> m_on_input_wait;
    std::optional<Caret> m_caret;
};

} // namespace drills
