// The headless backend: a virtual clock, keys from a script, and a record of every frame,
// wait, key and tone. A scripted run of a drill takes milliseconds and gives the same pixels
// and the same sound on every machine. Tests, the replay tool and the benchmarks use it.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend.h"
#include "services/sound/square_wave.h"

namespace drills {

// One scripted key. Without a wait it is pressed when the drill next waits for a key or a
// line; with one it is pressed that many seconds after the previous key, wherever the drill is.
struct ScriptKey {
    KeyEvent event;
    std::optional<double> wait;
    bool press = true; // false for a {Wait N} that ends the script: only the time passes
};

constexpr std::size_t key_script_limit = 16 << 20; // bytes of script text; far beyond any session
constexpr double longest_wait = 86400;             // seconds a {Wait N} may hold: a day

// A key script held compactly for a run: one byte a key, nine for a wait. Read front to back.
class KeyScript {
  public:
    KeyScript() = default;
    KeyScript(const std::vector<ScriptKey>& keys); // implicit: generated keys run as a script
    // Characters are keys as typed on a US keyboard with Caps Lock off; {{ is the { key;
    // braced names are {Enter} {Backspace} {Esc} {Tab} {F1} {CapsLock} and {Wait N} (0 to a
    // day); a {Wait N} with no key after it still lets the time pass. Throws
    // std::invalid_argument naming the first thing it cannot read, or a script above
    // key_script_limit.
    explicit KeyScript(std::string_view script);

    void push_back(const ScriptKey& key); // a character key must be printable ASCII
    // The key at `position` (0 is the first), moving position past it; nullopt at the end.
    std::optional<ScriptKey> next(std::size_t& position) const;

  private:
    std::string m_bytes;
};

// The keys of a script one by one (see KeyScript).
std::vector<ScriptKey> parse_key_script(std::string_view script);
// A key as a script writes it: "a", "{{", "{Enter}".
std::string script_text(const KeyEvent& event);

struct HeadlessOptions {
    double clock = 43200; // seconds since midnight at the start
    KeyScript keys;
    double max_seconds = 3600; // the run stops when the drill's clock passes this
};

// tones() and events() keep the first this many of each, enough for any test; a recorder
// of a whole session takes them as they come through on_tone and on_event.
constexpr std::size_t headless_kept_records = 1 << 16;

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
    // Logged, and shown to on_input_wait.
    void input_wait_started(WaitKind why, const WaitKeys& keys) override;
    void question_graded(const QuestionResult& result) override;    // logged as a "result" line
    void session_ended(const SessionRecord& session) override;      // logged as a "session" line
    void picture_described(std::string_view text) override;         // logged as a "description" line
    void announced(std::string_view text, bool assertive) override; // logged as an "announce" line

    std::optional<Caret> caret() const { return m_caret; } // never in the frames, the text or the log

    // Called with the frame on show each time the drill starts waiting for a key or a line.
    void on_input_wait(std::function<void(const Frame&)> callback) { m_on_input_wait = std::move(callback); }

    // Each tone as it is queued, and each line of the log (JSON Lines) once no later event
    // can come before it in time order. end_events() sends the lines still ahead of the clock.
    void on_tone(std::function<void(const TimedTone&)> callback) { m_on_tone = std::move(callback); }
    void on_event(std::function<void(const std::string&)> callback) { m_on_event = std::move(callback); }
    void end_events();
    // Lets the clock run on until the sound still queued has played, as a session's end waits
    // for it: its line then comes after the last tone's.
    void play_out_sound();

    std::size_t keys_left() const;                           // the script's keys not pressed yet
    std::vector<KeyEvent> next_keys(std::size_t most) const; // the first of them
    const std::vector<TimedTone>& tones() const { return m_tones; }
    std::vector<std::string> events() const; // JSON Lines, in time order

  private:
    std::string stamp() const; // {"t":…,
    void record(double time, std::string line);
    void settle_events(double until); // sends the pending lines up to this time
    void send_event(std::string line);

    HeadlessOptions m_options;
    KeyScript m_keys;
    std::size_t m_next_key = 0; // position in m_keys
    double m_now = 0;
    double m_last_key_time = 0;
    double m_sound_end = 0;
    std::vector<TimedTone> m_tones;
    std::vector<std::string> m_events;
    std::deque<std::pair<double, std::string>> m_pending_events; // in time order; sound is logged ahead
    std::function<void(const TimedTone&)> m_on_tone;
    std::function<void(const std::string&)> m_on_event;
    std::optional<Page> m_last_page;
    Palette m_last_palette{};
    std::function<void(const Frame&)> m_on_input_wait;
    std::optional<Caret> m_caret;
};

} // namespace drills
