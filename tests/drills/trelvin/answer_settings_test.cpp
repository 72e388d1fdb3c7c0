// The series-parallel drill's answer settings on one bare typed question: the warble of a
// wrong try and the jingle of a right one, both silenced by the sound switch.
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
            result = AnswerEntry(display, trelvin_answer_settings(sound_on))
                         .ask_typed_answer("Q? ", "13", 12, {1, 1});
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
        // The right-answer jingle: six sixteenth notes at tempo 255, C E G twice an octave apart.
        std::vector<double> pitches;
        double jingle_seconds = 0;
        for (const TimedTone& tone : run.sounds(SoundKind::note)) {
            if (tone.tone.hz > 0) pitches.push_back(tone.tone.hz);
            jingle_seconds += tone.tone.seconds;
        }
        const std::vector<double> jingle = {130.813, 164.814, 195.998, 261.626, 329.628, 391.995};
        ASSERT_EQ(pitches.size(), sound_on ? jingle.size() : 0u);
        for (std::size_t k = 0; k < pitches.size(); ++k) EXPECT_NEAR(pitches[k], jingle[k], 0.01) << k;
        EXPECT_NEAR(jingle_seconds, sound_on ? 6 * 240.0 / 255 / 16 : 0, 1e-9);
        EXPECT_EQ(run.text(14, 35, 30), std::string(30, ' '));
    }
}

} // namespace
} // namespace drills::testing
