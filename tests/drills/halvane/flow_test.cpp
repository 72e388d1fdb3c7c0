// The voltmeter drill's road as a student walks it: instructions, the range label and prompt,
// refused readings, the face with its sound and the F1 switch, the continue prompt, the clean
// face between problems, and the 2 that ends the run.
#include <gtest/gtest.h>

#include "tests/drills/halvane/halvane_run.h"

namespace drills::testing {
namespace {

std::string padded(std::string text, int length)
{
    return text + std::string(std::size_t(length) - text.size(), ' ');
}

int sounding(const std::vector<TimedTone>& notes)
{
    int count = 0;
    for (const TimedTone& note : notes) count += note.tone.hz > 0;
    return count;
}

TEST(HalvaneStartUp, ShowsTheInstructionsUntilAKeyThenClearsThem)
{
    HalvaneRun run("");
    ASSERT_EQ(run.ending, "waiting for a key");
    EXPECT_EQ(run.text(14, 10, 19), "HOW TO USE PROGRAM:");
    EXPECT_EQ(run.text(15, 12, 63), "1) THE COMPUTER WILL RANDOMLY SELECT A SCALE RANGE AND POSITION");
    EXPECT_EQ(run.text(16, 15, 47), "THE POINTER. AT THE PROMPT, ENTER YOUR READING.");
    EXPECT_EQ(run.text(17, 12, 48), "2) TO TOGGLE SOUND OFF/ON AT ANY TIME, PRESS F1.");
    EXPECT_EQ(run.ink(14, 1, 80), std::set<int>{15});
    EXPECT_EQ(run.ink(17, 1, 80), std::set<int>{15});
    EXPECT_EQ(run.text(20, 28, 26), "TO CONTINUE, PRESS ANY KEY");
    EXPECT_EQ(run.ink(20, 1, 80), std::set<int>{10});
    EXPECT_TRUE(run.drill().sound_on);

    HalvaneRun on("x");
    ASSERT_EQ(on.ending, "waiting for a line");
    for (int row : {17, 20, 21}) EXPECT_EQ(on.text(row, 1, 80), std::string(80, ' ')) << row;
    for (int row : {14, 15}) // left of the range label's box
        EXPECT_EQ(on.text(row, 1, 28), std::string(28, ' ')) << row;
}

TEST(HalvaneProblem, LabelsEachRangeInItsWhiteBoxAndAsksForItsPlaces)
{
    struct Range {
        int range_no;
        const char* label;
        int label_x, places;
    };
    const Range ranges[] = {
        {1, " .05 VOLT RANGE", 246, 3}, {2, " 1.5 VOLT RANGE", 246, 2},  {3, " 50 VOLT RANGE", 250, 1},
        {4, " .15 VOLT RANGE", 246, 3}, {5, " 1500 VOLT RANGE", 243, 0}, {6, " 5 VOLT RANGE", 257, 1},
        {7, " 15 VOLT RANGE", 250, 1},  {8, " 500 VOLT RANGE", 247, 0},  {9, " 150 VOLT RANGE", 247, 0},
        {10, " .5 VOLT RANGE", 247, 2},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.label);
        HalvaneRun run("x", clock_for({{range.range_no}}));
        ASSERT_EQ(run.ending, "waiting for a line");
        std::string label = range.label;
        EXPECT_EQ(run.lettered(range.label_x, 187, int(label.size()), 8), label);
        EXPECT_EQ(run.pixel(range.label_x, 187), 15); // the box shows around the letters
        EXPECT_EQ(run.pixel(230, 180), 15);
        EXPECT_EQ(run.pixel(400, 200), 15);
        EXPECT_EQ(run.pixel(229, 190), 0);
        EXPECT_EQ(run.pixel(401, 190), 0);
        EXPECT_EQ(run.text(16, 8, 56), "TYPE IN YOUR READING TO " + std::to_string(range.places) +
                                           " DECIMAL PLACE(S), PRESS ENTER ");
        EXPECT_EQ(run.ink(16, 32, 1), std::set<int>{14});
        EXPECT_EQ(run.ink(16, 8, 23), std::set<int>{15});
        EXPECT_EQ(run.ink(16, 34, 29), std::set<int>{15});
    }
}

TEST(HalvaneProblem, RefusesAnyCharacterButDigitsAndPointsAndBlanksTheWholeLine)
{
    for (const char* entry : {"-1", "1 2", "2a", ",5", "12345678901234-", "1e2"}) {
        SCOPED_TRACE(entry);
        HalvaneRun run(std::string("x") + entry + "{Enter}", clock_for({{3, 300}}));
        ASSERT_EQ(run.ending, "waiting for a line");
        EXPECT_EQ(run.beeps(), 1);
        EXPECT_EQ(run.text(16, 8, 73), padded("TYPE IN YOUR READING TO 1 DECIMAL PLACE(S), PRESS ENTER", 73));
        EXPECT_EQ(run.ink(16, 63, 18), std::set<int>{});
        EXPECT_EQ(run.ink(17, 1, 80), std::set<int>{}); // no face yet, nothing below the line
    }
    // After a refusal the next reading is taken and graded.
    HalvaneRun run("x-{Enter}25{Enter}", clock_for({{3, 300}}));
    ASSERT_EQ(run.ending, "waiting for a key");
    EXPECT_TRUE(run.smiled());
    EXPECT_EQ(run.text(16, 64, 3), "25 ");
}

TEST(HalvaneProblem, KeepsTheEntryInsideTheClearedArea)
{
    // Sixteen digits: the sixteenth would pass column 78, so it beeps and is not taken.
    HalvaneRun run("x1234567890123456", clock_for({{3, 300}}));
    ASSERT_EQ(run.ending, "waiting for a line");
    EXPECT_EQ(run.text(16, 64, 17), "123456789012345  ");
    EXPECT_EQ(run.beeps(), 1);
}

TEST(HalvaneFeedback, RightSmilesWithTheTuneAndWrongFrownsWithTheWarble)
{
    double clock = clock_for({{3, 300}});
    HalvaneRun right("x25{Enter}", clock);
    EXPECT_TRUE(right.smiled());
    EXPECT_EQ(sounding(right.sounds(SoundKind::note)), 6); // A- C E- A- E- A-
    EXPECT_TRUE(right.sounds(SoundKind::tone).empty());

    HalvaneRun wrong("x24{Enter}", clock);
    EXPECT_TRUE(wrong.frowned());
    auto tones = wrong.sounds(SoundKind::tone);
    ASSERT_EQ(tones.size(), 90u);
    EXPECT_EQ(tones[0].tone.hz, 3000);
    EXPECT_EQ(tones[1].tone.hz, 1000);
    EXPECT_EQ(tones[2].tone.hz, 2000);
    EXPECT_EQ(wrong.text(19, 47, 11), " 25  VOLTS ");
    EXPECT_EQ(wrong.text(23, 20, 44), "PRESS 1 TO CONTINUE -------- PRESS 2 TO QUIT");
    EXPECT_EQ(wrong.ink(23, 1, 80), std::set<int>{10});
}

TEST(HalvaneFeedback, F1DuringTheEntryTurnsTheSoundOffAndKeepsTheTypedDigits)
{
    double clock = clock_for({{3, 300}});
    HalvaneRun off("x2{F1}5{Enter}", clock);
    ASSERT_EQ(off.ending, "waiting for a key");
    EXPECT_FALSE(off.drill().sound_on);
    EXPECT_TRUE(off.smiled());
    EXPECT_EQ(off.text(16, 64, 3), "25 ");
    EXPECT_TRUE(off.sounds(SoundKind::note).empty());

    HalvaneRun wrong_off("x{F1}2{Enter}", clock);
    EXPECT_TRUE(wrong_off.frowned());
    EXPECT_TRUE(wrong_off.sounds(SoundKind::tone).empty());

    HalvaneRun twice("x2{F1}{F1}5{Enter}", clock);
    EXPECT_TRUE(twice.drill().sound_on);
    EXPECT_EQ(sounding(twice.sounds(SoundKind::note)), 6);
    // Beeps never obey the switch.
    HalvaneRun beep("x{F1}-{Enter}", clock);
    EXPECT_EQ(beep.beeps(), 1);
}

TEST(HalvaneFeedback, F1DuringTheTuneLetsItEndAndSilencesTheNextProblem)
{
    // Half a second into the happy tune the sound goes off: the tune plays on to its end, the
    // F1 is no key for the continue prompt, and the next wrong answer frowns in silence.
    HalvaneRun run("x25{Enter}{Wait 0.5}{F1}199999{Enter}", clock_for({{3, 300}, {1}}));
    ASSERT_EQ(run.ending, "waiting for a key");
    EXPECT_FALSE(run.drill().sound_on);
    EXPECT_EQ(sounding(run.sounds(SoundKind::note)), 6);
    EXPECT_EQ(run.beeps(), 0);
    EXPECT_EQ(run.drill().range_no, 1);
    EXPECT_TRUE(run.frowned());
    EXPECT_TRUE(run.sounds(SoundKind::tone).empty());
}

TEST(HalvaneContinue, RefusesOtherKeysThenRestoresTheCleanFaceForTheNextProblem)
{
    double clock = clock_for({{3, 300}, {8}});
    HalvaneRun first("x25{Enter}", clock);
    HalvaneRun refused("x25{Enter}x03 ", clock);
    ASSERT_EQ(refused.ending, "waiting for a key");
    EXPECT_EQ(refused.beeps(), 4);

    HalvaneRun next("x25{Enter}x1", clock);
    ASSERT_EQ(next.ending, "waiting for a line");
    EXPECT_EQ(next.drill().range_no, 8);
    const int tip = 20 + next.drill().pointer_pos;
    EXPECT_EQ(next.beeps(), 1);
    // The face, the reading, the prompt and the old pointer are gone; the new pointer and
    // label stand on the face as it was before the first problem.
    EXPECT_EQ(next.pixel(320, 240), 0);
    EXPECT_EQ(next.text(19, 1, 80), std::string(80, ' '));
    EXPECT_EQ(next.text(23, 1, 80), std::string(80, ' '));
    if (tip < 317 || tip > 322) {
        EXPECT_EQ(next.pixel(319, 120), 0);
    }
    EXPECT_EQ(next.pixel(tip, 94), 10);
    EXPECT_EQ(next.lettered(247, 187, 15, 8), " 500 VOLT RANGE");
    // The clean copy on page 1 is the face of the first problem before its pointer went on.
    EXPECT_EQ(next.display().page(1), first.display().page(1));
    for (int x = 0; x < 640; ++x)
        for (int y = 170; y < 350; ++y)
            ASSERT_EQ(next.display().page(1)[pixel_index(x, y)], 0) << x << "," << y;
}

TEST(HalvaneContinue, TwoClearsTheScreenAndEnds)
{
    HalvaneRun run("x1{Enter}2");
    EXPECT_EQ(run.ending, "ended");
    for (std::uint8_t attribute : run.page()) ASSERT_EQ(attribute, 0);
}

} // namespace
} // namespace drills::testing
