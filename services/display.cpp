/*
 * Turns a drill's calls into work on two page buffers and hands frames, waits for events and tones
 * to the Backend. Drawing goes to the drawn page and marks the picture dirty only when that page
 * is also the shown one; the blocking waits present a dirty picture before they sleep. Events from
 * these waits and from the polls between drawing steps go through take_event, which queues a key
 * for next_key, toggles Caps Lock or runs the F1 handler. That handler can therefore run inside a
 * drawing call or a wait and change pages, colours or sound, so state it may touch is read after
 * the poll or wait. Recorders are told in the order they were added.
 */
#include "services/display.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "services/results/results.h"
#include "services/screen/colour_name.h"
#include "services/screen/cp437.h"
#include "services/screen/font.h"
#include "services/text/line_editor.h"

namespace drills {

namespace {
// Divides play_tone's length into seconds: 9.1 ticks last 0.5 s.
constexpr double ticks_per_second = 18.2;
constexpr std::size_t type_ahead_limit = 64;
constexpr double poll_interval = 0.02; // how often drawing steps look for F1
} // namespace

// The backend is kept by reference and its recorder by pointer, so both must outlive the Display.
// That recorder stands first in the list, before those from add_recorder.
Display::Display(Backend& backend)
    : m_backend(backend), m_recorders{&backend.recorder()}, m_caps_lock(backend.host_caps_lock())
{
}

// ---- Pages, palette, colours ----

void Display::open_screen(int drawn_page, int shown_page)
{
    m_pages[0].fill(0);
    m_pages[1].fill(0);
    m_page_text[0] = m_page_text[1] = blank_page_text;
    // Page numbers keep their lowest bit alone, so 2 means page 0 and 3 means page 1, and no
    // number can index past the two pages.
    m_drawn = drawn_page & 1;
    m_shown = shown_page & 1;
    m_palette = default_palette;
    m_text.reset();
    m_path = PathState{};
    m_dirty = true;
    for (std::string& name : m_colour_names) name.clear();
    describe_picture("");
}

void Display::set_pages(int drawn_page, int shown_page)
{
    m_drawn = drawn_page & 1;
    // Compared before m_shown is overwritten; in the other order a switch would never be noticed
    // and the old page would stay on show.
    if (m_shown != (shown_page & 1)) m_dirty = true;
    m_shown = shown_page & 1;
}

void Display::copy_page(int from, int to)
{
    m_pages[to & 1] = m_pages[from & 1];
    // The printed text goes with the pixels, or reader_text would read out what the page held
    // before the copy.
    m_page_text[to & 1] = m_page_text[from & 1];
    changed(to & 1);
}

void Display::clear_screen()
{
    drawn().fill(0);
    m_page_text[m_drawn] = blank_page_text;
    m_text.home();
    m_path.x = screen_width / 2;
    m_path.y = screen_height / 2;
    changed(m_drawn);
    // The description belongs to the shown page, so clearing a hidden page while preparing it
    // leaves the description standing.
    if (m_drawn == m_shown) describe_picture("");
}

void Display::set_palette(int attribute, int colour_number)
{
    // The attribute wraps at 16 and the colour at 64. No pixel changes, but a frame carries the
    // palette, so the picture must go out again. A name from name_colour stays with the attribute
    // even though its colour is now another.
    m_palette[attribute & 15] = std::uint8_t(colour_number & 63);
    m_dirty = true;
}

void Display::reset_palette()
{
    m_palette = default_palette;
    m_dirty = true;
    for (std::string& name : m_colour_names) name.clear();
}

void Display::set_colour(int attribute)
{
    m_text.set_attribute(attribute);
    m_path.attribute = m_text.attribute(); // the draw attribute is the last one set, here or by a C
}

void Display::set_colour(int attribute, int background_colour)
{
    set_colour(attribute);
    // Entry 0 recolours what is already drawn in attribute 0, on both pages.
    set_palette(0, background_colour);
}

void Display::changed(int page_number)
{
    if (page_number == m_shown) m_dirty = true;
}

// ---- Text grid ----

void Display::print_text(std::string_view text, LineEnd end)
{
    for (char byte : text) {
        // Byte 7 prints nothing; the rest of the text waits until the beep has sounded. The F1
        // handler may run in that wait, so the drawn page is looked up afresh for each character.
        if (byte == 7)
            beep();
        else {
            m_text.put_character(drawn(), m_page_text[m_drawn], static_cast<std::uint8_t>(byte));
            changed(m_drawn);
        }
    }
    if (end == LineEnd::line_end) m_text.new_line();
}

void Display::print_number(double value, LineEnd end)
{
    print_text(number_to_text(value) + " ", end);
}

// ---- Drawing ----

void Display::draw_line(int x1, int y1, int x2, int y2, int attribute, LineShape shape)
{
    // The poll comes before drawn() is evaluated, because an F1 handler run by it may switch the
    // drawn page.
    between_steps();
    drills::draw_line(drawn(), x1, y1, x2, y2, attribute & 15, shape);
    // The end of the line becomes the graphics position, which draw strings share through m_path.
    m_path.x = x2;
    m_path.y = y2;
    changed(m_drawn);
}

void Display::draw_line(int x1, int y1, int x2, int y2, int attribute, LineShape shape, std::uint16_t style)
{
    between_steps();
    drills::draw_line(drawn(), x1, y1, x2, y2, attribute & 15, shape, style);
    m_path.x = x2;
    m_path.y = y2;
    changed(m_drawn);
}

void Display::fill_area(int x, int y, int fill, int border)
{
    between_steps();
    drills::fill_area(drawn(), x, y, fill & 15, border & 15);
    changed(m_drawn);
}

void Display::plot_point(int x, int y)
{
    // Uses the text grid's attribute, so a C in a draw string, which sets m_path.attribute alone,
    // has no effect here.
    plot_point(x, y, m_text.attribute());
}

void Display::plot_point(int x, int y, int attribute)
{
    between_steps();
    set_pixel(drawn(), x, y, attribute & 15);
    m_path.x = x;
    m_path.y = y;
    changed(m_drawn);
}

void Display::draw_circle(int centre_x, int centre_y, int radius, int attribute)
{
    draw_circle(centre_x, centre_y, radius, attribute, 0, 2 * std::numbers::pi, default_aspect);
}

void Display::draw_circle(int centre_x, int centre_y, int radius, int attribute, double start_angle,
                          double end_angle, double aspect)
{
    between_steps();
    drills::draw_circle(drawn(), centre_x, centre_y, radius, attribute & 15, start_angle, end_angle, aspect);
    // The position moves to the centre, even for an arc, and not to the last point drawn.
    m_path.x = centre_x;
    m_path.y = centre_y;
    changed(m_drawn);
}

Block Display::save_block(int x1, int y1, int x2, int y2) const
{
    // Reads the drawn page without polling, so F1 cannot get in between the call and the copy.
    return drills::save_block(m_pages[m_drawn], x1, y1, x2, y2);
}

void Display::put_block(int x, int y, const Block& block, BlockMode mode)
{
    between_steps();
    drills::put_block(drawn(), x, y, block, mode);
    changed(m_drawn);
}

void Display::draw_path(std::string_view commands)
{
    between_steps();
    drills::draw_path(drawn(), m_path, commands);
    changed(m_drawn);
}

std::uint8_t Display::font_glyph_row(int code, int row)
{
    return drills::font_glyph_row(code, row);
}

// ---- Keyboard ----

void Display::present_if_changed()
{
    if (!m_dirty) return;
    // Cleared before the call, so a change made during it would mark the picture dirty again.
    m_dirty = false;
    m_backend.present(shown_frame());
}

void Display::take_event(const KeyEvent& event)
{
    using Kind = KeyEvent::Kind;
    char key = 0;
    switch (event.kind) {
    case Kind::f1:
        // F1 pressed while the handler runs is dropped: the handler may itself wait for keys and
        // would otherwise start again inside itself.
        if (m_f1_handler && !m_in_f1_handler) {
            // The assignment yields the flag itself, so one expression sets it and gives the guard
            // its reference; the destructor clears it even when the handler throws.
            struct Guard {
                bool& flag;
                ~Guard() { flag = false; }
            } guard{m_in_f1_handler = true};
            m_f1_handler();
        }
        return;
    case Kind::caps_lock: m_caps_lock = !m_caps_lock; return;
    case Kind::enter: key = '\r'; break;
    case Kind::backspace: key = '\b'; break;
    case Kind::escape: key = 27; break;
    case Kind::tab: key = '\t'; break;
    case Kind::character:
        key = event.character;
        // Caps Lock swaps the case: with it on, 'a' becomes 'A', a shifted 'A' becomes 'a', and
        // '1' stays. It is applied as the key arrives, so a later toggle does not alter keys
        // already queued.
        if (m_caps_lock && std::isalpha(static_cast<unsigned char>(key)))
            key = std::islower(static_cast<unsigned char>(key)) ? char(std::toupper(key))
                                                                : char(std::tolower(key));
        break;
    }
    // With 64 keys waiting, a further one is dropped without a beep.
    if (m_keys.size() < type_ahead_limit) m_keys.push_back(key);
}

char Display::next_key(WaitKind why)
{
    for (;;) {
        // Presented on each round, since an F1 handler run by take_event may have drawn something;
        // an event that queues no key just leads to another wait.
        present_if_changed();
        if (!m_keys.empty()) break;
        if (auto event = m_backend.wait_event(forever, why)) take_event(*event);
    }
    char key = m_keys.front();
    m_keys.pop_front();
    // Recorders hear of a key when the drill takes it, not when it was pressed.
    for (Recorder* recorder : m_recorders) recorder->key_taken(key);
    return key;
}

void Display::input_wait_started(WaitKind why, WaitKeys keys)
{
    keys.function_key = bool(m_f1_handler);
    keys.caps_lock = m_caps_lock;
    for (Recorder* recorder : m_recorders) recorder->input_wait_started(why, keys);
}

char Display::wait_key(WaitKeys keys)
{
    present_if_changed();
    input_wait_started(WaitKind::key, keys);
    return next_key(WaitKind::key);
}

std::string Display::read_line(std::string_view prompt, int last_column, WaitKeys keys)
{
    print_text(prompt);
    // Built after the prompt is printed, so the entry starts where the prompt left the cursor.
    LineEditor entry(m_text, last_column);
    present_if_changed();
    input_wait_started(WaitKind::line, keys);
    report_entry("");
    struct CaretGuard {
        Backend& backend;
        // Takes the caret away on every way out, an exception included.
        ~CaretGuard() { backend.set_caret(std::nullopt); }
    } caret_guard{m_backend};
    for (;;) {
        m_backend.set_caret(Caret{entry.row(), entry.caret_column(), m_text.attribute()});
        char key = next_key(WaitKind::line); // first: an F1 handler in the wait may switch pages
        switch (entry.take(key, drawn(), m_page_text[m_drawn])) {
        case LineEditor::Result::ended: return entry.text();
        case LineEditor::Result::echoed:
            changed(m_drawn);
            report_entry(entry.text());
            break;
        case LineEditor::Result::refused: beep(); break;
        case LineEditor::Result::ignored: break;
        }
    }
}

void Display::between_steps()
{
    double now = m_backend.now();
    // Polls at most once in 0.02 s: after a poll at 1.00, a call at 1.01 returns at once and one
    // at 1.03 looks. The time is stored before the events are taken, so drawing done by the F1
    // handler does not poll again straight away.
    if (now - m_last_poll < poll_interval) return;
    m_last_poll = now;
    while (auto event = m_backend.wait_event(now, WaitKind::poll)) take_event(*event);
}

// ---- Sound and time ----

void Display::queue_sound(const Tone& tone)
{
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(tone.seconds > 0) || !std::isfinite(tone.seconds)) return;
    Tone clean = tone;
    // A pitch that cannot sound becomes a rest of the same length, which keeps the timing of the
    // tones after it.
    if (!(clean.hz > 0) || !std::isfinite(clean.hz)) clean.hz = 0;
    m_backend.queue_tone(clean);
}

void Display::finish_foreground_sound()
{
    for (;;) {
        present_if_changed();
        // Asked anew on each round, because an event ends the wait early and an F1 handler may
        // queue more sound. Keys are queued meanwhile and do not cut the sound short.
        double pending = m_backend.sound_pending();
        if (pending <= 0) return;
        if (auto event = m_backend.wait_event(m_backend.now() + pending, WaitKind::sound)) take_event(*event);
    }
}

void Display::beep()
{
    queue_sound({800, 0.25, SoundKind::beep});
    // Waits even when tunes play in the background, unlike play_tone and play_tune.
    finish_foreground_sound();
}

void Display::play_tone(double hz, double ticks)
{
    queue_sound({hz, ticks / ticks_per_second, SoundKind::tone});
    if (!m_tune.background) finish_foreground_sound();
}

void Display::play_tune(std::string_view commands)
{
    for (const Tone& tone : parse_tune(commands, m_tune)) queue_sound(tone);
    // Read after the string is parsed, so a switch to or from background that the parse makes in
    // m_tune counts for this tune too.
    if (!m_tune.background) finish_foreground_sound();
}

void Display::pause_seconds(double seconds)
{
    if (!(seconds > 0)) return;
    // Fixed once, so time spent in an F1 handler counts towards the pause.
    double deadline = m_backend.now() + seconds;
    for (;;) {
        present_if_changed();
        if (m_backend.now() >= deadline) return;
        auto event = m_backend.wait_event(deadline, WaitKind::pause);
        if (!event) continue;
        take_event(*event);
        // F1 and Caps Lock let the pause go on. Only a key that arrives during the pause ends it;
        // one already in m_keys does not.
        bool typed = event->kind != KeyEvent::Kind::f1 && event->kind != KeyEvent::Kind::caps_lock;
        if (typed) return;
    }
}

double Display::clock_seconds()
{
    return m_backend.seconds_since_midnight();
}

// ---- Words for a screen reader ----

void Display::describe_picture(std::string_view text)
{
    if (text == m_description) return;
    m_description = text;
    for (Recorder* recorder : m_recorders) recorder->picture_described(m_description);
}

void Display::announce(std::string_view text, Urgency urgency)
{
    for (Recorder* recorder : m_recorders) recorder->announced(text, urgency == Urgency::assertive);
}

void Display::report_sound_switch(bool on)
{
    m_sound_switch = on;
    for (Recorder* recorder : m_recorders) recorder->sound_switch_changed(on);
}

void Display::report_entry(std::string_view text)
{
    std::string utf8;
    // The cast keeps bytes from 128 up from becoming negative indexes where char is signed; byte
    // 0x82, for one, is é in code page 437 and two bytes in UTF-8.
    for (char byte : text) utf8 += utf8_of(cp437_unicode[static_cast<std::uint8_t>(byte)]);
    for (Recorder* recorder : m_recorders) recorder->entry_changed(utf8);
}

void Display::name_colour(int attribute, std::string_view name)
{
    m_colour_names[attribute & 15] = name;
}

std::vector<std::string> Display::reader_text() const
{
    return drills::shown_text(m_pages[m_shown], m_page_text[m_shown], [this](int attribute) {
        const std::string& name = m_colour_names[attribute & 15];
        // An empty name means none was given, so naming a colour "" brings back the palette's
        // name.
        return name.empty() ? colour_name(m_palette[attribute & 15]) : name;
    });
}

void Display::report_question(const QuestionResult& result)
{
    QuestionResult placed = result;
    // Taken as things stand at the call, so the deck place and own state must be set before the
    // question is reported.
    placed.place = {m_deck_order, m_deck_position, m_random.state(), m_tune, m_sound_switch, m_own_state};
    for (Recorder* recorder : m_recorders) recorder->question_graded(placed);
}

void Display::report_session_end(const SessionRecord& session)
{
    for (Recorder* recorder : m_recorders) recorder->session_ended(session);
}

} // namespace drills
