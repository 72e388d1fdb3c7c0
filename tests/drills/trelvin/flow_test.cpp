// The series-parallel drill's road: the title screen, three tries a question with the drill's
// own sounds, refused characters, the F1 switch, the prompt for another problem and a new
// cycle after ten problems.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/drills/trelvin/trelvin_run.h"

namespace drills::testing {
namespace {

// Start times of the line waits, one for each entry.
std::vector<double> line_waits(const TrelvinRun& run)
{
    std::vector<double> times;
    for (const std::string& event : run.events())
        if (event.find("\"wait\":\"line\"") != std::string::npos) times.push_back(std::stod(event.substr(5)));
    return times;
}

// Notes of tunes that sound (rests left out), and tones, from a moment of the run on.
int sounding_notes(const TrelvinRun& run, double from = 0)
{
    int count = 0;
    for (const TimedTone& tone : run.sounds(SoundKind::note)) count += tone.tone.hz > 0 && tone.start >= from;
    return count;
}

int warble_tones(const TrelvinRun& run, double from = 0)
{
    int count = 0;
    for (const TimedTone& tone : run.sounds(SoundKind::tone)) count += tone.start >= from;
    return count;
}

// When the first question of the problem that these keys reach waits for its entry.
double question_start(const std::string& keys)
{
    return line_waits(TrelvinRun(keys)).back();
}

TEST(TrelvinTitle, ShowsTheFrameTheTitleAndWaitsForAKey)
{
    TrelvinRun run("");
    EXPECT_EQ(run.ending, "waiting for a key");
    constexpr Palette expected{63, 44, 46, 25, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    EXPECT_EQ(run.display().palette(), expected);
    EXPECT_TRUE(run.display().caps_lock());

    EXPECT_EQ(run.pixel(3, 3), 0);     // outside the frame
    EXPECT_EQ(run.pixel(4, 3), 2);     // the band, from the outer box
    EXPECT_EQ(run.pixel(320, 100), 2); // to the inner box
    EXPECT_EQ(run.pixel(10, 300), 2);
    EXPECT_EQ(run.pixel(621, 340), 2);
    EXPECT_EQ(run.pixel(20, 141), 0); // inside it, two lines in 8 around the text area
    EXPECT_EQ(run.pixel(21, 200), 8);
    EXPECT_EQ(run.pixel(22, 200), 0);
    EXPECT_EQ(run.pixel(617, 200), 8);
    EXPECT_EQ(run.pixel(300, 338), 8);

    struct Line {
        int row, column, attribute;
        std::string text;
    };
    const Line lines[] = {
        {12, 23, 1, "**** SERIES-PARALLEL CIRCUITS ****"},
        {14, 5, 8, "THIS PROGRAM RANDOMLY GENERATES VARIOUS SERIES-PARALLEL CONFIGURATIONS."},
        {15, 5, 8, "EACH CIRCUIT REQUIRES 3 ANSWERS. AFTER YOU HAVE TYPED IN YOUR ANSWER,"},
        {16, 5, 8, "PRESS ENTER."},
        {18, 18, 1, "TO TOGGLE SOUND ON/OFF AT ANY TIME, PRESS F1"},
        {23, 28, 3, "TO BEGIN, PRESS ANY KEY"},
    };
    for (const Line& line : lines) {
        EXPECT_EQ(run.text(line.row, line.column, int(line.text.size())), line.text);
        EXPECT_EQ(run.ink_attribute(line.row, line.column), line.attribute) << line.text;
    }
}

TEST(TrelvinTitle, AnyKeyClearsTheTextAreaAndTheFirstProblemStarts)
{
    TrelvinRun run("q");
    EXPECT_EQ(run.ending, "waiting for a line");
    for (int row : {15, 18, 23}) EXPECT_EQ(run.text(row, 4, 74), std::string(74, ' ')) << row;
    ProblemOrder order = run.drill().problem_order.order();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (ProblemOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(run.drill().problem_order.position(), 1);
}

// Problem 1's first question expects "10"; its entry starts at column 57 of row 12.
const std::string to_problem_1 = keys_to_problem(1);
const double problem_1_start = question_start(to_problem_1);

// The first problem of the cycle, before any other sound.
const int first_problem = first_cycle()[0];
const std::string first_right = right_entry(first_problem, 1);
const std::string wrong = "99999{Enter}";

TEST(TrelvinTries, ThreeWrongTriesShowTheirMessagesThenTheAnswer)
{
    const std::string keys = to_problem_1 + "010{Enter}10.{Enter}10.0{Enter}";
    struct Moment {
        double seconds;
        std::string message;
    };
    // The first entry is typed at once; each message stands for two seconds.
    for (const Moment& moment : {Moment{1, "TRY AGAIN"}, Moment{3, "LAST CHANCE"}, Moment{5, "INCORRECT"}}) {
        TrelvinRun run(keys, 43200, problem_1_start + moment.seconds);
        EXPECT_EQ(run.ending, "stopped at the time limit");
        EXPECT_EQ(run.text(14, 35, 12), moment.message + std::string(12 - moment.message.size(), ' '));
        EXPECT_EQ(run.ink_attribute(14, 35), 1);
    }

    TrelvinRun run(keys);
    EXPECT_EQ(run.ending, "waiting for a line");
    EXPECT_EQ(run.text(12, 57, 6), " 10   "); // shown one column right of the entry
    EXPECT_EQ(run.ink_attribute(12, 58), 1);
    EXPECT_EQ(run.drill().question_row, 14);
    // A warble for each wrong try: 30 rounds of 3000, 1000 and 2000 Hz.
    std::vector<TimedTone> tones = run.sounds(SoundKind::tone);
    ASSERT_EQ(warble_tones(run, problem_1_start), 270);
    EXPECT_EQ(tones[0].tone.hz, 3000);
    EXPECT_NEAR(tones[0].tone.seconds, 0.08 / 18.2, 1e-9);
    EXPECT_EQ(tones[1].tone.hz, 1000);
    EXPECT_NEAR(tones[1].tone.seconds, 0.06 / 18.2, 1e-9);
    EXPECT_EQ(tones[2].tone.hz, 2000);
    EXPECT_NEAR(tones[2].tone.seconds, 0.05 / 18.2, 1e-9);
    EXPECT_EQ(run.beeps(), 0);
}

TEST(TrelvinTries, TheRightTextAtOnceIsKeptWithTheJingleAndNoMessage)
{
    TrelvinRun run(to_problem_1 + "10{Enter}");
    EXPECT_EQ(run.text(12, 57, 3), "10 ");
    EXPECT_EQ(warble_tones(run), 0);
    EXPECT_EQ(run.drill().question_row, 14);

    // T255 O2 L16 CEG O3 CEG: C, E, G of octave 2, then of octave 3, each note a sixteenth at
    // 255 quarters a minute, sounding for the normal seven eighths of it.
    constexpr double jingle_hz[] = {130.81, 164.81, 196.00, 261.63, 329.63, 392.00};
    std::vector<TimedTone> notes;
    for (const TimedTone& tone : run.sounds(SoundKind::note))
        if (tone.tone.hz > 0 && tone.start >= problem_1_start) notes.push_back(tone);
    ASSERT_EQ(notes.size(), std::size(jingle_hz));
    for (std::size_t k = 0; k < notes.size(); ++k) {
        EXPECT_NEAR(notes[k].tone.hz, jingle_hz[k], 0.01) << k;
        EXPECT_NEAR(notes[k].tone.seconds, 60.0 / 255 / 4 * 7 / 8, 1e-6) << k;
        EXPECT_NEAR(notes[k].start - notes[0].start, double(k) * 60 / 255 / 4, 1e-6) << k;
    }
}

TEST(TrelvinTries, RefusedEntriesBeepCostNoTryAndAreBlankedWhole)
{
    // A minus sign, a blank, a letter, and a long entry with a letter at its end.
    TrelvinRun run(to_problem_1 + "-10{Enter}1 0{Enter}A{Enter}123456789.12A{Enter}10{Enter}");
    EXPECT_EQ(run.beeps(), 4);
    EXPECT_EQ(warble_tones(run), 0);
    EXPECT_EQ(run.text(12, 57, 14), "10" + std::string(12, ' '));
    EXPECT_EQ(run.drill().question_row, 14); // right on the first try: on to question 2
}

TEST(TrelvinTries, ALongWrongEntryIsBlankedWholeBeforeTheNextTry)
{
    TrelvinRun run(to_problem_1 + "1234567890{Enter}10{Enter}");
    EXPECT_EQ(warble_tones(run, problem_1_start), 90);
    EXPECT_EQ(run.text(12, 57, 12), "10" + std::string(10, ' '));
    EXPECT_EQ(run.drill().question_row, 14);
}

TEST(TrelvinTries, AnEntryStopsAtTheFramesLastFullColumn)
{
    // Problem 5's third question leaves its entry at column 67: nine characters fit before
    // column 76, the rest beep and are not taken.
    TrelvinRun run(keys_to_problem(5) + right_entry(5, 1) + right_entry(5, 2) + "123456789012");
    EXPECT_EQ(run.ending, "waiting for a line");
    EXPECT_EQ(run.beeps(), 3);
    EXPECT_EQ(run.text(16, 67, 11), "123456789  "); // then the frame
}

TEST(TrelvinTries, ProblemEightsTotalResistanceIsThreeAndAHalfOhms)
{
    std::string to_third = keys_to_problem(8) + right_entry(8, 1) + right_entry(8, 2);
    TrelvinRun run(to_third + "5{Enter}3.5{Enter}");
    EXPECT_EQ(warble_tones(run), 90); // "5" is one wrong try
    EXPECT_EQ(run.text(16, 67, 4), "3.5 ");
    EXPECT_EQ(run.ending, "waiting for a key"); // at the prompt for another problem
}

TEST(TrelvinSound, AfterTheFirstWarbleTheJingleNoLongerHoldsTheDrillUp)
{
    // Right at once, before any warble: the next entry waits for the jingle to end.
    TrelvinRun foreground("x" + first_right);
    std::vector<double> waits = line_waits(foreground);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_GT(waits[1] - waits[0], 0.1);

    // Wrong once, then right: the jingle plays on while question 2 is asked.
    TrelvinRun background("x" + wrong + first_right);
    waits = line_waits(background);
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_EQ(sounding_notes(background), 6);
    EXPECT_DOUBLE_EQ(waits[2], waits[1]);
}

TEST(TrelvinSound, F1SilencesTheWarbleAndTheJingleButNotTheBeeps)
{
    // F1 at the title screen; then a refused entry, a wrong try and a right one.
    TrelvinRun run("{F1}x-1{Enter}" + wrong + first_right);
    EXPECT_FALSE(run.drill().sound_on);
    EXPECT_EQ(run.beeps(), 1);
    EXPECT_EQ(warble_tones(run), 0);
    EXPECT_EQ(sounding_notes(run), 0);
    std::vector<double> waits = line_waits(run);
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_DOUBLE_EQ(waits[2] - waits[1], 2.0); // the message still stands for two seconds
    EXPECT_DOUBLE_EQ(waits[3], waits[2]);       // and a right answer goes straight on

    TrelvinRun twice("{F1}{F1}x" + wrong);
    EXPECT_TRUE(twice.drill().sound_on);
    EXPECT_EQ(warble_tones(twice), 90);
}

TEST(TrelvinSound, F1DuringAnEntryKeepsWhatIsTyped)
{
    std::string answer = right_entry(first_problem, 1);
    TrelvinRun run("x" + answer.substr(0, 1) + "{F1}" + answer.substr(1));
    EXPECT_FALSE(run.drill().sound_on);
    EXPECT_EQ(run.drill().question_row, 14); // graded right
    EXPECT_EQ(sounding_notes(run), 0);
}

TEST(TrelvinPrompt, TakesOnlyUpperCaseYAndN)
{
    ProblemOrder order = first_cycle();
    std::string to_prompt = keys_to_position(order, 2);
    to_prompt.pop_back(); // the "y" that would go on
    // Shift+Y arrives as a lower-case y while Caps Lock is on, and is refused like any key.
    TrelvinRun refused(to_prompt + "Yx1");
    EXPECT_EQ(refused.ending, "waiting for a key");
    EXPECT_EQ(refused.beeps(), 3);
    EXPECT_EQ(refused.text(22, 30, 21), "ANOTHER PROBLEM (Y/N)");
    EXPECT_EQ(refused.ink_attribute(22, 30), 3);

    TrelvinRun ended(to_prompt + "n");
    EXPECT_EQ(ended.ending, "ended");
    EXPECT_EQ(ended.display().palette(), default_palette);
    EXPECT_TRUE(std::all_of(ended.page().begin(), ended.page().end(), [](std::uint8_t p) { return p == 0; }));

    TrelvinRun next(to_prompt + "y");
    EXPECT_EQ(next.drill().problem_order.position(), 2);
    EXPECT_EQ(next.text(14, 5, 70), std::string(70, ' ')); // questions and prompt cleared
    EXPECT_EQ(next.text(22, 5, 70), std::string(70, ' '));
}

TEST(TrelvinCycle, AfterTenProblemsANewOrderComesFromANewSeed)
{
    ProblemOrder first = first_cycle();
    TrelvinRun run(keys_to_position(first, 11));
    EXPECT_EQ(run.ending, "waiting for a line");
    EXPECT_EQ(run.drill().problem_order.position(), 1);
    ProblemOrder second = run.drill().problem_order.order();
    EXPECT_NE(second, first);
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (ProblemOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // The seed is the clock when the cycle starts: the same first cycle, two seconds slower
    // for one wrong try, gives the second cycle another order.
    TrelvinRun slower("x" + wrong + keys_to_position(first, 11).substr(1));
    EXPECT_EQ(slower.drill().problem_order.position(), 1);
    EXPECT_NE(slower.drill().problem_order.order(), run.drill().problem_order.order());
}

} // namespace
} // namespace drills::testing
