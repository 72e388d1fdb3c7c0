// Both drill modes of the colour-code drill: the problem on screen, right and wrong answers,
// refused entries, the happy tune and its octave drift.
#include <gtest/gtest.h>
#include <set>

#include "services/sound/tune.h"
#include "tests/drills/pellatch/pellatch_run.h"

namespace drills::testing {
namespace {

// Every resistance the drill can set: an E24 value of 10-91 times 10^0 … 10^5.
bool standard_resistance(long resistance)
{
    // These are the 24 two-digit steps of the E24 series, the values allowed for the first two
    // bands together.
    static const std::set<long> e24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                    33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
    // The divisibility test matters because integer division truncates: 4750 / 100 gives 47, yet
    // 4750 is no E24 value. 4700 fails at scales 1 and 10, then passes at 100 as 47. Zero fails at
    // each scale, since 0 is not in the set.
    for (long scale = 1; scale <= 100000; scale *= 10)
        if (resistance % scale == 0 && e24.count(resistance / scale)) return true;
    return false;
}

std::vector<double> note_pitches(const std::vector<TimedTone>& notes)
{
    std::vector<double> pitches;
    // Entries without a positive frequency are rests. Dropping them leaves six pitches for each
    // play of the tune, and the tests index by that.
    for (const TimedTone& note : notes)
        if (note.tone.hz > 0) pitches.push_back(note.tone.hz);
    return pitches;
}

// The six sounding notes of one play of the happy tune starting in octave `octave` - 3.
std::vector<double> happy_pitches(int low_octave)
{
    // The numbers are semitones above C. The tune starts on the A flat below a C, so its first
    // note belongs to the low octave and the other five to the octave above.
    constexpr int a_flat = 8, c = 0, e_flat = 3;
    int high = low_octave + 1;
    return {note_frequency(low_octave, a_flat), note_frequency(high, c),      note_frequency(high, e_flat),
            note_frequency(high, a_flat),       note_frequency(high, e_flat), note_frequency(high, a_flat)};
}

TEST(PellatchModeOne, ShowsThePromptAndTheResistorToRead)
{
    // The constructor already runs the drill. The script picks mode 1 and then ends, so the run
    // stops where the drill wants the answer.
    PellatchRun run("1");
    EXPECT_EQ(run.ending, "waiting for a line");
    EXPECT_EQ(run.text(11, 11, 46), "TYPE IN RESISTANCE VALUE IN OHMS, PRESS ENTER ");
    EXPECT_EQ(run.pixel(230, 185), 11); // body
    EXPECT_EQ(run.pixel(405, 200), 11);
    EXPECT_EQ(run.pixel(185, 190), 15); // leads
    EXPECT_EQ(run.pixel(445, 190), 15);
    // The bands are read back from pixels, where an attribute is the digit plus 1. For 4700 they
    // are 5, 8 and 3, which give digits 4 and 7 and multiplier 2: 47 * 100.
    EXPECT_EQ(run.mode_1_resistance(), run.drill().R);
    EXPECT_TRUE(standard_resistance(run.mode_1_resistance()));
    EXPECT_EQ(run.text(13, 20, 9), std::string(9, ' ')); // the menu is gone
    EXPECT_EQ(run.text(15, 20, 9), std::string(9, ' '));
}

TEST(PellatchModeOne, RightAnswerPlaysTheHappyTune)
{
    // This run serves only to learn the resistance. The runs below use the same default clock and
    // rely on being set the same problem.
    PellatchRun problem("1");
    std::string answer = std::to_string(problem.mode_1_resistance());
    // Leading zeros must not matter: the entry is graded by its value, not by its text.
    for (std::string typed : {answer, "00" + answer}) {
        PellatchRun run("1" + typed + "{Enter}");
        SCOPED_TRACE(typed);
        EXPECT_EQ(run.ending, "waiting for a key");
        EXPECT_EQ(run.text(11, 58, int(typed.size())), typed);
        EXPECT_EQ(run.beeps(), 0);
        // A wrong answer prints the 13 characters "INCORRECT R =" here, so blanks show that no
        // such message came with the tune.
        EXPECT_EQ(run.text(16, 30, 13), std::string(13, ' '));
        EXPECT_EQ(run.text(18, 20, 40), "PRESS 1 TO CONTINUE ---- PRESS 2 TO QUIT");
        auto pitches = note_pitches(run.sounds(SoundKind::note));
        ASSERT_EQ(pitches.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(pitches[i], happy_pitches(1)[i], 0.01) << i;
    }
}

TEST(PellatchModeOne, WrongAnswerBeepsAndShowsTheResistance)
{
    PellatchRun problem("1");
    long resistance = problem.mode_1_resistance();
    // Ten times the resistance has the right digits but the wrong size. "1" is below 10, the
    // smallest value the drill sets, so it can't be right by chance. An empty line is accepted as
    // an entry and graded wrong, not refused.
    for (std::string typed : {std::to_string(resistance * 10), std::string("1"), std::string()}) {
        PellatchRun run("1" + typed + "{Enter}");
        SCOPED_TRACE(typed);
        EXPECT_EQ(run.beeps(), 1);
        EXPECT_TRUE(run.sounds(SoundKind::note).empty());
        std::string expected = "INCORRECT R = " + std::to_string(resistance) + " Ω";
        // The length is 14 cells for "INCORRECT R = ", the digits, and 2 for the space and the ohm
        // sign: 20 for a four-digit value. The sign takes one cell on screen though it is more
        // than one byte in the string.
        EXPECT_EQ(run.text(16, 30, 14 + int(std::to_string(resistance).size()) + 2), expected);
        EXPECT_GE(run.cell_attribute(16, 29), 0);
        EXPECT_EQ(run.text(18, 20, 40), "PRESS 1 TO CONTINUE ---- PRESS 2 TO QUIT");
    }
}

TEST(PellatchModeOne, RefusesAnEntryWithANonDigitAndAsksAgain)
{
    // The page as it stands before anything is typed, for comparison after each refusal.
    PellatchRun asking("1");
    for (const char* typed : {"47 00", "4,700", "-4700", "4700.", "1e3", "x"}) {
        PellatchRun run(std::string("1") + typed + "{Enter}");
        SCOPED_TRACE(typed);
        EXPECT_EQ(run.ending, "waiting for a line");
        EXPECT_EQ(run.beeps(), 1);
        // Comparing the whole page shows that the refused text is gone and that the problem and
        // the prompt have not changed.
        EXPECT_TRUE(run.page() == asking.page());
    }
    // Asked again, the entry is graded as usual.
    std::string answer = std::to_string(asking.mode_1_resistance());
    PellatchRun run("1" + std::string("4 7{Enter}") + answer + "{Enter}");
    // The one beep belongs to the refused "4 7". The right answer after it adds the tune but no
    // beep.
    EXPECT_EQ(run.beeps(), 1);
    EXPECT_EQ(note_pitches(run.sounds(SoundKind::note)).size(), 6u);
}

TEST(PellatchModeOne, LongEntryStaysInItsFieldAndIsGoneByTheNextProblem)
{
    std::string digits(30, '9');
    PellatchRun run("1" + digits + "{Enter}");
    // The field runs from column 58 to column 80, which is 23 cells. Of the 30 digits typed, the
    // last 7 find no room and must not wrap onto row 12.
    EXPECT_EQ(run.text(11, 58, 23), std::string(23, '9'));
    EXPECT_EQ(run.text(12, 1, 80), std::string(80, ' '));
    EXPECT_EQ(run.beeps(), 7 + 1); // seven keys past the last column, then the wrong answer
    // The final "1" answers the continue prompt and brings up the next problem.
    PellatchRun next("1" + digits + "{Enter}1");
    EXPECT_EQ(next.ending, "waiting for a line");
    EXPECT_EQ(next.text(11, 57, 24), std::string(24, ' '));
    // A refused entry is blanked over its whole field.
    PellatchRun refused("1" + std::string(20, '9') + "x{Enter}");
    // These 21 characters fit in the 23 cells, so the single beep comes from the refusal and not
    // from a full field.
    EXPECT_EQ(refused.beeps(), 1);
    EXPECT_EQ(refused.text(11, 57, 24), std::string(24, ' '));
}

TEST(PellatchModeTwo, ShowsTheResistanceAndAsksForItsColourCode)
{
    PellatchRun run("2");
    EXPECT_EQ(run.ending, "waiting for a key");
    // The number is parsed from the screen text after "R =". Parsing stops at the first character
    // that is not a digit, so the ohm sign and the prompt behind it do no harm.
    long resistance = run.mode_2_resistance();
    EXPECT_EQ(resistance, run.drill().R);
    EXPECT_TRUE(standard_resistance(resistance));
    std::string number = std::to_string(resistance);
    EXPECT_EQ(run.text(11, 5, 4 + int(number.size()) + 2 + 47),
              "R = " + number + " Ω ------- ENTER 3 COLOR CODE NUMBERS FROM ABOVE ");
    EXPECT_EQ(run.pixel(240, 215), 0); // no resistor before the answer
}

TEST(PellatchModeTwo, RightKeysShowColourBlocksAndCorrect)
{
    PellatchRun problem("2");
    long resistance = problem.mode_2_resistance();
    // The keys are the first two digits and the count of zeros after them: 4700 gives "472".
    std::string keys = colour_keys(resistance);
    // There is no {Enter} in the script: the answer is complete with its third key.
    PellatchRun run("2" + keys);
    EXPECT_EQ(run.ending, "waiting for a key");
    // Each block is two cells wide with two blank cells after it, so the blocks start at columns
    // 31, 35 and 39 and the verdict follows at column 43. Key '4' gives attribute 5.
    for (int i = 0; i < 3; ++i) {
        int attribute = keys[i] - '0' + 1;
        EXPECT_EQ(run.cell_attribute(13, 31 + 4 * i), attribute) << i;
        EXPECT_EQ(run.cell_attribute(13, 32 + 4 * i), attribute) << i;
        EXPECT_EQ(run.cell_attribute(13, 33 + 4 * i), 0) << i;
        EXPECT_EQ(run.cell_attribute(13, 34 + 4 * i), 0) << i;
    }
    EXPECT_EQ(run.text(13, 43, 8), "CORRECT ");
    EXPECT_EQ(run.beeps(), 0);
    auto pitches = note_pitches(run.sounds(SoundKind::note));
    ASSERT_EQ(pitches.size(), 6u);
    EXPECT_NEAR(pitches[0], happy_pitches(1)[0], 0.01);
    EXPECT_EQ(run.mode_2_resistor_value(), resistance);
    EXPECT_EQ(run.pixel(230, 205), 11);
    EXPECT_EQ(run.text(18, 20, 40), "PRESS 1 TO CONTINUE ---- PRESS 2 TO QUIT");
}

TEST(PellatchModeTwo, WrongKeysRingTwiceAndShowIncorrectWithTheTrueBands)
{
    PellatchRun problem("2");
    long resistance = problem.mode_2_resistance();
    std::string keys = colour_keys(resistance);
    // Only the multiplier is made wrong, so "472" becomes "473". The wrap from 9 to 0 keeps the
    // key a single digit.
    keys[2] = keys[2] == '9' ? '0' : char(keys[2] + 1);
    // The second entry keeps the altered last key and also replaces the first one with a letter,
    // which is taken as a key instead of being refused.
    for (std::string typed : {keys, std::string("a") + keys.substr(1)}) {
        PellatchRun run("2" + typed);
        SCOPED_TRACE(typed);
        EXPECT_EQ(run.beeps(), 2);
        EXPECT_TRUE(run.sounds(SoundKind::note).empty());
        EXPECT_EQ(run.text(13, 43, 10), "INCORRECT ");
        int first = typed[0] == 'a' ? 1 : typed[0] - '0' + 1; // a letter counts as 0
        EXPECT_EQ(run.cell_attribute(13, 31), first);
        // The resistor under the answer must carry the bands of the problem, not those of the keys
        // typed.
        EXPECT_EQ(run.mode_2_resistor_value(), resistance);
    }
}

TEST(PellatchHappyTune, SoundsAnOctaveLowerFromItsSecondPlay)
{
    // Each answer depends on a problem that appears only after the previous one is solved. The
    // script therefore grows by one answer at a time, and each run replays it from the start to
    // read the next resistance.
    PellatchRun first_problem("2");
    std::string script = "2" + colour_keys(first_problem.mode_2_resistance()) + "1";
    PellatchRun second_problem(script);
    script += colour_keys(second_problem.mode_2_resistance());
    PellatchRun run(script + "1");
    script += "1" + colour_keys(run.mode_2_resistance());
    PellatchRun three_plays(script);

    auto pitches = note_pitches(three_plays.sounds(SoundKind::note));
    ASSERT_EQ(pitches.size(), 18u);
    // The 18 pitches are three plays of six notes. Only the first play is in the higher octave;
    // the second and third are equal.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(pitches[i], happy_pitches(1)[i], 0.01) << i;
        EXPECT_NEAR(pitches[6 + i], happy_pitches(0)[i], 0.01) << i;
        EXPECT_NEAR(pitches[12 + i], happy_pitches(0)[i], 0.01) << i; // no octave below 0
    }
}

TEST(PellatchHappyTune, PlaysInTheForegroundAtTempo255)
{
    PellatchRun problem("2");
    PellatchRun run("2" + colour_keys(problem.mode_2_resistance()));
    auto notes = run.sounds(SoundKind::note);
    ASSERT_FALSE(notes.empty());
    double start = notes.front().start, end = start;
    // The end is taken over all tones from the first note on, not only the sounding ones, so that
    // the closing rest counts. The expected length is about 1.94 seconds.
    for (const TimedTone& tone : run.tones())
        if (tone.start >= start) end = std::max(end, tone.start + tone.tone.seconds);
    // Four eighths, a quarter, a sixteenth rest, a whole note and a quarter rest: 8.25 quarters.
    EXPECT_NEAR(end - start, 8.25 * 60 / 255, 0.01);
    // The continue prompt waits for its key only once the tune is over.
    std::string last = run.events().back();
    ASSERT_NE(last.find("\"wait\":\"key\""), std::string::npos) << last;
    // The time of the event is read from its sixth character on, and the small allowance absorbs
    // rounding in the printed number.
    EXPECT_GE(std::stod(last.substr(5)), end - 1e-6) << last;
}

TEST(PellatchProblems, EveryProblemIsAStandardValueShownTheSameInBandsAndText)
{
    // Problems from many start clocks: the bands, the text after a wrong answer and the
    // colour keys all describe the same standard resistance.
    std::set<long> seen;
    // The step is 1440 seconds, which gives 60 start times spread over one day.
    for (double clock = 0; clock < 86400; clock += 86400 / 60.0) {
        // The empty entry is graded wrong, which makes the drill print the resistance. It starts
        // at column 44, after the 14 characters of "INCORRECT R = " from column 30.
        PellatchRun run("1{Enter}", clock);
        long resistance = run.mode_1_resistance();
        ASSERT_TRUE(standard_resistance(resistance)) << resistance << " at clock " << clock;
        EXPECT_EQ(run.text(16, 44, int(std::to_string(resistance).size())), std::to_string(resistance));
        EXPECT_EQ(run.drill().R, resistance);
        seen.insert(resistance);
    }
    // The set drops repeats, so this fails if the start clock hardly changes the problem.
    EXPECT_GT(seen.size(), 30u);
}

} // namespace
} // namespace drills::testing
