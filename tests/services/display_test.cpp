// The services as a drill uses them, on the headless backend: text cells, the bell, line
// input, Caps Lock, F1 in waits, sound timing, pauses and the end of a scripted run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/backends/headless/headless.h"
#include "services/backends/headless/screen_text.h"
#include "services/display.h"
#include "services/screen/cp437.h"

using namespace drills;

namespace {

// Runs a Display on the headless backend, where keys come from a script and time is simulated, so
// a test of a pause or a tune needn't wait for it. A test builds a Rig with its keys, calls the
// Display as a drill would, and then looks at the shown page's pixels, the cursor, the tones or
// the backend's clock. The script's {Wait} lets time pass before the next key, so that key can
// arrive during a sound or a pause, while a key without it stays back until input is asked for.
struct Rig {
    explicit Rig(const char* keys = "")
        : backend(HeadlessOptions{43200, parse_key_script(keys), 3600}), display(backend)
    {
        display.open_screen(0, 0);
    }
    // Reads the text back from the shown page's pixels, so it sees what is visible and not what
    // was printed. Rows and columns count from 1.
    std::string text(int row, int column, int length)
    {
        return text_at(display.shown_page(), row, column, length);
    }
    int pixel(int x, int y) { return display.shown_page()[pixel_index(x, y)]; }
    int beeps()
    {
        int count = 0;
        for (auto& timed : backend.tones()) count += timed.tone.kind == SoundKind::beep;
        return count;
    }
    // Must stay ahead of display, which is constructed from it.
    HeadlessBackend backend;
    Display display;
};

} // namespace

TEST(DisplayText, EachCharacterPaintsItsWholeCell)
{
    Rig rig;
    // Fills the screen with attribute 9 first, so that a pixel the text painted can be told from
    // one it left alone.
    rig.display.draw_line(0, 0, 639, 349, 9, LineShape::filled_box);
    rig.display.move_cursor(3, 5);
    rig.display.set_colour(14);
    rig.display.print_text("AB");
    EXPECT_EQ(rig.text(3, 5, 2), "AB");
    EXPECT_EQ(rig.display.cursor_column(), 7);
    // The cell's background is attribute 0, the glyph attribute 14, outside it untouched.
    int glyph_pixels = 0;
    // A cell is 8 pixels wide and 14 high: row 3 starts at y = 2 * 14 = 28 and column 5 at x = 4 *
    // 8 = 32.
    for (int y = 28; y < 42; ++y)
        for (int x = 32; x < 40; ++x) {
            EXPECT_TRUE(rig.pixel(x, y) == 0 || rig.pixel(x, y) == 14);
            glyph_pixels += rig.pixel(x, y) == 14;
        }
    EXPECT_GT(glyph_pixels, 10);
    // "A" and "B" cover x = 32 to 47, so 31 and 48 are the nearest pixels on either side.
    EXPECT_EQ(rig.pixel(31, 28), 9);
    EXPECT_EQ(rig.pixel(48, 28), 9);
    // Blanks erase a message.
    rig.display.move_cursor(3, 5);
    rig.display.print_text("  ");
    for (int y = 28; y < 42; ++y)
        for (int x = 32; x < 48; ++x) ASSERT_EQ(rig.pixel(x, y), 0);
}

TEST(DisplayText, WrapsAtColumn80AndNeverScrolls)
{
    Rig rig;
    // Only two columns are left: "X" and "Y" take 79 and 80, "Z" goes to column 1 of the next row,
    // and the cursor ends in column 2.
    rig.display.move_cursor(4, 79);
    rig.display.print_text("XYZ");
    EXPECT_EQ(rig.text(4, 79, 2), "XY");
    EXPECT_EQ(rig.text(5, 1, 1), "Z");
    EXPECT_EQ(rig.display.cursor_row(), 5);
    EXPECT_EQ(rig.display.cursor_column(), 2);

    // On the last row a line end returns to column 1 but moves nothing up: "MORE" overwrites
    // "LAST", and row 24 stays blank.
    rig.display.move_cursor(25, 1);
    rig.display.print_text("LAST", LineEnd::line_end);
    rig.display.print_text("MORE", LineEnd::line_end);
    EXPECT_EQ(rig.display.cursor_row(), 25);
    EXPECT_EQ(rig.text(25, 1, 4), "MORE");
    EXPECT_EQ(rig.text(24, 1, 4), "    ");
}

TEST(DisplayText, BellBeepsAndShowsNothing)
{
    Rig rig;
    rig.display.move_cursor(2, 10);
    // A bell takes no cell, so "B" follows "A" directly. Printing waits until both beeps are over,
    // which is why the clock ends at 0.5.
    rig.display.print_text("A\a\aB");
    EXPECT_EQ(rig.text(2, 10, 3), "AB ");
    ASSERT_EQ(rig.backend.tones().size(), 2u);
    for (auto& timed : rig.backend.tones()) {
        EXPECT_EQ(timed.tone.hz, 800);
        EXPECT_DOUBLE_EQ(timed.tone.seconds, 0.25);
    }
    EXPECT_DOUBLE_EQ(rig.backend.tones()[1].start, 0.25); // the second waits for the first
    EXPECT_DOUBLE_EQ(rig.backend.now(), 0.5);
}

TEST(DisplayText, NumbersGetTheirBlanks)
{
    Rig rig;
    rig.display.move_cursor(1, 1);
    rig.display.print_text("R =");
    rig.display.print_number(9100000);
    rig.display.print_text("|");
    rig.display.print_number(-0.5, LineEnd::line_end);
    // A positive number has a blank in place of its sign and another after it: 3 characters of "R
    // =", 9 for the number and the bar make 13. The negative one then starts in column 14, without
    // a zero before its point.
    EXPECT_EQ(rig.text(1, 1, 13), "R = 9100000 |");
    EXPECT_EQ(rig.text(1, 14, 4), "-.5 ");
    EXPECT_EQ(rig.display.cursor_row(), 2);
}

// The text the shown page holds, as the text grid printed it: an echo and its Backspace, a
// box drawn over part of a row, text in the background colour, a cleared or copied page.
TEST(DisplayText, ShownTextIsWhatThePrintingLeftVisible)
{
    Rig rig("12{Backspace}3{Enter}");
    rig.display.move_cursor(2, 5);
    rig.display.print_text(pc_text("R = 47 Ω"));
    rig.display.move_cursor(3, 1);
    rig.display.print_text("HIDDEN BY A BOX");
    rig.display.draw_line(0, 28, 6 * 8 - 1, 41, 2, LineShape::filled_box); // columns 1-6 of row 3
    // Attribute 0 is also the background, so this row counts as empty though text was printed
    // there.
    rig.display.set_colour(0);
    rig.display.move_cursor(4, 1);
    rig.display.print_text("INVISIBLE");
    rig.display.set_colour(14);
    rig.display.move_cursor(25, 70);
    EXPECT_EQ(rig.display.read_line("?"), "13");
    std::vector<std::string> rows = rig.display.shown_text();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[1], "    R = 47 Ω");
    EXPECT_EQ(rows[2], "       BY A BOX");
    EXPECT_EQ(rows[3], "");
    EXPECT_EQ(rows[24], std::string(69, ' ') + "?13");

    // From here drawing goes to page 1 while page 0 stays on show, so the clearing can't be seen
    // until the pages are swapped.
    rig.display.set_pages(1, 0);
    rig.display.copy_page(0, 1);
    rig.display.clear_screen();
    EXPECT_EQ(rig.display.shown_text()[1], "    R = 47 Ω"); // page 1 cleared, page 0 shown
    rig.display.set_pages(0, 1);
    EXPECT_EQ(rig.display.shown_text(), std::vector<std::string>(25));
}

TEST(DisplayLine, EditingWithBackspace)
{
    // The third Backspace finds the entry empty and does nothing, not even beep. Then "34" loses
    // its 4 and gains a 5.
    Rig rig("12{Backspace}{Backspace}{Backspace}34{Backspace}5{Enter}");
    rig.display.move_cursor(11, 57);
    std::string line = rig.display.read_line(" ");
    EXPECT_EQ(line, "35");
    EXPECT_EQ(rig.text(11, 57, 4), " 35 ");
    EXPECT_EQ(rig.display.cursor_row(), 12);
    EXPECT_EQ(rig.display.cursor_column(), 1);
    EXPECT_EQ(rig.beeps(), 0);
}

TEST(DisplayLine, EntryNeverRunsPastColumn80)
{
    // Columns 78 to 80 hold three characters, so "d" and "e" are refused with a beep each.
    // Backspace then takes the "c", not a refused key, and "f" fills its place.
    Rig rig("abcde{Backspace}f{Enter}");
    rig.display.move_cursor(6, 78);
    EXPECT_EQ(rig.display.read_line(""), "abf");
    EXPECT_EQ(rig.text(6, 78, 3), "abf");
    EXPECT_EQ(rig.text(7, 1, 3), "   ");
    EXPECT_EQ(rig.beeps(), 2);
    EXPECT_EQ(rig.display.cursor_row(), 7);
}

TEST(DisplayLine, LastColumnBoundsTheEntry)
{
    // The prompt takes columns 70 and 71, which leaves four cells for the entry. Backspace removes
    // the "4", the last key that was accepted.
    Rig rig("123456{Backspace}x{Enter}");
    rig.display.move_cursor(4, 70);
    EXPECT_EQ(rig.display.read_line("> ", 75), "123x"); // columns 72-75: "5" and "6" beep
    EXPECT_EQ(rig.text(4, 70, 9), "> 123x   ");
    EXPECT_EQ(rig.beeps(), 2);
    EXPECT_EQ(rig.display.cursor_row(), 5);
}

TEST(DisplayLine, EntryKeepsItsPlaceWhenF1MovesTheCursor)
{
    // The handler moves the cursor to the top left corner; Backspace and the echo stay in the entry.
    Rig rig("ab{F1}{Backspace}{Backspace}{Backspace}{Backspace}c{F1}d{Enter}");
    rig.display.on_function_key([&] { rig.display.move_cursor(1, 1); });
    rig.display.move_cursor(9, 40);
    // The four Backspaces meet only two characters, so the extra two are ignored, and "c" starts
    // again at column 40 although the handler moved the cursor.
    EXPECT_EQ(rig.display.read_line(""), "cd");
    EXPECT_EQ(rig.text(9, 40, 3), "cd ");
    EXPECT_EQ(rig.text(1, 1, 4), "    ");
    EXPECT_EQ(rig.display.cursor_row(), 10);
    EXPECT_EQ(rig.display.cursor_column(), 1);
}

TEST(DisplayLine, CaretMarksTheNextCellAndOnlyDuringALine)
{
    // F1 samples the caret the backend was told of, at points of the entry.
    Rig rig("{F1}12{F1}{Backspace}{F1}3456{F1}{Enter}{F1}x");
    std::vector<std::optional<Caret>> seen;
    rig.display.on_function_key([&] { seen.push_back(rig.backend.caret()); });
    rig.display.move_cursor(4, 70);
    rig.display.set_colour(13);
    EXPECT_EQ(rig.backend.caret(), std::nullopt);
    EXPECT_EQ(rig.display.read_line("> ", 75), "1345"); // columns 72-75; "6" beeps
    rig.display.wait_key();
    // The entry starts at 72, after the prompt. Two digits put the caret at 74 and Backspace takes
    // it back to 73. With the entry full it stays on the last cell, 75, instead of moving past it.
    // The last F1 comes during wait_key, where there is no caret.
    std::vector<std::optional<Caret>> expected{Caret{4, 72, 13}, Caret{4, 74, 13}, Caret{4, 73, 13},
                                               Caret{4, 75, 13}, std::nullopt};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(rig.text(4, 70, 7), "> 1345 ");
}

TEST(DisplayLine, CaretStaysOnTheScreenAtColumn80)
{
    Rig rig("ab{F1}c{F1}{Enter}");
    std::vector<std::optional<Caret>> seen;
    rig.display.on_function_key([&] { seen.push_back(rig.backend.caret()); });
    rig.display.move_cursor(6, 79);
    EXPECT_EQ(rig.display.read_line(""), "ab");
    // "ab" fills columns 79 and 80, so the next cell would be off the screen and the caret stays
    // at 80. The refused "c" changes nothing.
    std::vector<std::optional<Caret>> expected{Caret{6, 80, 15}, Caret{6, 80, 15}};
    EXPECT_EQ(seen, expected);
}

TEST(DisplayKeys, CapsLockWithAndWithoutShift)
{
    struct Case {
        const char* keys;
        bool forced;
        const char* expected;
    };
    // Caps Lock swaps the case of letters, so a shifted "A" comes out small, and leaves digits
    // alone. The key toggles the state, also one that was forced on.
    const Case cases[] = {
        {"aA1", false, "aA1"},
        {"aA1", true, "Aa1"},
        {"a{CapsLock}aA", true, "AaA"},
        {"a{CapsLock}a", false, "aA"},
    };
    for (const Case& c : cases) {
        Rig rig(c.keys);
        if (c.forced) rig.display.force_caps_lock();
        std::string got;
        // Asks for as many keys as are expected, since {CapsLock} is in the script but is never
        // returned as a key.
        for (std::size_t i = 0; i < std::string(c.expected).size(); ++i) got += rig.display.wait_key();
        EXPECT_EQ(got, c.expected) << c.keys;
    }
}

TEST(DisplayKeys, F1RunsTheHandlerDuringALineAndIsNeverAKey)
{
    Rig rig("1{F1}2{Enter}x");
    int presses = 0;
    rig.display.on_function_key([&] { ++presses; });
    EXPECT_EQ(rig.display.read_line("? "), "12");
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(rig.display.wait_key(), 'x');
}

TEST(DisplaySound, F1DuringAForegroundTune)
{
    Rig rig("{Wait 0.1}{F1}");
    double handled_at = -1;
    rig.display.on_function_key([&] { handled_at = rig.backend.now(); });
    // The handler runs in the middle of the tune, and the tune still lasts its full half second.
    rig.display.play_tune("T120L4MLC"); // a quarter note at 120 a minute: half a second
    EXPECT_DOUBLE_EQ(handled_at, 0.1);
    EXPECT_DOUBLE_EQ(rig.backend.now(), 0.5);
}

TEST(DisplaySound, ForegroundWaitsBackgroundQueues)
{
    Rig rig;
    // Lengths are in ticks of 18.2 a second, so this tone lasts exactly one second, and the call
    // returns when it is over.
    rig.display.play_tone(1000, 18.2);
    EXPECT_DOUBLE_EQ(rig.backend.now(), 1.0);

    // "MB" turns on background sound: both tones are queued and the clock stays at 1.0. The second
    // begins when the first ends, and what is pending is the sum of the two, 0.08 + 0.06 ticks.
    rig.display.play_tune("MB");
    rig.display.play_tone(3000, 0.08);
    rig.display.play_tone(1000, 0.06);
    EXPECT_DOUBLE_EQ(rig.backend.now(), 1.0);
    ASSERT_EQ(rig.backend.tones().size(), 3u);
    EXPECT_DOUBLE_EQ(rig.backend.tones()[2].start, 1.0 + 0.08 / 18.2);
    EXPECT_NEAR(rig.backend.sound_pending(), 0.14 / 18.2, 1e-12);
    EXPECT_TRUE(rig.display.tune_state().background);
}

TEST(DisplayTime, PauseEndsEarlyOnAKeyThatStaysQueued)
{
    Rig rig("{Wait 0.5}q");
    // The key arrives at 0.5 and cuts the pause short, but the pause doesn't consume it, so
    // wait_key still gets it.
    rig.display.pause_seconds(2);
    EXPECT_DOUBLE_EQ(rig.backend.now(), 0.5);
    EXPECT_EQ(rig.display.wait_key(), 'q');

    Rig patient("k");
    patient.display.pause_seconds(2); // a patient key waits for a key request
    EXPECT_DOUBLE_EQ(patient.backend.now(), 2.0);
    EXPECT_EQ(patient.display.wait_key(), 'k');
}

TEST(DisplayTime, TypeAheadKeepsKeysPressedDuringAPause)
{
    Rig rig("{Wait 0.2}1{Wait 0.2}{F1}{Wait 0.2}2");
    int presses = 0;
    rig.display.on_function_key([&] { ++presses; });
    // The tone lasts a second and the script's waits add up to 0.6, so all three keys arrive while
    // it sounds. F1 is handled at once and the digits are kept in order.
    rig.display.play_tone(500, 18.2); // keys land while it sounds
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(rig.display.wait_key(), '1');
    EXPECT_EQ(rig.display.wait_key(), '2');
}

TEST(DisplayTime, ClockAndRandomAreRepeatable)
{
    Rig rig;
    EXPECT_DOUBLE_EQ(rig.display.clock_seconds(), 43200);
    rig.display.play_tone(440, 18.2);
    // The clock follows simulated time, so a tone of one second moves it by exactly one.
    EXPECT_DOUBLE_EQ(rig.display.clock_seconds(), 43201);

    Display& display = rig.display;
    display.seed_random(43201);
    double first[5];
    for (double& value : first) value = display.random_unit();
    // Seeding again with the same number must start the same sequence again, hence the exact
    // comparison.
    display.seed_random(43201);
    for (double value : first) EXPECT_EQ(display.random_unit(), value);
    for (int i = 0; i < 10000; ++i) {
        double value = display.random_unit();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(DisplayRun, ScriptUsedUpEndsTheRunAtTheNextInputWait)
{
    Rig rig("a");
    EXPECT_EQ(rig.display.wait_key(), 'a');
    try {
        // The script's only key is used up, so this wait can never be met and ends the run by
        // throwing StopRun. FAIL() catches a read_line that returns instead.
        rig.display.read_line("");
        FAIL() << "the run should have stopped";
    } catch (const StopRun& stop) {
        EXPECT_EQ(stop.why, "waiting for a line");
    }
}

// Every recorder call reaches the backend's own recorder (here the headless event log) and
// then each recorder added, in order: a checker added beside it misses nothing.
TEST(DisplayRun, RecorderCallsReachEveryRecorder)
{
    // Both spies write to one list, so it shows the order between recorders as well as what each
    // one heard.
    struct Spy final : Recorder {
        explicit Spy(std::string name, std::vector<std::string>& heard) : name(std::move(name)), heard(heard)
        {
        }
        void input_wait_started(WaitKind why, const WaitKeys&) override
        {
            heard.push_back(name + (why == WaitKind::line ? " line" : " key"));
        }
        void key_taken(char key) override { heard.push_back(name + " " + std::string(1, key)); }
        std::string name;
        std::vector<std::string>& heard;
    };
    std::vector<std::string> heard;
    Spy first("first", heard), second("second", heard);
    Rig rig("{CapsLock}a{Backspace}b{Enter}{Wait 0.1}y");
    rig.display.add_recorder(first);
    rig.display.add_recorder(second);
    // Caps Lock makes the letters capitals before they are recorded, and is itself not reported.
    // Backspace and Enter are, as "\\b" and "\\r".
    EXPECT_EQ(rig.display.read_line("?"), "B");
    // The "y" arrives 0.1 seconds into the pause, but it is reported only when wait_key takes it.
    // The pause is not an input wait either, so two waits are logged, not three.
    rig.display.pause_seconds(1);
    EXPECT_EQ(rig.display.wait_key(), 'Y');
    std::vector<std::string> expected;
    for (std::string call : {"line", "A", "\b", "B", "\r", "key", "Y"})
        for (const char* name : {"first", "second"}) expected.push_back(std::string(name) + " " + call);
    EXPECT_EQ(heard, expected);
    int logged_waits = 0;
    for (const std::string& event : rig.backend.events())
        logged_waits += event.find("\"wait\":") != std::string::npos;
    EXPECT_EQ(logged_waits, 2);
}

// The keys a wait takes reach the recorders as the drill stated them, with the services' own
// part: whether F1 has a handler and whether their Caps Lock is on.
TEST(DisplayRun, WaitKeysReachTheRecorderWithCapsLockAndF1)
{
    struct Spy final : Recorder {
        void input_wait_started(WaitKind why, const WaitKeys& keys) override
        {
            // An empty list of characters leaves two blanks in a row, as in "key  any", which the
            // expected texts below repeat.
            heard.push_back((why == WaitKind::line ? "line " : "key ") + std::string(keys.characters) +
                            (keys.any_key ? " any" : "") + (keys.function_key ? " F1" : "") +
                            (keys.caps_lock ? " caps" : ""));
        }
        std::vector<std::string> heard;
    } spy;
    Rig rig("xy1{Enter}z");
    rig.display.add_recorder(spy);
    // The four waits change one thing at a time: neither flag yet, then Caps Lock on, then an F1
    // handler as well, then a wait that states no keys but still carries both flags.
    rig.display.wait_key(any_key);
    rig.display.force_caps_lock();
    rig.display.wait_key({"YN"});
    rig.display.on_function_key([] {});
    rig.display.read_line("", text_columns, {"0123456789"});
    rig.display.wait_key();
    EXPECT_EQ(spy.heard, (std::vector<std::string>{"key  any", "key YN caps", "line 0123456789 F1 caps",
                                                   "key  F1 caps"}));
}

TEST(DisplayScreen, PagesPaletteAndColours)
{
    Rig rig;
    // The first number is the page drawn on, the second the page shown, so the line appears on
    // page 1 only, until it is copied.
    rig.display.set_pages(1, 0);
    rig.display.draw_line(10, 10, 20, 10, 4);
    EXPECT_EQ(rig.display.page(1)[pixel_index(15, 10)], 4);
    EXPECT_EQ(rig.pixel(15, 10), 0);
    rig.display.copy_page(1, 0);
    EXPECT_EQ(rig.pixel(15, 10), 4);
    // The graphics position is left at the end of the line.
    EXPECT_EQ(rig.display.graphics_x(), 20);

    // The second number sets palette entry 0, the background, and reset_palette undoes it.
    rig.display.set_colour(15, 1);
    EXPECT_EQ(rig.display.palette()[0], 1);
    rig.display.reset_palette();
    EXPECT_EQ(rig.display.palette(), default_palette);

    // The draw attribute is the last one set, by set_colour or by a draw string's C;
    // plot_point without an attribute uses set_colour's.
    rig.display.set_colour(6);
    rig.display.plot_point(5, 5);
    EXPECT_EQ(rig.display.page(1)[pixel_index(5, 5)], 6);
    // BM moves to (100,100) without drawing. Each later path goes on from where the last one
    // ended, so the pixels checked are at x = 102, 104, 106 and 108.
    rig.display.draw_path("BM100,100R2");
    EXPECT_EQ(rig.display.page(1)[pixel_index(102, 100)], 6);
    rig.display.draw_path("C3R2");
    EXPECT_EQ(rig.display.page(1)[pixel_index(104, 100)], 3);
    rig.display.set_colour(7);
    rig.display.draw_path("R2");
    EXPECT_EQ(rig.display.page(1)[pixel_index(106, 100)], 7);
    rig.display.draw_path("C9R2");
    rig.display.plot_point(5, 6);
    EXPECT_EQ(rig.display.page(1)[pixel_index(108, 100)], 9);
    EXPECT_EQ(rig.display.page(1)[pixel_index(5, 6)], 7);

    rig.display.clear_screen();
    EXPECT_EQ(rig.display.page(1)[pixel_index(15, 10)], 0);
    // Clearing also puts the graphics position back in the middle of the 640 by 350 screen.
    EXPECT_EQ(rig.display.graphics_x(), 320);
    EXPECT_EQ(rig.display.graphics_y(), 175);
}

TEST(DisplayColours, ColourNumbersToRgb)
{
    EXPECT_EQ(colour_rgb(63), 0xFFFFFFu);
    EXPECT_EQ(colour_rgb(56), 0x555555u);
    // The low three bits add 0xAA to blue, green and red, the next three add 0x55 in the same
    // order. 20 is 16 + 4: red 0xAA, green 0x55, no blue.
    EXPECT_EQ(colour_rgb(20), 0xAA5500u);
    EXPECT_EQ(colour_rgb(46), 0xFFAA55u);
    EXPECT_EQ(colour_rgb(1), 0x0000AAu);
    EXPECT_EQ(colour_rgb(0), 0x000000u);
}
