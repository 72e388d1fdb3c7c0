// Square-wave synthesis: sample-exact durations, pitch, silence, streaming, and the whole track
// of timed tones as a WAV file holds it.
#include "services/sound/square_wave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/backends/headless/files.h"

namespace drills {
namespace {

// Checks that tones queued in a SquareWave come out with the right sample count, pitch and phase,
// and that a WAV file of timed tones holds the samples the stream would give. A test appends
// tones, reads the queued length from pending_frames, then renders, which empties the queue, so
// the length has to be read first. The WAV tests write a temporary file, close it and read its
// samples back. Lengths given in ticks are multiplied by this constant to get seconds.
constexpr double tick = 1 / 18.2; // seconds

// Sizes the buffer from the queue's own count, so render must fill it exactly. The wave is left
// empty, and a second call would give no samples.
std::vector<std::int16_t> render_all(SquareWave& wave)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(wave.pending_frames()));
    EXPECT_EQ(wave.render(samples.data(), samples.size()), samples.size());
    return samples;
}

// Counts each move between above zero and not above zero. Silence counts as the low side, so it
// adds no changes within itself, and a square wave gives two a cycle.
int sign_changes(const std::int16_t* samples, std::size_t count)
{
    int changes = 0;
    for (std::size_t i = 1; i < count; ++i)
        if ((samples[i] > 0) != (samples[i - 1] > 0)) ++changes;
    return changes;
}

// The samples of the WAV file that the replay tool writes for these tones.
std::vector<std::int16_t> wav_track(const std::vector<TimedTone>& tones)
{
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("wav-track-test-" + std::to_string(::getpid()) + ".wav"))
            .string();
    WavFile wav(path);
    for (const TimedTone& tone : tones) wav.add(tone);
    EXPECT_EQ(wav.close(), "");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();
    std::filesystem::remove(path);
    // Samples are two bytes each and start after 44 bytes of header. The size is unsigned, so
    // without the check a shorter file would wrap round to a huge count.
    std::vector<std::int16_t> samples(bytes.size() < 44 ? 0 : (bytes.size() - 44) / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2); // little-endian host
    return samples;
}

bool all_silent(const std::int16_t* samples, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (samples[i] != 0) return false;
    return true;
}

TEST(SquareWave, ShortTonesLastToTheSample)
{
    struct Case {
        double ticks;
        std::uint64_t frames;
    };
    // Lengths go to the nearest frame: 0.08 ticks is 0.08 / 18.2 × 44100 = 193.85 frames, so 194,
    // while 0.05 ticks is 121.15, so 121.
    const Case cases[] = {{0.05, 121}, {0.06, 145}, {0.08, 194}, {1, 2423}, {18.2, 44100}, {4.55, 11025}};
    for (const Case& c : cases) {
        SquareWave wave;
        wave.append({1000, c.ticks * tick, SoundKind::tone});
        EXPECT_EQ(wave.pending_frames(), c.frames) << c.ticks << " ticks";
    }
}

TEST(SquareWave, WarbleTotalIsRoundedOnceNotPerTone)
{
    SquareWave wave;
    double seconds = 0;
    std::uint64_t previous = 0;
    for (int round = 0; round < 30; ++round) {
        for (auto [hz, ticks] : {std::pair{3000.0, 0.08}, {1000.0, 0.06}, {2000.0, 0.05}}) {
            wave.append({hz, ticks * tick, SoundKind::tone});
            seconds += ticks * tick;
            const std::uint64_t frames = wave.pending_frames() - previous;
            // A single tone may be a frame longer or shorter than its own rounded length, because
            // its ends fall on the running total. In the second round the 1000 Hz tone runs from
            // 654.23 to 799.62, that is from 654 to 800: 146 frames, not 145.
            EXPECT_NEAR(static_cast<double>(frames), ticks * tick * sample_rate, 1.0);
            previous = wave.pending_frames();
        }
    }
    // Rounding each tone alone would give 30 × (194 + 145 + 121) = 13800.
    EXPECT_EQ(wave.pending_frames(), static_cast<std::uint64_t>(std::llround(seconds * sample_rate)));
    // The exact sum is 30 × 0.19 ticks, or 13811.54 frames.
    EXPECT_EQ(wave.pending_frames(), 13812u);
    const auto samples = render_all(wave);
    EXPECT_EQ(wave.pending_frames(), 0u);
    EXPECT_EQ(wave.rendered_frames(), 13812u);
    // A zero here would mean a silent gap between tones that should touch.
    for (std::int16_t sample : samples)
        ASSERT_TRUE(sample == square_amplitude || sample == -square_amplitude);
}

TEST(SquareWave, FrequencyByZeroCrossings)
{
    for (double hz : {261.63, 440.0, 800.0, 1000.0, 2000.0, 3000.0, 51.9}) {
        SquareWave wave;
        // One second of sound makes the count read as twice the pitch, 880 changes for 440 Hz. The
        // tolerance allows for a cycle cut off at the end.
        wave.append({hz, 1.0, SoundKind::tone});
        const auto samples = render_all(wave);
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(sample_rate));
        EXPECT_NEAR(sign_changes(samples.data(), samples.size()), 2 * hz, 1.5) << hz << " Hz";
    }
}

TEST(SquareWave, HalfCyclesAreEvenAtAnExactDivisor)
{
    SquareWave wave;
    wave.append({441, 0.1, SoundKind::tone}); // 100 samples a cycle
    const auto samples = render_all(wave);
    ASSERT_EQ(samples.size(), 4410u);
    // Each cycle starts with its high half: samples 0 to 49 are high, 50 to 99 low. The 4410
    // samples end 10 into a cycle.
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], i % 100 < 50 ? square_amplitude : -square_amplitude) << i;
}

TEST(SquareWave, RestsAndTheEndOfTheQueueAreSilent)
{
    SquareWave wave;
    wave.append({1000, 0.01, SoundKind::note});
    wave.append({0, 0.02, SoundKind::note});
    wave.append({1000, 0.01, SoundKind::note});
    ASSERT_EQ(wave.pending_frames(), 1764u);
    // The buffer starts out full of a nonzero value, so the silence checked below must have been
    // written by render and not merely left there.
    std::vector<std::int16_t> samples(3000, 123);
    EXPECT_EQ(wave.render(samples.data(), samples.size()), 1764u);
    EXPECT_FALSE(all_silent(samples.data(), 441));
    EXPECT_TRUE(all_silent(samples.data() + 441, 882));
    EXPECT_FALSE(all_silent(samples.data() + 1323, 441));
    EXPECT_TRUE(all_silent(samples.data() + 1764, samples.size() - 1764));
    // The return value counts only frames taken from the queue (441 + 882 + 441 = 1764), but
    // rendered_frames also counts the silence that filled the rest of the buffer.
    EXPECT_EQ(wave.rendered_frames(), 3000u);
}

TEST(SquareWave, ToneAfterToneKeepsThePhase)
{
    // Split one 441 Hz tone at a point inside a cycle: the samples do not change.
    SquareWave whole;
    whole.append({441, 0.01, SoundKind::tone});
    SquareWave split;
    // The split falls at frame 163, which is 63 samples into a 100-sample cycle and so in its low
    // half. A tone that restarted its phase would jump to high there.
    split.append({441, 0.0037, SoundKind::tone});
    split.append({441, 0.0063, SoundKind::tone});
    EXPECT_EQ(render_all(split), render_all(whole));
}

TEST(SquareWave, SmallCallbackBuffersGiveTheSameSamples)
{
    const Tone tones[] = {{3000, 0.08 * tick, SoundKind::tone},
                          {0, 0.003, SoundKind::note},
                          {1000, 0.06 * tick, SoundKind::tone},
                          {2000, 0.05 * tick, SoundKind::tone}};
    SquareWave at_once;
    SquareWave streamed;
    for (const Tone& tone : tones) {
        at_once.append(tone);
        streamed.append(tone);
    }
    const auto expected = render_all(at_once);
    std::vector<std::int16_t> samples;
    std::int16_t buffer[37];
    while (streamed.pending_frames() > 0) {
        const std::size_t taken = streamed.render(buffer, 37);
        // Only the frames taken are kept. The tones make 593 frames, which is 16 full buffers and
        // one frame, so the last buffer is nearly all padding.
        samples.insert(samples.end(), buffer, buffer + taken);
    }
    EXPECT_EQ(samples, expected);
}

TEST(SquareWave, AfterRunningDryTheNextToneStartsAtOnce)
{
    SquareWave wave;
    wave.append({1000, 0.01, SoundKind::tone});
    std::vector<std::int16_t> samples(1000);
    wave.render(samples.data(), samples.size()); // 441 from the queue, then silence
    wave.append({1000, 0.01, SoundKind::tone});
    // The 559 frames of silence already played are not taken off the new tone, which keeps its
    // full length.
    EXPECT_EQ(wave.pending_frames(), 441u);
    EXPECT_EQ(wave.render(samples.data(), samples.size()), 441u);
    EXPECT_EQ(samples[0], square_amplitude);
    EXPECT_TRUE(all_silent(samples.data() + 441, samples.size() - 441));
}

TEST(SquareWave, LongQueuesAreCompactedWithoutLosingSamples)
{
    SquareWave wave;
    std::int16_t buffer[200];
    std::uint64_t taken = 0;
    // Each turn queues 44.1 frames on average and takes 20, so the queue keeps growing while
    // finished tones gather at its front. After 5000 turns 100000 frames are taken and 120500
    // still wait.
    for (int i = 0; i < 5000; ++i) {
        wave.append({i % 2 ? 1000.0 : 0.0, 0.001, SoundKind::tone});
        taken += wave.render(buffer, 20);
    }
    EXPECT_EQ(taken + wave.pending_frames(), static_cast<std::uint64_t>(std::llround(5.0 * sample_rate)));
}

TEST(SquareWave, UnusableDurationsQueueNothing)
{
    SquareWave wave;
    wave.append({1000, -1, SoundKind::tone});
    wave.append({1000, std::nan(""), SoundKind::tone});
    wave.append({1000, 0, SoundKind::tone});
    wave.append({std::nan(""), 0.01, SoundKind::tone}); // a pitch that is no number is a rest
    // Only the last tone counts: an unusable length drops the tone, whereas an unusable pitch
    // keeps the length and silences it.
    ASSERT_EQ(wave.pending_frames(), 441u);
    EXPECT_TRUE(all_silent(render_all(wave).data(), 441));
}

TEST(WavTrack, TonesStandAtTheirStartTimes)
{
    const std::vector<TimedTone> tones = {
        {0.5, {1000, 0.25, SoundKind::beep}},
        {1.0, {440, 0.1, SoundKind::note}},
        {1.1, {0, 0.1, SoundKind::note}},
        {1.2, {880, 0.1, SoundKind::note}},
    };
    const auto track = wav_track(tones);
    // The track ends with the last tone, at 1.2 + 0.1 seconds.
    ASSERT_EQ(track.size(), frames_at(1.3));
    EXPECT_TRUE(all_silent(track.data(), frames_at(0.5)));
    EXPECT_EQ(track[frames_at(0.5)], square_amplitude);
    EXPECT_NEAR(sign_changes(track.data() + frames_at(0.5), frames_at(0.25)), 500, 1.5);
    // The length is a difference of two positions, so that it ends on the same rounded frame where
    // the next tone starts.
    EXPECT_TRUE(all_silent(track.data() + frames_at(0.75), frames_at(1.0) - frames_at(0.75)));
    EXPECT_NEAR(sign_changes(track.data() + frames_at(1.0), frames_at(0.1)), 88, 1.5);
    EXPECT_TRUE(all_silent(track.data() + frames_at(1.1), frames_at(1.2) - frames_at(1.1)));
    EXPECT_EQ(track[frames_at(1.2)], square_amplitude);
    EXPECT_NEAR(sign_changes(track.data() + frames_at(1.2), frames_at(0.1)), 176, 1.5);
}

TEST(WavTrack, MatchesTheStreamForBackToBackTones)
{
    std::vector<TimedTone> timed;
    SquareWave wave;
    // The stream knows no start times, so a rest of the same length stands for the gap before the
    // first timed tone.
    wave.append({0, 0.37, SoundKind::tone});
    double start = 0.37;
    for (int round = 0; round < 30; ++round) {
        for (auto [hz, ticks] : {std::pair{3000.0, 0.08}, {1000.0, 0.06}, {2000.0, 0.05}}) {
            const Tone tone{hz, ticks * tick, SoundKind::tone};
            timed.push_back({start, tone});
            wave.append(tone);
            start += tone.seconds;
        }
    }
    EXPECT_EQ(wav_track(timed), render_all(wave));
}

TEST(WavTrack, AnEarlyStartFollowsTheToneBefore)
{
    // The second tone is due at 0.005 s, while the first still sounds until 0.01 s. It is neither
    // mixed in nor cut short but waits its turn, giving 441 + 441 frames.
    const auto track = wav_track({{0, {441, 0.01, SoundKind::tone}}, {0.005, {441, 0.01, SoundKind::tone}}});
    EXPECT_EQ(track.size(), 882u);
    EXPECT_TRUE(wav_track({}).empty());
}

} // namespace
} // namespace drills
