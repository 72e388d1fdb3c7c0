/*
 * Runs a drill on a virtual clock that moves only when the drill waits or the sound is played out,
 * so a run takes no real time. Script text is packed into bytes by KeyScript, and wait_event reads
 * them back a key at a time and decides when each is due. Keys, waits, tones and results go
 * through record() into a queue in time order. A line leaves the queue for the callback and the
 * kept log once the clock reaches it. Tones are dated ahead of the clock, so a run has to finish
 * with end_events() for the last of them to reach the callback.
 */
#include "services/backends/headless/headless.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "services/results/results.h"
#include "services/text/quoted.h"

namespace drills {

namespace {

// KeyScript's bytes: a character key is its character, a named key its Kind (1-6), a key with
// a wait has wait_mark and the seconds before it, and a step that presses nothing is no_press.
constexpr char no_press = 0;
// Cannot be mistaken for a key, since push_back refuses character keys above 126.
constexpr char wait_mark = 127;

// Rounding to a millionth hides the noise of adding times: 0.1 + 0.2 comes out as 0.3. The
// shortest form of a double takes at most 24 characters, so the buffer always suffices.
std::string json_number(double value)
{
    double rounded = std::round(value * 1e6) / 1e6;
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    (void)error;
    return std::string(buffer, end);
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

// The bare name, as the log shows it; script_text adds the braces.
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

// Turns an index from 0 into a place counted from 1. Line breaks in the script count too.
std::string at_character(std::size_t index)
{
    return " at character " + std::to_string(index + 1);
}

} // namespace

KeyScript::KeyScript(const std::vector<ScriptKey>& keys)
{
    for (const ScriptKey& key : keys) push_back(key);
}

// The order of the bytes is what next() relies on: the mark and its eight bytes of seconds if
// there is a wait, then exactly one code. An "a" after a wait takes 1 + 8 + 1 = 10 bytes.
void KeyScript::push_back(const ScriptKey& key)
{
    using Kind = KeyEvent::Kind;
    unsigned char character = static_cast<unsigned char>(key.event.character);
    // Checked before anything is appended, so a refused key leaves the script as it was.
    if (key.press && key.event.kind == Kind::character && (character < 32 || character > 126))
        throw std::invalid_argument("key script: a character key must be printable ASCII");
    if (key.wait) {
        double seconds = *key.wait;
        char bytes[sizeof seconds];
        std::memcpy(bytes, &seconds, sizeof seconds);
        m_bytes += wait_mark;
        m_bytes.append(bytes, sizeof bytes);
    }
    // The Kind of a named key must stay between 1 and 31: next() takes 0 for no press and 32 or
    // more for a character.
    if (!key.press)
        m_bytes += no_press;
    else if (key.event.kind == Kind::character)
        m_bytes += key.event.character;
    else
        m_bytes += char(key.event.kind);
}

// The caller holds the position, so keys_left and next_keys can look ahead without using up keys.
// It must be 0 or a value left by an earlier call; anything else could land inside the bytes of a
// wait.
std::optional<ScriptKey> KeyScript::next(std::size_t& position) const
{
    if (position >= m_bytes.size()) return std::nullopt;
    ScriptKey key;
    // Looked for only where a key starts, because the bytes of the seconds may hold the same
    // value.
    if (m_bytes[position] == wait_mark) {
        double seconds = 0;
        // Copied rather than read through a pointer, since the seconds lie at any offset, aligned
        // or not.
        std::memcpy(&seconds, m_bytes.data() + position + 1, sizeof seconds);
        key.wait = seconds;
        position += 1 + sizeof seconds;
    }
    char code = m_bytes[position++];
    if (code == no_press)
        key.press = false;
    else if (static_cast<unsigned char>(code) >= 32)
        key.event = {KeyEvent::Kind::character, code};
    else
        key.event = {KeyEvent::Kind(code)};
    return key;
}

// One pass over the text, in which waits add up until a key takes them: "{Wait 1}{Wait 0.5}a"
// becomes a single key with a wait of 1.5.
KeyScript::KeyScript(std::string_view script)
{
    using Kind = KeyEvent::Kind;
    if (script.size() > key_script_limit)
        throw std::invalid_argument("key script: larger than " + std::to_string(key_script_limit >> 20) +
                                    " MiB, more than any session needs");
    m_bytes.reserve(script.size()); // a key takes no more bytes than its text, a wait about as many
    std::optional<double> wait;
    // The wait is cleared once used, or it would delay the following key as well.
    auto press = [&](KeyEvent event) {
        push_back({event, wait});
        wait.reset();
    };
    for (std::size_t i = 0; i < script.size(); ++i) {
        char c = script[i];
        if (c == '\n' || c == '\r') continue; // scripts may be laid out on lines; Enter is {Enter}
        if (c != '{') {
            // push_back would refuse these too, but only here is the place in the script known.
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
                throw std::invalid_argument("key script: " + quoted_value(script.substr(i, 1)) +
                                            " is not a key on a US keyboard," + at_character(i));
            press({Kind::character, c});
            continue;
        }
        // Must come before the search for '}': "{{Enter}" is the { key and then the six characters
        // "Enter}".
        if (i + 1 < script.size() && script[i + 1] == '{') {
            press({Kind::character, '{'});
            ++i;
            continue;
        }
        std::size_t close = script.find('}', i);
        if (close == std::string_view::npos)
            throw std::invalid_argument("key script: '{' without '}'" + at_character(i));
        std::string_view name = script.substr(i + 1, close - i - 1);
        // Takes a copy of i, which has moved on to the closing brace by the time a message is
        // made.
        auto token = [&script, start = i, close] {
            return quoted_value(script.substr(start, close - start + 1)) + at_character(start);
        };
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
            // Written as negated comparisons so that "nan", which from_chars accepts, is refused
            // too; "inf" fails the upper bound. Text left over after the number is also an error.
            if (error != std::errc() || end != number.data() + number.size() || !(seconds >= 0) ||
                !(seconds <= longest_wait))
                throw std::invalid_argument("key script: {Wait N} needs seconds from 0 to " +
                                            std::to_string(int(longest_wait)) + ", got " + token());
            // The range is checked for each {Wait N}, not for the sum.
            wait = wait.value_or(0) + seconds;
        } else {
            throw std::invalid_argument("key script: unknown key " + token());
        }
    }
    // A wait still held here has no key to carry it, so it is stored as a step that presses
    // nothing.
    if (wait) push_back({KeyEvent{}, wait, false});
}

std::vector<ScriptKey> parse_key_script(std::string_view script)
{
    KeyScript parsed(script);
    std::vector<ScriptKey> keys;
    for (std::size_t position = 0; auto key = parsed.next(position);) keys.push_back(*key);
    return keys;
}

// A lone { would open a name when the script is read back, hence the doubling.
std::string script_text(const KeyEvent& event)
{
    std::string name = key_name(event);
    if (event.kind == KeyEvent::Kind::character) return name == "{" ? "{{" : name;
    return "{" + name + "}";
}

// m_options is declared before m_keys, so it is filled by the time the keys are moved out of it.
// From then on only m_keys holds the script.
HeadlessBackend::HeadlessBackend(HeadlessOptions options)
    : m_options(std::move(options)), m_keys(std::move(m_options.keys))
{
}

std::size_t HeadlessBackend::keys_left() const
{
    std::size_t left = 0;
    // A step that presses nothing adds 0.
    for (std::size_t position = m_next_key; auto key = m_keys.next(position);) left += key->press;
    return left;
}

std::vector<KeyEvent> HeadlessBackend::next_keys(std::size_t most) const
{
    std::vector<KeyEvent> keys;
    for (std::size_t position = m_next_key; keys.size() < most;) {
        auto key = m_keys.next(position);
        if (!key) break;
        if (key->press) keys.push_back(key->event);
    }
    return keys;
}

// Only the start of an object: the caller adds at least one member and the closing brace.
std::string HeadlessBackend::stamp() const
{
    return "{\"t\":" + json_number(m_now) + ",";
}

void HeadlessBackend::record(double time, std::string line)
{
    // Stable in time: a line goes after those of the same time logged before it.
    auto later = std::upper_bound(m_pending_events.begin(), m_pending_events.end(), time,
                                  [](double t, const auto& pending) { return t < pending.first; });
    m_pending_events.insert(later, {time, std::move(line)});
    // A line dated now leaves at once, while a tone that starts later stays queued and lets
    // earlier lines in before it.
    settle_events(m_now);
}

// Nothing is ever logged before the clock, so the lines up to it are in their final order.
void HeadlessBackend::settle_events(double until)
{
    while (!m_pending_events.empty() && m_pending_events.front().first <= until) {
        send_event(std::move(m_pending_events.front().second));
        m_pending_events.pop_front();
    }
}

// For the end of a run: a line recorded afterwards could be earlier than one already sent.
void HeadlessBackend::end_events()
{
    settle_events(forever);
}

void HeadlessBackend::play_out_sound()
{
    m_now = std::max(m_now, m_sound_end);
    settle_events(m_now);
}

// The callback gets every line, even after the kept log is full.
void HeadlessBackend::send_event(std::string line)
{
    if (m_on_event) m_on_event(line);
    if (m_events.size() < headless_kept_records) m_events.push_back(std::move(line));
}

// Pending lines are later than those already sent, so appending them keeps the time order. They
// stay pending.
std::vector<std::string> HeadlessBackend::events() const
{
    std::vector<std::string> lines = m_events;
    for (const auto& [time, line] : m_pending_events)
        if (lines.size() < headless_kept_records) lines.push_back(line);
    return lines;
}

void HeadlessBackend::present(const Frame& frame)
{
    m_last_page = frame.page;
    m_last_palette = frame.palette;
}

// Either presses the next key of the script, if it falls due by the deadline, or lets the time
// pass and returns nullopt. The clock jumps straight to whichever comes first and never goes back.
std::optional<KeyEvent> HeadlessBackend::wait_event(double deadline, WaitKind why)
{
    bool for_input = why == WaitKind::key || why == WaitKind::line;
    std::size_t after = m_next_key;
    if (std::optional<ScriptKey> next = m_keys.next(after)) {
        // With the last key at 2 and a wait of 0.5 the key is due at 2.5. If the clock is already
        // at 3 it is pressed at 3, and the next wait counts from there.
        double due = next->wait ? m_last_key_time + *next->wait : for_input ? m_now : forever;
        // The second test matters when the deadline is itself forever: a key without a wait must
        // not be pressed outside a wait for input.
        if (due <= deadline && due != forever) {
            if (due > m_options.max_seconds) {
                m_now = std::max(m_now, m_options.max_seconds);
                throw StopRun{"stopped at the time limit"};
            }
            m_now = std::max(m_now, due);
            m_last_key_time = m_now;
            m_next_key = after;
            if (!next->press) return wait_event(deadline, why); // the script's last wait is over
            const KeyEvent& event = next->event;
            if (event.kind == KeyEvent::Kind::f1)
                record(m_now, stamp() + "\"f1\":true}");
            else
                record(m_now, stamp() + "\"key\":" + json_string(key_name(event)) + "}");
            return event;
        }
    } else if (for_input) {
        // With the script used up no key can ever come, so the run ends here even if the deadline
        // is near.
        throw StopRun{why == WaitKind::key ? "waiting for a key" : "waiting for a line"};
    }
    // Covers a deadline of forever too, which would otherwise carry the clock past any limit.
    if (deadline > m_options.max_seconds) {
        m_now = std::max(m_now, m_options.max_seconds);
        throw StopRun{"stopped at the time limit"};
    }
    m_now = std::max(m_now, deadline);
    settle_events(m_now);
    return std::nullopt;
}

// Wraps at midnight: a start at 86390 reads 10 after 20 seconds.
double HeadlessBackend::seconds_since_midnight()
{
    return std::fmod(m_options.clock + m_now, 86400.0);
}

// Tones play one after another: at clock 1 with sound queued up to 3, a tone of 0.5 starts at 3
// and ends at 3.5. on_tone hears of it at once, but its log line waits until the clock reaches 3.
void HeadlessBackend::queue_tone(const Tone& tone)
{
    double start = std::max(m_now, m_sound_end);
    const TimedTone timed{start, tone};
    if (m_tones.size() < headless_kept_records) m_tones.push_back(timed);
    if (m_on_tone) m_on_tone(timed);
    m_sound_end = start + tone.seconds;
    record(start, "{\"t\":" + json_number(start) + ",\"hz\":" + json_number(tone.hz) +
                      ",\"s\":" + json_number(tone.seconds) + ",\"kind\":\"" + kind_name(tone.kind) + "\"}");
}

double HeadlessBackend::sound_pending()
{
    return std::max(0.0, m_sound_end - m_now);
}

void HeadlessBackend::input_wait_started(WaitKind why, const WaitKeys&)
{
    record(m_now, stamp() + "\"wait\":\"" + (why == WaitKind::line ? "line" : "key") + "\"}");
    // Nothing is shown until a first frame has been presented.
    if (m_on_input_wait && m_last_page) m_on_input_wait(Frame{*m_last_page, m_last_palette});
}

void HeadlessBackend::question_graded(const QuestionResult& result)
{
    record(m_now, stamp() + "\"result\":{\"problem\":" + std::to_string(result.problem) + ",\"question\":" +
                      std::to_string(result.question) + ",\"tries\":" + std::to_string(result.tries) +
                      ",\"outcome\":\"" + (result.right ? "right" : "missed") +
                      "\",\"answer\":" + json_string(utf8_of_pc_text(result.answer)) +
                      ",\"expected\":" + json_string(utf8_of_pc_text(result.expected)) + "}}");
}

void HeadlessBackend::picture_described(std::string_view text)
{
    record(m_now, stamp() + "\"description\":" + json_string(text) + "}");
}

// The "assertive" member appears only when true, so a reader must take its absence as false.
void HeadlessBackend::announced(std::string_view text, bool assertive)
{
    record(m_now, stamp() + "\"announce\":" + json_string(text) + (assertive ? ",\"assertive\":true}" : "}"));
}

// Stamped with the clock as it stands, so the line follows the last tone only if play_out_sound()
// ran first. An empty resume is left out altogether.
void HeadlessBackend::session_ended(const SessionRecord& session)
{
    record(m_now, stamp() + "\"session\":{\"drill\":" + json_string(session.drill) + ",\"start\":\"" +
                      session.start + "\",\"end\":\"" + session.end + "\",\"ending\":\"" +
                      (session.ending == SessionEnding::own_way_out ? "own way out" : "stopped") + "\"" +
                      (session.resume.empty() ? "" : ",\"resume\":" + json_string(session.resume)) + "}}");
}

} // namespace drills
