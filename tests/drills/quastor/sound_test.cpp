// The face and its sounds in the drill: the smile with its tune, the frown with its warble,
// the F1 switch silencing both but not the beeps, and background playing after a warble.
#include <gtest/gtest.h>

#include "tests/drills/quastor/quastor_run.h"

namespace drills::testing {
namespace {

// The keys that answer the first problem of the 43200 run right, or wrong.
std::string first_answer(bool right)
{
    QuastorRun order("x");
    std::string keys = "x";
    keys += right ? typed(right_entries[order.drill().problem_order.order()[0] - 1]) : "0";
    keys += "{Enter}";
    return keys;
}

TEST(QuastorFace, RightSmilesWithTheTuneAndWrongFrownsWithTheWarble)
{
    QuastorRun right(first_answer(true));
    EXPECT_TRUE(right.smiling());
    EXPECT_EQ(right.pixel(305, 265), 15);
    EXPECT_EQ(right.pixel(335, 265), 15);
    EXPECT_EQ(right.pixel(330, 250), 12); // light red head with white eyes
    EXPECT_EQ(right.pixel(300, 250), 0);
    EXPECT_FALSE(right.sounds(SoundKind::note).empty());
    EXPECT_TRUE(right.sounds(SoundKind::tone).empty());
    EXPECT_EQ(right.drill().right_answer, 0); // set back by the face

    QuastorRun wrong(first_answer(false));
    EXPECT_TRUE(wrong.frowning());
    EXPECT_EQ(wrong.pixel(305, 275), 15);
    EXPECT_EQ(wrong.pixel(335, 275), 15);
    EXPECT_TRUE(wrong.sounds(SoundKind::note).empty());
    EXPECT_EQ(wrong.sounds(SoundKind::tone).size(), 90u);
}

TEST(QuastorFace, ARightTuneHoldsTheDrillUpOnlyUntilTheFirstWarble)
{
    // Before any warble the continue prompt waits for the tune's end.
    QuastorRun first(first_answer(true));
    EXPECT_GE(first.last_key_wait(), first.sound_end() - 0.001); // the log keeps a millisecond
    EXPECT_FALSE(first.display().tune_state().background);

    // After a wrong answer, the next right answer's tune is still playing at the next prompt.
    QuastorRun order("x");
    int second = order.drill().problem_order.order()[1];
    QuastorRun later("x{Enter}1" + typed(right_entries[second - 1]) + "{Enter}");
    EXPECT_TRUE(later.smiling());
    EXPECT_TRUE(later.display().tune_state().background);
    // The event log shows the continue prompt's wait over a second before the tune's end.
    EXPECT_GT(later.sound_end() - later.last_key_wait(), 1.0);
}

TEST(QuastorSoundSwitch, OffSilencesTuneAndWarbleButNotBeeps)
{
    QuastorRun order("x");
    int second = order.drill().problem_order.order()[1];
    // F1 on the instruction screen; a wrong answer, a refused continue key, a right answer,
    // a refused entry.
    QuastorRun run("{F1}x{Enter}51" + typed(right_entries[second - 1]) + "{Enter}9");
    EXPECT_FALSE(run.drill().sound_on);
    EXPECT_TRUE(run.smiling());
    EXPECT_TRUE(run.sounds(SoundKind::note).empty());
    EXPECT_TRUE(run.sounds(SoundKind::tone).empty());
    EXPECT_EQ(run.beeps(), 2);
    EXPECT_FALSE(run.display().tune_state().background);
}

TEST(QuastorSoundSwitch, F1DuringTheEntryKeepsTheTypedCharacters)
{
    QuastorRun order("x");
    std::string entry = typed(right_entries[order.drill().problem_order.order()[0] - 1]);
    QuastorRun plain("x" + entry + "{Enter}");
    // The entry with F1 presses after its first character.
    auto with_f1 = [&entry](std::string_view presses) {
        std::string keys = "x";
        keys += entry.front();
        keys += presses;
        keys.append(entry, 1);
        keys += "{Enter}";
        return keys;
    };
    QuastorRun switched(with_f1("{F1}"));
    EXPECT_TRUE(switched.smiling());
    EXPECT_TRUE(switched.page() == plain.page());
    EXPECT_TRUE(switched.tones().empty());

    QuastorRun twice(with_f1("{F1}{F1}"));
    EXPECT_TRUE(twice.drill().sound_on);
    EXPECT_TRUE(twice.page() == plain.page());
    EXPECT_EQ(twice.tones().size(), plain.tones().size());
}

TEST(QuastorSoundSwitch, F1DuringTheWarbleLetsItFinishAndSkipsTheNextTune)
{
    QuastorRun order("x");
    int second = order.drill().problem_order.order()[1];
    QuastorRun run("x{Enter}{Wait 0.1}{F1}1" + typed(right_entries[second - 1]) + "{Enter}");
    EXPECT_TRUE(run.smiling());
    EXPECT_EQ(run.sounds(SoundKind::tone).size(), 90u);
    EXPECT_TRUE(run.sounds(SoundKind::note).empty());
}

} // namespace
} // namespace drills::testing
