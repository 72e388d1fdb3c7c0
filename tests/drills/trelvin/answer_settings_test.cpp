// The series-parallel drill's answer settings on one bare typed question: the sound switch
// silences both the warble of a wrong try and the jingle of a right one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drills/trelvin/trelvin.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {
namespace {

TEST(TrelvinAnswerSettings, SoundSwitchSilencesBothSounds)
{
    for (bool sound_on : {true, false}) {
        SCOPED_TRACE(sound_on);
        std::optional<AnswerResult> result;
        DrillRun run("9{Enter}13{Enter}");
        run.run([&](Display& display) {
            display.open_screen(0, 0);
            result =
                AnswerEntry(display, trelvin_answer_settings(sound_on)).ask_typed_answer("Q? ", "13", 12);
        });
        ASSERT_TRUE(result);
        EXPECT_EQ(result->try_number, 2);
        // The wrong try's warble: 30 rounds of three tones, started at once.
        std::vector<TimedTone> warble = run.sounds(SoundKind::tone);
        ASSERT_EQ(warble.size(), sound_on ? 90u : 0u);
        if (sound_on) {
            EXPECT_EQ(warble[0].start, 0);
            EXPECT_EQ(warble[0].tone.hz, 3000);
        }
        // The right-answer jingle: six sixteenth notes, C E G twice an octave apart.
        std::vector<TimedTone> notes;
        for (const TimedTone& tone : run.sounds(SoundKind::note))
            if (tone.tone.hz > 0) notes.push_back(tone);
        ASSERT_EQ(notes.size(), sound_on ? 6u : 0u);
        if (sound_on) {
            EXPECT_NEAR(notes[3].tone.hz, 2 * notes[0].tone.hz, 1e-6);
        }
        EXPECT_EQ(run.text(14, 35, 30), std::string(30, ' '));
    }
}

} // namespace
} // namespace drills::testing
