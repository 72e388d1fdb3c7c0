// The series-circuit drill's answer settings on one bare equation step: the prompt, the echo,
// the stand-in of equations 1 and 4, refused keys, and the messages in the entry row.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "drills/vodrick/vodrick.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {
namespace {

// One equation step of the series drill: step 2, on row 15.
struct KeyRun : DrillRun {
    // The drill runs inside the constructor body, once `result` exists for the lambda to assign,
    // so a test can inspect the finished run straight after construction.
    KeyRun(std::string_view keys, int required, double max_seconds = 3600)
        : DrillRun(keys, 43200, max_seconds)
    {
        run([&](Display& display) {
            display.open_screen(0, 0);
            result = AnswerEntry(display, vodrick_answer_settings()).ask_equation_number(2, required, 15, 1);
        });
    }
    // Stays empty when the run stops before the question returns, so tests assert it before
    // reading through it.
    std::optional<AnswerResult> result;
};

TEST(EquationKey, PromptsAndTakesTheRightKeyOrItsStandIn)
{
    struct Case {
        int required;
        std::string_view key;
    };
    // Equations 1 and 4 are accepted for each other, in both directions.
    for (Case c : {Case{7, "7"}, Case{1, "4"}, Case{4, "1"}, Case{4, "4"}, Case{9, "9"}}) {
        SCOPED_TRACE(c.required);
        KeyRun run(c.key, c.required);
        ASSERT_TRUE(run.result);
        EXPECT_TRUE(run.result->right);
        EXPECT_EQ(run.result->try_number, 1);
        // The prompt and its two blanks fill columns 2 to 31, the key lands in 32, and four blanks
        // take the cursor to 37.
        EXPECT_EQ(run.text(15, 2, 35), "ENTER NUMBER OF 2nd EQUATION  " + std::string(c.key) + "    ");
        EXPECT_EQ(run.ink_attribute(15, 2), 4);
        EXPECT_EQ(run.ink_attribute(15, 32), 2);
        EXPECT_EQ(run.display().cursor_row(), 15);
        EXPECT_EQ(run.display().cursor_column(), 37);
        EXPECT_TRUE(run.tones().empty());
    }
}

TEST(EquationKey, ZeroOrANonDigitBeepsAndCostsNoTry)
{
    // The first four keys are each refused with a beep, and 5 still counts as the first try.
    KeyRun run("0A.-5", 5);
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(run.result->right);
    EXPECT_EQ(run.result->try_number, 1);
    EXPECT_EQ(run.beeps(), 4);
    EXPECT_EQ(run.text(15, 31, 6), " 5    ");

    KeyRun waiting("A", 5);
    EXPECT_EQ(waiting.ending, "waiting for a key");
    EXPECT_EQ(waiting.text(15, 31, 6), "      "); // the echoed 0 is gone
}

TEST(EquationKey, ThreeWrongKeysShowTheMessagesInTheEntryRowThenTheNumber)
{
    struct During {
        double at;
        std::string_view message;
    };
    // The time limit stops each run while one message is showing.
    for (During during : {During{1, "TRY AGAIN"}, During{3, "LAST CHANCE"}, During{5, "INCORRECT"}}) {
        KeyRun run("238", 6, during.at);
        // Padding to 11 columns, the length of "LAST CHANCE", proves that the shorter "INCORRECT"
        // leaves none of it behind.
        EXPECT_EQ(run.text(15, 36, 11),
                  std::string(during.message) + std::string(11 - during.message.size(), ' '));
        EXPECT_EQ(run.ink_attribute(15, 36), 2);
    }
    KeyRun run("238", 6);
    ASSERT_TRUE(run.result);
    EXPECT_FALSE(run.result->right);
    // Three wrong keys leave the count one past the last try.
    EXPECT_EQ(run.result->try_number, 4);
    EXPECT_EQ(run.text(15, 31, 25), " 6" + std::string(23, ' '));
    EXPECT_EQ(run.display().cursor_column(), 37);
    EXPECT_EQ(run.sounds(SoundKind::note).empty(), false);
}

} // namespace
} // namespace drills::testing
