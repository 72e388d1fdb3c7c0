// The value entry on row 16: equivalent forms of one value, the exact 32-bit comparison,
// refused lines that cost nothing and are blanked in full, and the entry's last column.
#include <gtest/gtest.h>

#include "tests/drills/quastor/quastor_run.h"

namespace drills::testing {
namespace {

TEST(ValueEntry, EquivalentFormsAreRightAndNearMissesWrong)
{
    const std::string to_first = keys_to_problem(1); // expects 0.15
    struct Case {
        std::string_view entry;
        bool right;
    };
    const Case cases[] = {
        {".15", true},     {"0.15", true},     {"15E-2", true}, {"150E-3", true}, {"1.5E-1", true},
        {"00.1500", true}, {".150001", false}, {"-.15", false}, {"", false},      {"1-2", false},
        {"--5", false},    {"E3", false},      {".", false},    {"-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry));
        QuastorRun run(to_first + typed(c.entry) + "{Enter}");
        ASSERT_EQ(run.ending, "waiting for a key"); // at the continue prompt: the line was taken
        EXPECT_EQ(run.beeps(), 0);
        EXPECT_EQ(run.smiling(), c.right);
        EXPECT_EQ(run.frowning(), !c.right);
    }
}

TEST(ValueEntry, LargeValuesCompareExactlyAsSingles)
{
    const std::string to_third = keys_to_problem(3); // expects 2.5E7
    for (std::string_view entry : {"2.5E7", "25E6", "25000000", "25000001"}) {
        SCOPED_TRACE(std::string(entry));
        QuastorRun run(to_third + typed(entry) + "{Enter}");
        EXPECT_TRUE(run.smiling()); // 25000001 rounds to the same 32-bit value
    }
    for (std::string_view entry : {"25000002", "2.4E7", "1E99", "1E999"}) {
        SCOPED_TRACE(std::string(entry));
        QuastorRun run(to_third + typed(entry) + "{Enter}");
        EXPECT_TRUE(run.frowning());
    }
}

TEST(ValueEntry, RefusedLinesBeepBlankAndAskAgainAtNoCost)
{
    const std::string to_first = keys_to_problem(1);
    // As typed: "6E+4", a unit letter, Shift+E giving a lower-case e, a blank, a comma.
    for (std::string_view keys : {"6e+4", "60k", "15MA", "15E-2", "1 5", "0,15"}) {
        SCOPED_TRACE(std::string(keys));
        QuastorRun refused(to_first + std::string(keys) + "{Enter}");
        EXPECT_EQ(refused.ending, "waiting for a line");
        EXPECT_EQ(refused.beeps(), 1);
        EXPECT_EQ(refused.text(16, 20, 40), "TYPE IN VALUE OF I IN AMPS, PRESS ENTER ");
        EXPECT_EQ(refused.text(16, 60, 16), std::string(16, ' '));
        EXPECT_EQ(refused.problem(), 1);

        QuastorRun then_right(to_first + std::string(keys) + "{Enter}.15{Enter}");
        EXPECT_EQ(then_right.ending, "waiting for a key");
        EXPECT_TRUE(then_right.smiling());
        EXPECT_EQ(then_right.text(16, 60, 8), ".15     ");
    }
}

TEST(ValueEntry, ALongRefusedLineIsBlankedInFull)
{
    // The E prompt puts the entry at column 61; a refused line of 14 characters reaches column 74.
    const std::string to_second = keys_to_problem(2);
    QuastorRun run(to_second + "1234567890123k{Enter}");
    EXPECT_EQ(run.ending, "waiting for a line");
    EXPECT_EQ(run.text(16, 20, 41), "TYPE IN VALUE OF E IN VOLTS, PRESS ENTER ");
    EXPECT_EQ(run.text(16, 60, 16), std::string(16, ' '));
    QuastorRun again(to_second + "1234567890123k{Enter}.0007{Enter}");
    EXPECT_EQ(again.text(16, 61, 15), ".0007" + std::string(10, ' '));
    EXPECT_TRUE(again.smiling());
}

TEST(ValueEntry, TheEntryStopsInsideTheWorkArea)
{
    // Entry from column 60: fifteen characters reach column 74, so that the caret after a full
    // entry, in column 75, stays inside the frame too.
    const std::string to_first = keys_to_problem(1);
    QuastorRun run(to_first + "0.15000000000000000000");
    EXPECT_EQ(run.ending, "waiting for a line");
    EXPECT_EQ(run.text(16, 60, 16), "0.1500000000000 ");
    EXPECT_EQ(run.beeps(), 7);
    QuastorRun untouched(to_first);
    for (int y = 15 * 14; y < 16 * 14; ++y) // columns 76 to 80: the frame and the band as drawn
        for (int x = 600; x < 640; ++x) ASSERT_EQ(run.pixel(x, y), untouched.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(run.pixel(606, 215), 8);
    EXPECT_EQ(run.pixel(608, 215), 8);
    QuastorRun taken(to_first + "0.15000000000000000000{Enter}");
    EXPECT_TRUE(taken.smiling());
}

// A headless run that keeps the rightmost cell the line input's caret visited: the caret is
// drawn over the picture, never into it, so the page cannot show it.
class CaretWatch final : public Backend {
  public:
    explicit CaretWatch(std::string_view keys)
        : m_headless(HeadlessOptions{43200, parse_key_script(keys), 3600})
    {
    }

    void present(const Frame& frame) override { m_headless.present(frame); }
    std::optional<KeyEvent> wait_event(double deadline, WaitKind why) override
    {
        return m_headless.wait_event(deadline, why);
    }
    double now() override { return m_headless.now(); }
    double seconds_since_midnight() override { return m_headless.seconds_since_midnight(); }
    void queue_tone(const Tone& tone) override { m_headless.queue_tone(tone); }
    double sound_pending() override { return m_headless.sound_pending(); }
    void set_caret(std::optional<Caret> caret) override
    {
        if (caret) rightmost_column = std::max(rightmost_column, caret->column);
    }
    Recorder& recorder() override { return m_headless; }

    int rightmost_column = 0;

  private:
    HeadlessBackend m_headless;
};

TEST(ValueEntry, TheCaretOfAFullEntryStaysInsideTheWorkArea)
{
    for (int problem : {1, 2}) { // the entry from column 60, and from 61 after the E prompt
        SCOPED_TRACE(problem);
        CaretWatch watch(keys_to_problem(problem) + "12345678901234567890");
        Display display(watch);
        Quastor drill(display);
        EXPECT_THROW(drill.run(), StopRun);
        EXPECT_LE(watch.rightmost_column * cell_width - 1, 605); // the caret cell's last pixel
    }
}

} // namespace
} // namespace drills::testing
