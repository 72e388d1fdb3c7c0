/*
 * Plays a drill with prepared keys on the headless backend and reports the first expectation it
 * breaks. soak_run puts an Observer between the Display and the backend: as a backend it passes
 * input, time and sound through, and as a recorder it checks the shown page when a wait starts and
 * notes the keys taken. A failure is only stored at first; the next wait_event then throws StopRun
 * to end the run, and the closing checks run only when the drill returns by itself. random_keys
 * makes the key mix, while key_script_text and replay_command put a run into a form that can be
 * repeated.
 */
#include "tools/soak/soak.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "services/backends/headless/screen_text.h"
#include "services/display.h"
#include "services/screen/cp437.h"
#include "services/screen/font.h"

namespace drills::soak {

namespace {

// The text's characters in code page 437, for comparing glyph shapes; -1 for one outside it.
std::vector<int> pc_codes(const std::string& utf8)
{
    std::vector<int> codes;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes follow, and the shifted mask keeps its payload bits.
        // For é, C3 A9, extra is 1, so C3 & 1F gives 3, and 3 << 6 | 29 gives E9. Malformed input
        // is not rejected; a sequence cut off by the end of the text is decoded from the bytes
        // there are.
        std::size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t code_point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra && i + k < utf8.size(); ++k)
            code_point = code_point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        codes.push_back(cp437_from_unicode(code_point));
        i += extra + 1;
    }
    return codes;
}

// Whether the text stands at its place: each cell shows its glyph in some attribute on 0.
bool shows(const Page& page, const TextMark& mark)
{
    int column = mark.column;
    for (int code : pc_codes(mark.text)) {
        // A character outside the code page, or text running past the right edge, counts as not
        // shown rather than as an error. The test on code must come before it is used as an index
        // into the font.
        if (code < 0 || column > text_columns) return false;
        const auto& glyph = text_font[std::size_t(code)];
        int left = (column - 1) * cell_width, top = (mark.row - 1) * cell_height;
        for (int y = 0; y < cell_height; ++y) {
            const std::uint8_t* pixel = &page[pixel_index(left, top + y)];
            std::uint8_t bits = 0;
            // Packs a pixel row into bits with the leftmost pixel highest, the order the font rows
            // are compared in. Any non-zero pixel sets its bit, so the text's colour does not
            // matter, but a coloured background fills the row and prevents a match. A space in the
            // mark matches only a blank cell.
            for (int x = 0; x < cell_width; ++x) bits = std::uint8_t(bits << 1 | (pixel[x] != 0));
            if (bits != glyph[std::size_t(y)]) return false;
        }
        ++column;
    }
    return true;
}

// Rows and columns count from 1 and pixels from 0, hence the subtractions. Blank means attribute 0
// in every pixel, so a space drawn on a coloured background is not blank.
bool cell_blank(const Page& page, int row, int column)
{
    static constexpr std::array<std::uint8_t, cell_width> zeros{};
    for (int y = 0; y < cell_height; ++y)
        if (std::memcmp(&page[pixel_index((column - 1) * cell_width, (row - 1) * cell_height + y)],
                        zeros.data(), cell_width) != 0)
            return false;
    return true;
}

// The rectangle's edges are inclusive, so a single shared pixel is enough. With cells 8 pixels
// wide, column 2 covers x 8 to 15: a rectangle ending at x 8 overlaps it, one ending at x 7 does
// not.
bool cell_overlaps(int row, int column, const Rect& rect)
{
    int left = (column - 1) * cell_width, top = (row - 1) * cell_height;
    return left <= rect.x2 && left + cell_width - 1 >= rect.x1 && top <= rect.y2 &&
           top + cell_height - 1 >= rect.y1;
}

std::string describe_key(char key)
{
    switch (key) {
    case '\r': return "Enter";
    case '\b': return "Backspace";
    case 27: return "Esc";
    case '\t': return "Tab";
    default: return std::string("'") + key + "'";
    }
}

std::string where(int row, int column)
{
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// The headless backend with the soak's checks at every key or line wait and at the end. The
// Display reports to the headless backend's own recorder and then to this one (add_recorder),
// so every recorder call reaches both without being passed on here.
class Observer final : public Backend, public Recorder {
  public:
    Observer(HeadlessBackend& inner, const Profile& profile) : m_inner(inner), m_profile(profile)
    {
        // The order of these passes matters: areas mark cells as blank first, then writes,
        // pictures and fixed parts take cells out again. Marking the areas last would bring back
        // the cells the drill may write in. Parts of a span beyond the screen are ignored, which
        // keeps the index inside the array.
        for (const TextArea& area : profile.areas)
            for (int row = std::max(area.rows.first, 1); row <= std::min(area.rows.last, text_rows); ++row)
                for (int column = std::max(area.columns.first, 1);
                     column <= std::min(area.columns.last, text_columns); ++column)
                    m_must_be_blank[std::size_t((row - 1) * text_columns + column - 1)] = true;
        for (const Writes& writes : profile.writes)
            for (int column = writes.columns.first; column <= writes.columns.last; ++column)
                if (writes.row >= 1 && writes.row <= text_rows && column >= 1 && column <= text_columns)
                    m_must_be_blank[std::size_t((writes.row - 1) * text_columns + column - 1)] = false;
        // A picture or fixed part exempts the whole of any cell it touches, even by one pixel,
        // because blankness is judged by whole cells.
        for (int row = 1; row <= text_rows; ++row)
            for (int column = 1; column <= text_columns; ++column)
                for (const auto* rects : {&profile.pictures, &profile.fixed})
                    for (const Rect& rect : *rects)
                        if (cell_overlaps(row, column, rect))
                            m_must_be_blank[std::size_t((row - 1) * text_columns + column - 1)] = false;
        for (int row = 1; row <= text_rows; ++row)
            for (int column = 1; column <= text_columns; ++column) {
                if (!m_must_be_blank[std::size_t((row - 1) * text_columns + column - 1)]) continue;
                // Joins neighbouring cells so that check_areas can scan them in one sweep: blank
                // columns 3, 4, 5 and 9 of a row become the runs 3-5 and 9-9. The row test keeps a
                // run from continuing on the next row.
                if (m_blank_runs.empty() || m_blank_runs.back().row != row ||
                    m_blank_runs.back().last != column - 1)
                    m_blank_runs.push_back({row, column, column});
                else
                    m_blank_runs.back().last = column;
            }
    }

    // The Display is built on this observer, so it can only be handed over afterwards. This must
    // happen before the first wait, since the checks use the pointer without testing it.
    void watch(const Display& display) { m_display = &display; }

    // The headless backend keeps frames only for its screenshots, which the soak takes none of.
    void present(const Frame&) override {}

    std::optional<KeyEvent> wait_event(double deadline, WaitKind why) override
    {
        // The recorder calls only store a failure; the run is broken off here, at the next request
        // for input, and soak_run catches the exception.
        if (!m_failure.empty()) throw StopRun{"failed"};
        auto event = m_inner.wait_event(deadline, why);
        // Only events really delivered count; a wait that returns without one adds nothing.
        if (event) ++m_keys;
        return event;
    }
    double now() override { return m_inner.now(); }
    double seconds_since_midnight() override { return m_inner.seconds_since_midnight(); }
    void queue_tone(const Tone& tone) override { m_inner.queue_tone(tone); }
    double sound_pending() override { return m_inner.sound_pending(); }
    bool host_caps_lock() override { return m_inner.host_caps_lock(); }
    void set_caret(std::optional<Caret> caret) override { m_inner.set_caret(caret); }
    Recorder& recorder() override { return m_inner.recorder(); }

    void input_wait_started(WaitKind why, const WaitKeys&) override
    {
        ++m_waits;
        // A drill that obeys its exit key returns without waiting again, so any further wait after
        // that key is a failure.
        if (m_exit_taken) fail("the exit key " + describe_key(m_exit_key) + " did not end the drill");
        const Page& page = m_display->shown_page();
        // Taken at waits 1, 17, 33 and so on.
        if (m_waits % 16 == 1) check_attributes(page); // a scan of every pixel: now and then, and at the end
        check_fixed(page);
        check_areas(page);
        m_last_wait = why;
        m_last_wait_took_key = false;
        if (why == WaitKind::key) {
            // Forgets the prompt of the previous key wait, so that an exit key pressed at a later,
            // different prompt is not taken for an exit.
            m_exit_prompt = std::nullopt;
            // With neither prompts nor exit prompts described there is nothing to compare with, so
            // any key wait is accepted.
            bool at_prompt = m_profile.prompts.empty() && m_profile.exits.empty();
            for (const TextMark& prompt : m_profile.prompts) at_prompt = at_prompt || shows(page, prompt);
            // An exit prompt is also a valid place to wait. If several show at once, the last one
            // listed decides which key ends the drill.
            for (const ExitPrompt& exit : m_profile.exits)
                if (shows(page, exit.prompt)) {
                    at_prompt = true;
                    m_exit_prompt = exit;
                }
            if (!at_prompt) fail("a key wait at none of the drill's prompts");
        } else {
            check_entry(page);
        }
    }

    void key_taken(char key) override
    {
        // Only the first key taken after a key wait began can be the exit key; later ones may
        // belong to something else. The comparison is exact, so 'n' does not stand for 'N'.
        if (m_last_wait == WaitKind::key && !m_last_wait_took_key && m_exit_prompt &&
            m_exit_prompt->key == key) {
            m_exit_taken = true;
            m_exit_key = key;
        }
        m_last_wait_took_key = true;
    }

    // After the drill's run returned: it may end only through its exit key, on a cleared screen.
    void check_end()
    {
        const Page& page = m_display->shown_page();
        check_attributes(page);
        if (!m_profile.exits.empty() && !m_exit_taken) fail("the drill ended without its exit key");
        // Also catches a drill that returns without ever waiting, because m_last_wait starts as
        // poll.
        if (m_last_wait != WaitKind::key || !m_last_wait_took_key)
            fail("the drill ended other than at a key wait");
        for (std::uint8_t pixel : page)
            if (pixel != 0) {
                fail("the drill ended without clearing the screen");
                break;
            }
    }

    // Keeps the first failure and drops later ones, so the order of the checks decides which is
    // reported when several would fail at one wait.
    void fail(const std::string& what)
    {
        if (m_failure.empty())
            m_failure =
                "at wait " + std::to_string(m_waits) + " (" + std::to_string(m_inner.now()) + " s): " + what;
    }

    std::size_t keys() const { return m_keys; }
    const std::string& failure() const { return m_failure; }

  private:
    void check_attributes(const Page& page)
    {
        // Combining all pixels with OR gives more than 15 exactly when some pixel has a bit above
        // the lowest four: 8 and 7 give 15, while a single 16 gives at least 16.
        std::uint8_t bits = 0;
        for (std::uint8_t pixel : page) bits |= pixel;
        if (bits > 15) fail("a pixel outside the attributes 0-15");
    }

    void check_fixed(const Page& page)
    {
        // The first call only takes the reference copy, row by row for each rectangle. Without
        // fixed parts m_fixed stays empty and every call ends here.
        if (m_fixed.empty()) {
            for (const Rect& rect : m_profile.fixed) {
                std::vector<std::uint8_t> pixels;
                for (int y = rect.y1; y <= rect.y2; ++y)
                    for (int x = rect.x1; x <= rect.x2; ++x) pixels.push_back(page[pixel_index(x, y)]);
                m_fixed.push_back(std::move(pixels));
            }
            return;
        }
        for (std::size_t i = 0; i < m_profile.fixed.size(); ++i) {
            const Rect& rect = m_profile.fixed[i];
            const std::size_t width = std::size_t(rect.x2 - rect.x1 + 1);
            for (int y = rect.y1; y <= rect.y2; ++y) {
                const std::uint8_t* now = &page[pixel_index(rect.x1, y)];
                // The copy has no gaps between rows. For (10,20)-(13,21) the width is 4, so row 21
                // starts at index 4.
                const std::uint8_t* then = &m_fixed[i][std::size_t(y - rect.y1) * width];
                if (std::memcmp(now, then, width) == 0) continue;
                // Needs no bound, because memcmp has just found a difference in this row.
                int x = rect.x1;
                while (now[x - rect.x1] == then[x - rect.x1]) ++x;
                fail("the fixed part (" + std::to_string(rect.x1) + "," + std::to_string(rect.y1) + ")-(" +
                     std::to_string(rect.x2) + "," + std::to_string(rect.y2) + ") changed at (" +
                     std::to_string(x) + "," + std::to_string(y) + ")");
                return;
            }
        }
    }

    void check_areas(const Page& page)
    {
        for (const BlankRun& run : m_blank_runs) {
            // Scans the whole run first and looks at single cells only when something is set, as
            // this happens at every wait.
            std::uint8_t bits = 0;
            const std::size_t length = std::size_t(run.last - run.first + 1) * cell_width;
            for (int y = 0; y < cell_height; ++y) {
                const std::uint8_t* pixel =
                    &page[pixel_index((run.first - 1) * cell_width, (run.row - 1) * cell_height + y)];
                for (std::size_t i = 0; i < length; ++i) bits |= pixel[i];
            }
            if (bits == 0) continue;
            for (int column = run.first; column <= run.last; ++column)
                if (!cell_blank(page, run.row, column)) {
                    fail("leftover '" + text_at(page, run.row, column, 1) + "' at " + where(run.row, column) +
                         ", where the drill writes nothing");
                    return;
                }
        }
    }

    void check_entry(const Page& page)
    {
        if (m_profile.entries.empty()) return;
        int row = m_display->cursor_row(), column = m_display->cursor_column();
        for (const Entry& entry : m_profile.entries) {
            bool on_row = false;
            for (int entry_row : entry.rows) on_row = on_row || entry_row == row;
            // The first entry that holds the caret decides alone; later entries are not tried.
            if (!on_row || !entry.columns.contains(column)) continue;
            // Cells left of the caret are not looked at: with a span of 10-14 and the caret at 12,
            // only 12, 13 and 14 must be blank.
            for (int cell = column; cell <= entry.columns.last; ++cell)
                if (!cell_blank(page, row, cell)) {
                    fail("a line input at " + where(row, column) + " over leftover '" +
                         text_at(page, row, cell, 1) + "' at column " + std::to_string(cell));
                    return;
                }
            return;
        }
        fail("a line input at " + where(row, column) + ", at none of the drill's entries");
    }

    HeadlessBackend& m_inner;
    const Profile& m_profile;
    const Display* m_display = nullptr;
    struct BlankRun {
        int row, first, last; // cells first-last of the row that must be blank
    };
    // Indexed by (row - 1) * text_columns + column - 1; used only while the constructor builds the
    // runs.
    std::array<bool, text_rows * text_columns> m_must_be_blank{};
    std::vector<BlankRun> m_blank_runs;
    // One pixel copy for each rectangle of m_profile.fixed, in the same order.
    std::vector<std::vector<std::uint8_t>> m_fixed;
    std::size_t m_keys = 0;
    std::size_t m_waits = 0;
    WaitKind m_last_wait = WaitKind::poll;
    bool m_last_wait_took_key = false;
    std::optional<ExitPrompt> m_exit_prompt; // the exit prompt on show at the current key wait
    bool m_exit_taken = false;
    char m_exit_key = 0;
    std::string m_failure;
};

} // namespace

std::vector<ScriptKey> random_keys(std::mt19937_64& random, std::size_t count, const Profile& profile)
{
    using Kind = KeyEvent::Kind;
    // The fallback also keeps pick from dividing by zero on an empty string.
    const std::string answer_keys = profile.answer_keys.empty() ? "0123456789" : profile.answer_keys;
    // Leaves out the braces, which enclose named keys in the script form.
    const std::string others = " .,-+=/;'[]*()!?:\"<>\\|`~@$%^&_";
    auto pick = [&](const std::string& from) { return from[random() % from.size()]; };
    auto letter = [&]() { return char((random() % 2 ? 'A' : 'a') + random() % 26); };
    std::vector<ScriptKey> keys;
    while (keys.size() < count) {
        std::optional<double> wait;
        // About 7 in 100 rolls get a wait, from 0.050 to 4.049 seconds in whole milliseconds, so
        // the three decimals in key_script_text are enough.
        if (random() % 100 < 7) wait = 0.05 + double(random() % 4000) / 1000;
        // Each limit below is cumulative, so a kind's share is the distance from the limit before
        // it: Enter, from 650 to 800, gets 15 percent, and the bursts, from 960 up, get 4.
        unsigned roll = random() % 1000;
        KeyEvent key{Kind::character};
        if (roll < 250)
            key.character = char('0' + random() % 10);
        else if (roll < 400)
            key.character = pick(answer_keys);
        else if (roll < 480)
            key.character = random() % 2 ? 'Y' : 'N';
        else if (roll < 500)
            key.character = random() % 2 ? 'y' : 'n';
        else if (roll < 600)
            key.character = letter();
        else if (roll < 650)
            key.character = pick(others);
        else if (roll < 800)
            key.kind = Kind::enter;
        else if (roll < 860)
            key.kind = Kind::backspace;
        else if (roll < 900)
            key.kind = Kind::f1;
        else if (roll < 920)
            key.kind = Kind::caps_lock;
        else if (roll < 930)
            key.kind = random() % 2 ? Kind::escape : Kind::tab;
        else if (roll < 960)
            key.character = 'E';
        else {
            // A burst of characters with no Enter: an entry longer than any field.
            std::size_t length = 15 + random() % 80;
            // A burst has 15 to 94 characters, about two thirds of them digits. It stops at count,
            // so the result never exceeds the number asked for, and a wait rolled for it is
            // dropped.
            for (std::size_t i = 0; i < length && keys.size() < count; ++i)
                keys.push_back(
                    {{Kind::character, random() % 3 ? char('0' + random() % 10) : letter()}, std::nullopt});
            continue;
        }
        keys.push_back({key, wait});
    }
    return keys;
}

std::string key_script_text(const std::vector<ScriptKey>& keys)
{
    using Kind = KeyEvent::Kind;
    std::string text;
    for (const ScriptKey& key : keys) {
        if (key.wait) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "{Wait %.3f}", *key.wait);
            text += buffer;
        }
        switch (key.event.kind) {
        case Kind::character:
            if (key.event.character == '{' || key.event.character == '}') break; // never generated
            text += key.event.character;
            break;
        case Kind::enter: text += "{Enter}\n"; break;
        case Kind::backspace: text += "{Backspace}"; break;
        case Kind::escape: text += "{Esc}"; break;
        case Kind::tab: text += "{Tab}"; break;
        case Kind::f1: text += "{F1}"; break;
        case Kind::caps_lock: text += "{CapsLock}"; break;
        }
    }
    return text;
}

namespace {

std::string shell_word(std::string_view word)
{
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789-_./=+:,") == std::string_view::npos)
        return std::string(word);
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'. An empty word comes out as '' and so remains
    // an argument.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string replay_command(const std::string& replay_tool, std::string_view drill, double clock,
                           const std::string& key_file)
{
    char seconds[32];
    // Seventeen significant digits bring back exactly the same double, so the replay starts at the
    // same clock value.
    std::snprintf(seconds, sizeof seconds, "%.17g", clock);
    return shell_word(replay_tool) + " " + shell_word(drill) + " --clock " + seconds + " --max-seconds " +
           std::to_string(int(longest_run)) + " --keys-file " + shell_word(key_file);
}

RunReport soak_run(DrillRun drill, const Profile& profile, const std::vector<ScriptKey>& keys, double clock)
{
    HeadlessBackend headless(HeadlessOptions{clock, keys, longest_run});
    Observer observer(headless, profile);
    // The observer refers to the backend and the display to the observer, so they are built in
    // this order and destroyed in reverse.
    Display display(observer);
    display.add_recorder(observer);
    observer.watch(display);
    RunReport report;
    try {
        drill(display);
        report.ending = "ended";
        observer.check_end();
    } catch (const StopRun& stop) {
        report.ending = stop.why;
        // Other stops are only recorded as the ending. After a failed check the ending is
        // "failed", and the reason is already stored in the observer.
        if (stop.why == "stopped at the time limit") observer.fail("the drill's clock ran past a day");
    } catch (const std::exception& error) {
        report.ending = "threw";
        observer.fail(std::string("the drill threw: ") + error.what());
    }
    report.keys = observer.keys();
    report.failure = observer.failure();
    return report;
}

} // namespace drills::soak
