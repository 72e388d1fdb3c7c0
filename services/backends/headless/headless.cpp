#include "services/backends/headless/headless.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace drills {

namespace {

std::string json_number(double value)
{
    double rounded = std::round(value * 1e6) / 1e6;
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    (void)error;
    return std::string(buffer, end);
}

std::string json_string(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

const char* kind_name(SoundKind kind)
{
    switch (kind) {
    case SoundKind::note: return "note";
    case SoundKind::tone: return "tone";
    case SoundKind::beep: return "beep";
    }
    return "tone";
}

std::string key_name(const KeyEvent& event)
{
    using Kind = KeyEvent::Kind;
    switch (event.kind) {
    case Kind::character: return std::string(1, event.character);
    case Kind::enter: return "Enter";
    case Kind::backspace: return "Backspace";
    case Kind::escape: return "Esc";
    case Kind::tab: return "Tab";
    case Kind::f1: return "F1";
    case Kind::caps_lock: return "CapsLock";
    }
    return "";
}

} // namespace

std::vector<ScriptKey> parse_key_script(std::string_view script)
{
    using Kind = KeyEvent::Kind;
    std::vector<ScriptKey> keys;
    std::optional<double> wait;
    auto press = [&](KeyEvent event) {
        keys.push_back({event, wait});
        wait.reset();
    };
    for (std::size_t i = 0; i < script.size(); ++i) {
        char c = script[i];
        if (c == '\n' || c == '\r') continue; // scripts may be laid out on lines; Enter is {Enter}
        if (c != '{') {
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
                throw std::invalid_argument("key script: not a key on a US keyboard at character " +
                                            std::to_string(i + 1));
            press({Kind::character, c});
            continue;
        }
        std::size_t close = script.find('}', i);
        if (close == std::string_view::npos)
            throw std::invalid_argument("key script: '{' without '}' at character " + std::to_string(i + 1));
        std::string_view name = script.substr(i + 1, close - i - 1);
        i = close;
        if (name == "Enter")
            press({Kind::enter});
        else if (name == "Backspace")
            press({Kind::backspace});
        else if (name == "Esc")
            press({Kind::escape});
        else if (name == "Tab")
            press({Kind::tab});
        else if (name == "F1")
            press({Kind::f1});
        else if (name == "CapsLock")
            press({Kind::caps_lock});
        else if (name.starts_with("Wait ")) {
            std::string_view number = name.substr(5);
            double seconds = 0;
            auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds);
            if (error != std::errc() || end != number.data() + number.size() || !(seconds >= 0) ||
                !std::isfinite(seconds))
                throw std::invalid_argument("key script: {Wait N} needs a number of seconds, got {" +
                                            std::string(name) + "}");
            wait = wait.value_or(0) + seconds;
        } else {
            throw std::invalid_argument("key script: unknown key {" + std::string(name) + "}");
        }
    }
    if (wait) keys.push_back({KeyEvent{}, wait, false});
    return keys;
}

std::string script_text(const KeyEvent& event)
{
    std::string name = key_name(event);
    return event.kind == KeyEvent::Kind::character ? name : "{" + name + "}";
}

HeadlessBackend::HeadlessBackend(HeadlessOptions options)
    : m_options(std::move(options)), m_keys(std::move(m_options.keys))
{
}

std::vector<KeyEvent> HeadlessBackend::keys_left() const
{
    std::vector<KeyEvent> left;
    for (std::size_t i = m_next_key; i < m_keys.size(); ++i)
        if (m_keys[i].press) left.push_back(m_keys[i].event);
    return left;
}

std::string HeadlessBackend::stamp() const
{
    return "{\"t\":" + json_number(m_now) + ",";
}

void HeadlessBackend::record(double time, std::string line)
{
    m_events.push_back({time, std::move(line)});
}

std::vector<std::string> HeadlessBackend::events() const
{
    auto sorted = m_events;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (auto& [time, line] : sorted) lines.push_back(std::move(line));
    return lines;
}

void HeadlessBackend::present(const Frame& frame)
{
    m_last_page = frame.page;
    m_last_palette = frame.palette;
}

std::optional<KeyEvent> HeadlessBackend::wait_event(double deadline, WaitKind why)
{
    bool for_input = why == WaitKind::key || why == WaitKind::line;
    if (m_next_key < m_keys.size()) {
        const ScriptKey& next = m_keys[m_next_key];
        double due = next.wait ? m_last_key_time + *next.wait : for_input ? m_now : forever;
        if (due <= deadline && due != forever) {
            if (due > m_options.max_seconds) {
                m_now = std::max(m_now, m_options.max_seconds);
                throw StopRun{"stopped at the time limit"};
            }
            m_now = std::max(m_now, due);
            m_last_key_time = m_now;
            ++m_next_key;
            if (!next.press) return wait_event(deadline, why); // the script's last wait is over
            const KeyEvent& event = next.event;
            if (event.kind == KeyEvent::Kind::f1)
                record(m_now, stamp() + "\"f1\":true}");
            else
                record(m_now, stamp() + "\"key\":" + json_string(key_name(event)) + "}");
            return event;
        }
    } else if (for_input) {
        throw StopRun{why == WaitKind::key ? "waiting for a key" : "waiting for a line"};
    }
    if (deadline > m_options.max_seconds) {
        m_now = std::max(m_now, m_options.max_seconds);
        throw StopRun{"stopped at the time limit"};
    }
    m_now = std::max(m_now, deadline);
    return std::nullopt;
}

double HeadlessBackend::seconds_since_midnight()
{
    return std::fmod(m_options.clock + m_now, 86400.0);
}

void HeadlessBackend::queue_tone(const Tone& tone)
{
    double start = std::max(m_now, m_sound_end);
    m_tones.push_back({start, tone});
    m_sound_end = start + tone.seconds;
    record(start, "{\"t\":" + json_number(start) + ",\"hz\":" + json_number(tone.hz) +
                      ",\"s\":" + json_number(tone.seconds) + ",\"kind\":\"" + kind_name(tone.kind) + "\"}");
}

double HeadlessBackend::sound_pending()
{
    return std::max(0.0, m_sound_end - m_now);
}

void HeadlessBackend::input_wait_started(WaitKind why)
{
    record(m_now, stamp() + "\"wait\":\"" + (why == WaitKind::line ? "line" : "key") + "\"}");
    if (m_on_input_wait && m_last_page) m_on_input_wait(Frame{*m_last_page, m_last_palette});
}

} // namespace drills
