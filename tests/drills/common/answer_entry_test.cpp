// The three-try answer entry as a student meets it, in its typed form with the settings the
// circuit drills share.
#include "drills/common/answer_entry.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "tests/drills/drill_run.h"

namespace drills::testing {
namespace {

constexpr std::string_view ic_question = "WHAT IS THE VALUE OF IC IN MILLIAMPERES ? "; // 42 characters
constexpr int question_column = 18;
constexpr int entry_column = question_column + 42;

// One typed question, "13" expected, on row 12 of a cleared screen.
struct TypedRun : DrillRun {
    explicit TypedRun(std::string_view keys, double max_seconds = 3600) : DrillRun(keys, 43200, max_seconds)
    {
        run([&](Display& display) {
            display.open_screen(0, 0);
            result =
                AnswerEntry(display, typed_answer_settings()).ask_typed_answer(ic_question, "13", 12, {1, 1});
        });
    }
    std::optional<AnswerResult> result;

    // Start times of the line waits, one for each entry.
    std::vector<double> line_waits() const
    {
        std::vector<double> times;
        for (const std::string& event : events())
            if (event.find("\"wait\":\"line\"") != std::string::npos)
                times.push_back(std::stod(event.substr(5)));
        return times;
    }
    // The notes of the wrong-try tune (sounding parts, rests left out).
    std::vector<TimedTone> notes() const
    {
        std::vector<TimedTone> out;
        for (const TimedTone& tone : sounds(SoundKind::note))
            if (tone.tone.hz > 0) out.push_back(tone);
        return out;
    }
};

TEST(TypedAnswer, CentresTheQuestionAndTakesTheExactTextOnTheFirstTry)
{
    TypedRun run("13{Enter}");
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(run.result->right);
    EXPECT_EQ(run.result->try_number, 1);
    EXPECT_EQ(run.text(12, question_column, 44), std::string(ic_question) + "13");
    EXPECT_EQ(run.text(12, question_column - 1, 1), " ");
    EXPECT_EQ(run.ink_attribute(12, question_column), 8);
    EXPECT_EQ(run.ink_attribute(12, entry_column), 1);
    EXPECT_EQ(run.text(14, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(run.tones().empty());
}

TEST(TypedAnswer, CentringRoundsHalvesToEven)
{
    struct Case {
        std::size_t length;
        int column;
    };
    for (Case c : {Case{49, 14}, Case{37, 20}, Case{59, 10}, Case{22, 28}, Case{67, 6}}) {
        std::string question(c.length - 2, 'Q');
        question += "? ";
        DrillRun run("1{Enter}");
        run.run([&](Display& display) {
            display.open_screen(0, 0);
            AnswerEntry(display, typed_answer_settings()).ask_typed_answer(question, "1", 12, {1, 1});
        });
        EXPECT_EQ(run.text(12, c.column, 1), "Q") << c.length;
        EXPECT_EQ(run.text(12, c.column - 1, 1), " ") << c.length;
    }
}

TEST(TypedAnswer, TextThatIsNotExactlyTheAnswerIsAWrongTry)
{
    for (std::string_view wrong : {"13.0", "013", "13.", "", "1.3", "31"}) {
        SCOPED_TRACE(std::string(wrong));
        TypedRun run(std::string(wrong) + "{Enter}13{Enter}");
        ASSERT_TRUE(run.result);
        EXPECT_TRUE(run.result->right);
        EXPECT_EQ(run.result->try_number, 2);
        EXPECT_EQ(run.beeps(), 0);
        // The first entry is gone; the second stands alone where it began.
        EXPECT_EQ(run.text(12, entry_column, 8), "13      ");
        EXPECT_EQ(run.text(14, 1, 80), std::string(80, ' '));
    }
}

TEST(TypedAnswer, RefusedCharactersBeepAndStartTheSameTryAgain)
{
    for (std::string_view refused : {"-13", "1A", "1 3", " 13", "13,0", "+1"}) {
        SCOPED_TRACE(std::string(refused));
        TypedRun run(std::string(refused) + "{Enter}13{Enter}");
        ASSERT_TRUE(run.result);
        EXPECT_TRUE(run.result->right);
        EXPECT_EQ(run.result->try_number, 1);
        EXPECT_EQ(run.beeps(), 1);
        EXPECT_TRUE(run.notes().empty()); // no wrong-try tune, no message
        EXPECT_EQ(run.line_waits().size(), 2u);
        EXPECT_EQ(run.text(12, question_column, 52), std::string(ic_question) + "13        ");
    }
}

TEST(TypedAnswer, ThreeWrongTriesShowEachMessageForTwoSecondsThenTheAnswer)
{
    const std::string keys = "1{Enter}2{Enter}4{Enter}";
    struct During {
        double at;
        std::string_view message;
    };
    for (During during : {During{1, "TRY AGAIN"}, During{3, "LAST CHANCE"}, During{5, "INCORRECT"}}) {
        TypedRun run(keys, during.at);
        EXPECT_EQ(run.ending, "stopped at the time limit");
        EXPECT_EQ(run.text(14, 35, 11),
                  std::string(during.message) + std::string(11 - during.message.size(), ' '));
        EXPECT_EQ(run.ink_attribute(14, 35), 1);
    }

    TypedRun run(keys);
    ASSERT_TRUE(run.result);
    EXPECT_FALSE(run.result->right);
    EXPECT_EQ(run.result->try_number, 4);
    EXPECT_EQ(run.line_waits(), (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(run.text(14, 1, 80), std::string(80, ' '));
    // The answer, one column right of where the entry began, in the entry's attribute.
    EXPECT_EQ(run.text(12, entry_column, 4), " 13 ");
    EXPECT_EQ(run.ink_attribute(12, entry_column + 1), 1);
    EXPECT_EQ(run.display().cursor_row(), 13);
    EXPECT_EQ(run.display().cursor_column(), 1);

    // Each wrong try starts its tune in the background, at 65.4 Hz (C of octave 1), a dotted
    // quarter at tempo 200 sounding seven eighths of 0.45 s, then D, E flat and C.
    std::vector<TimedTone> notes = run.notes();
    ASSERT_EQ(notes.size(), 12u);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const TimedTone& first = notes[std::size_t(attempt) * 4];
        EXPECT_NEAR(first.start, 2.0 * attempt, 1e-9);
        EXPECT_NEAR(first.tone.hz, 65.41, 0.01);
        EXPECT_NEAR(first.tone.seconds, 0.45 * 7 / 8, 1e-6);
        EXPECT_NEAR(notes[std::size_t(attempt) * 4 + 1].tone.hz, 73.42, 0.01);
        EXPECT_NEAR(notes[std::size_t(attempt) * 4 + 2].tone.hz, 77.78, 0.01);
        EXPECT_NEAR(notes[std::size_t(attempt) * 4 + 3].tone.hz, 65.41, 0.01);
    }
    // The whole tune, rests included: a dotted quarter, a sixteenth rest, an eighth, two quarters.
    double first_tune = 0;
    for (const TimedTone& tone : run.sounds(SoundKind::note))
        if (tone.start < 2) first_tune += tone.tone.seconds;
    const double quarter = 240.0 / 200 / 4;
    EXPECT_NEAR(first_tune, quarter * 1.5 + quarter / 4 + quarter / 2 + 2 * quarter, 1e-9);
}

TEST(TypedAnswer, ALongEntryStopsAtColumn75AndIsBlankedWhole)
{
    // The entry starts in column 60: columns 60 to 75 take 16 characters, the other four beep.
    TypedRun run("12345678901234567890{Enter}13{Enter}");
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->try_number, 2);
    EXPECT_EQ(run.beeps(), 4);
    EXPECT_EQ(run.text(12, entry_column, 21), "13                   ");
    // A refused long entry is blanked whole too.
    TypedRun refused("123456789012345A{Enter}13{Enter}");
    EXPECT_EQ(refused.beeps(), 1);
    EXPECT_EQ(refused.text(12, entry_column, 21), "13                   ");
}

} // namespace
} // namespace drills::testing
