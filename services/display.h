// The display services every drill calls: screen pages and palette, the text grid, drawing,
// draw strings, tune strings and tones, the keyboard, the clock, random numbers and number
// text. All behaviour lives here, above the Backend, which only moves pixels, keys and
// tones. The façade keeps the pages, the palette, the keyboard (Caps Lock, F1, type-ahead)
// and the timing of waits and sound; the text grid, the line editor, drawing, draw strings
// and tune strings are modules of their own.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend.h"
#include "services/random.h"
#include "services/screen/draw_path.h"
#include "services/screen/drawing.h"
#include "services/screen/screen.h"
#include "services/sound/tune.h"
#include "services/text/number_text.h"
#include "services/text/text_grid.h"

namespace drills {

enum class LineEnd { none, line_end };
enum class Urgency { polite, assertive }; // an announcement; assertive for a wrong try

class Display {
  public:
    explicit Display(Backend& backend); // reports to the backend's recorder
    // Also report every recorder call to this one (a checker, a test's spy), after those before.
    void add_recorder(Recorder& recorder) { m_recorders.push_back(&recorder); }

    // Pages, palette, colours.
    void open_screen(int drawn_page, int shown_page); // clears both pages, resets palette, cursor, colours
    void set_pages(int drawn_page, int shown_page);
    void copy_page(int from, int to);
    void clear_screen(); // drawn page to attribute 0, cursor (1,1), graphics position to the centre
    void set_palette(int attribute, int colour_number);
    void reset_palette();
    void set_colour(int attribute); // text and draw attribute; a draw string's C sets the draw one alone
    void set_colour(int attribute, int background_colour); // also sets palette entry 0

    // Text grid.
    void move_cursor(int row, int column) { m_text.move_cursor(row, column); } // clamped into the grid
    int cursor_row() const { return m_text.row(); }
    int cursor_column() const { return m_text.column(); }
    void print_text(std::string_view text, LineEnd end = LineEnd::none); // bytes of code page 437
    void print_number(double value, LineEnd end = LineEnd::none);        // number_to_text and a blank

    // Drawing on the drawn page.
    void draw_line(int x1, int y1, int x2, int y2, int attribute, LineShape shape = LineShape::line);
    void draw_line(int x1, int y1, int x2, int y2, int attribute, LineShape shape, std::uint16_t style);
    void fill_area(int x, int y, int fill, int border);
    void plot_point(int x, int y); // in the set_colour attribute
    void plot_point(int x, int y, int attribute);
    void draw_circle(int centre_x, int centre_y, int radius, int attribute);
    void draw_circle(int centre_x, int centre_y, int radius, int attribute, double start_angle,
                     double end_angle, double aspect = default_aspect);
    Block save_block(int x1, int y1, int x2, int y2) const;
    void put_block(int x, int y, const Block& block, BlockMode mode);
    void draw_path(std::string_view commands);
    static std::uint8_t font_glyph_row(int code, int row);

    static constexpr double default_aspect = (4.0 / 3.0) * (350.0 / 640.0); // round on a 4:3 screen

    // Keyboard.
    // The keys each wait takes, as the drill states them beside its prompt, go to the recorders
    // (an on-screen keypad offers them); they change nothing of what the wait accepts.
    char wait_key(WaitKeys keys = {}); // one character, no echo
    // Echoed entry up to Enter, on the cursor's row from where the prompt ends; a character
    // past last_column beeps and is not taken.
    std::string read_line(std::string_view prompt, int last_column = text_columns, WaitKeys keys = {});
    void force_caps_lock() { m_caps_lock = true; }
    void on_function_key(std::function<void()> handler) { m_f1_handler = std::move(handler); }

    // Sound and time.
    void beep();
    void play_tone(double hz, double ticks); // ticks of 1/18.2 s
    void play_tune(std::string_view commands);
    void set_tune_state(const TuneState& tune) { m_tune = tune; } // as a resumed run goes on with
    void pause_seconds(double seconds);                           // ended early by a key, which stays queued
    double clock_seconds();                                       // seconds since local midnight
    void seed_random(double seed) { m_random.seed(seed); }
    double random_unit() { return m_random.next_unit(); }
    std::uint64_t random_state() const { return m_random.state(); }
    void set_random_state(std::uint64_t state) { m_random.set_state(state); }

    // The drill's deck as it stands (its order and the position of the problem in play), which
    // each graded question's report carries for the resume state; a ProblemDeck keeps it told.
    void set_deck_place(std::vector<int> order, int position)
    {
        m_deck_order = std::move(order);
        m_deck_position = position;
    }
    // What else of the drill's own the resume state carries (up to 16 digits), as the drill
    // needs it to show the problem in play again as it stood; empty for nothing.
    void set_own_state(std::string digits) { m_own_state = std::move(digits); }

    // Results, to every recorder: a drill reports each graded question once, when final (the
    // services add where the drill stands: its deck and random state); the runtime reports the
    // session's end.
    void report_question(const QuestionResult& result);
    void report_session_end(const SessionRecord& session);

    // Words for a screen reader, in UTF-8, to every recorder; nothing of them is drawn or heard.
    // describe_picture: what the picture shows now, from the problem's own data, each time a
    // drill draws or changes what a student must read in it (the same text again is not sent
    // again; clearing the shown page clears it). announce: something to say at once.
    // report_sound_switch: the drill's own sound switch, on or off.
    void describe_picture(std::string_view text);
    const std::string& picture_description() const { return m_description; }
    void announce(std::string_view text, Urgency urgency = Urgency::polite);
    void report_sound_switch(bool on);
    // The name a drill gives the colour of an attribute, read for its colour blocks (█) in
    // reader_text; without one the palette's colour is named. open_screen and reset_palette
    // drop them.
    void name_colour(int attribute, std::string_view name);

    // What is on show, for recorders and tests.
    const Page& shown_page() const { return m_pages[m_shown]; }
    const Page& page(int number) const { return m_pages[number & 1]; }
    const Palette& palette() const { return m_palette; }
    Frame shown_frame() const { return {m_pages[m_shown], m_palette}; }
    // The 25 rows of text the shown page holds, as printed (a screen reader's text).
    std::vector<std::string> shown_text() const
    {
        return drills::shown_text(m_pages[m_shown], m_page_text[m_shown]);
    }
    // shown_text with each run of colour blocks read as its colour's name: what the screen's
    // text says to a screen reader.
    std::vector<std::string> reader_text() const;
    bool caps_lock() const { return m_caps_lock; }
    const TuneState& tune_state() const { return m_tune; }
    int graphics_x() const { return m_path.x; }
    int graphics_y() const { return m_path.y; }

  private:
    Page& drawn() { return m_pages[m_drawn]; }
    void changed(int page_number); // marks the picture dirty when the shown page changed
    void present_if_changed();
    void take_event(const KeyEvent& event); // queue a key, toggle Caps Lock, or run F1
    char next_key(WaitKind why);
    // Tells every recorder, with the services' part of keys filled in.
    void input_wait_started(WaitKind why, WaitKeys keys);
    void queue_sound(const Tone& tone);
    void finish_foreground_sound();
    void between_steps(); // lets F1 in between drawing steps
    void report_entry(std::string_view text);

    Backend& m_backend;
    std::vector<Recorder*> m_recorders;
    std::vector<int> m_deck_order;
    int m_deck_position = 0;
    std::string m_own_state;
    bool m_sound_switch = true; // as last reported
    Page m_pages[2]{};
    PageText m_page_text[2] = {blank_page_text, blank_page_text}; // what the text grid printed on each page
    int m_drawn = 0;
    int m_shown = 0;
    Palette m_palette = default_palette;
    bool m_dirty = true;

    TextGrid m_text;
    PathState m_path;

    TuneState m_tune;

    std::deque<char> m_keys; // type-ahead
    bool m_caps_lock = false;
    std::function<void()> m_f1_handler;
    bool m_in_f1_handler = false;
    double m_last_poll = 0;

    Random m_random;

    std::string m_description;        // the picture's, as last sent
    std::string m_colour_names[16]{}; // a drill's names for its attributes' colours
};

} // namespace drills
