// The C++ side of the page: frames into the canvas, keys out of the page's queue, tones
// synthesised here with SquareWave and scheduled back to back in WebAudio.
#include "services/backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// The page's scripts keep the canvas (screen.js: Module.drillScreen), the key queue
// (keys.js: Module.drillKeys), the audio context and the test log of tones (sound.js:
// Module.drillSound) and the end line (end.js: Module.drillEnd); each call below is one step
// of one of them (BACKENDS.md lists them all).
EM_JS(void, web_present, (const std::uint8_t* rgba), { Module.drillScreen.present(rgba); });
EM_ASYNC_JS(int, web_wait, (double milliseconds, int for_input),
            { return await Module.drillKeys.wait(milliseconds, for_input); });
EM_JS(int, web_take_key, (), { return Module.drillKeys.takeKey(); });
EM_JS(double, web_local_seconds, (), {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
});
EM_JS(double, web_audio_pending, (), { return Module.drillSound.pending(); });
EM_JS(void, web_audio_play, (const std::int16_t* samples, int frames, double delay, int follows),
      { Module.drillSound.play(samples, frames, delay, Boolean(follows)); });
EM_JS(void, web_log_tone, (double hz, double seconds, int kind),
      { Module.drillSound.logTone(hz, seconds, kind); });
EM_JS(void, web_input_wait,
      (int line, const char* characters, int count, int any_key, int function_key, int caps_lock), {
          Module.drillKeys.inputWait(line, UTF8ToString(characters, count), any_key, function_key, caps_lock);
      });
EM_JS(void, web_caret, (int row, int column, int rgb), { Module.drillScreen.caret(row, column, rgb); });
EM_JS(void, web_ended, (), { Module.drillEnd.show(""); });

namespace drills {

namespace {

// With sound, a foreground tone counts as played this long before its end, so that the drill
// queues the next tone while this one still sounds and the two follow each other without a gap.
constexpr double queue_ahead = 0.03;

double real_seconds()
{
    return emscripten_get_now() / 1000;
}

} // namespace

WebBackend::WebBackend(std::optional<double> fixed_clock)
    : m_rgba(std::size_t(screen_width) * screen_height * 4), m_fixed_clock(fixed_clock.has_value()),
      m_clock_start(fixed_clock.value_or(0)), m_real_offset(real_seconds())
{
}

void WebBackend::present(const Frame& frame)
{
    page_to_rgba(frame, m_rgba.data());
    m_palette = frame.palette;
    web_present(m_rgba.data());
    if (m_caret) set_caret(m_caret); // the palette may have changed the caret's colour
}

void WebBackend::take_page_keys()
{
    using Kind = KeyEvent::Kind;
    for (int code = web_take_key(); code >= 0; code = web_take_key()) {
        auto kind = static_cast<Kind>(code >> 8);
        if (kind < Kind::character || kind > Kind::caps_lock) continue;
        m_keys.push_back({kind, kind == Kind::character ? char(code & 0xFF) : char(0)});
    }
}

std::optional<KeyEvent> WebBackend::wait_event(double deadline, WaitKind why)
{
    bool for_input = why == WaitKind::key || why == WaitKind::line;
    for (;;) {
        take_page_keys();
        if (!m_keys.empty()) {
            KeyEvent key = m_keys.front();
            m_keys.pop_front();
            return key;
        }
        if (now() >= deadline) return std::nullopt;
        double milliseconds = -1;
        if (std::isfinite(deadline)) {
            // A fixed clock's deadline is waited for on the real clock at its fixed offset, so
            // that many short waits never add up to a drift from the sound they wait for.
            milliseconds = ((m_fixed_clock ? deadline + m_real_offset : deadline) - real_seconds()) * 1000;
            if (m_fixed_clock && milliseconds <= 0) {
                m_virtual_now = deadline;
                continue;
            }
        }
        bool woken_by_key = web_wait(milliseconds, for_input) != 0;
        if (!m_fixed_clock) continue;
        if (woken_by_key)
            m_real_offset = std::max(m_real_offset, real_seconds() - m_virtual_now);
        else
            m_virtual_now = std::max(m_virtual_now, deadline);
    }
}

double WebBackend::now()
{
    return m_fixed_clock ? m_virtual_now : real_seconds();
}

double WebBackend::seconds_since_midnight()
{
    return m_fixed_clock ? std::fmod(m_clock_start + m_virtual_now, 86400.0) : web_local_seconds();
}

void WebBackend::queue_tone(const Tone& tone)
{
    const bool follows = m_sound_end >= now(); // by the drill's clock, no gap before this tone
    double start = std::max(now(), m_sound_end);
    m_sound_end = start + tone.seconds;
    web_log_tone(tone.hz, tone.seconds, int(tone.kind));

    double audio_pending = web_audio_pending();
    if (audio_pending < 0) return; // no audio yet (or none at all): the time passes in silence
    // After a gap, or where the page's sound has run out, the stream starts again, on a fresh
    // cycle, where the sound is due.
    if (!follows || audio_pending == 0) m_wave = SquareWave{};
    m_wave.append(tone);
    m_samples.resize(std::size_t(m_wave.pending_frames()));
    m_wave.render(m_samples.data(), m_samples.size());
    web_audio_play(m_samples.data(), int(m_samples.size()), start - now(), follows);
}

// The drill keeps its pace from its clock, with sound or without: an audio clock that is
// starting, or stalls as its device starts, lags it, and the page plays what it was given late
// rather than hold the drill.
double WebBackend::sound_pending()
{
    double by_clock = std::max(0.0, m_sound_end - now());
    if (m_fixed_clock || web_audio_pending() < 0) return by_clock;
    return std::max(0.0, by_clock - queue_ahead);
}

void WebBackend::input_wait_started(WaitKind why, const WaitKeys& keys)
{
    // The characters are printable ASCII, the same in UTF-8.
    web_input_wait(why == WaitKind::line, keys.characters.data(), int(keys.characters.size()), keys.any_key,
                   keys.function_key, keys.caps_lock);
}

void WebBackend::set_caret(std::optional<Caret> caret)
{
    m_caret = caret;
    if (!caret) {
        web_caret(0, 0, -1);
        return;
    }
    int attribute = caret->attribute & 15;
    web_caret(caret->row, caret->column, int(colour_rgb(m_palette[attribute])));
}

void WebBackend::ended()
{
    web_ended();
}

} // namespace drills
