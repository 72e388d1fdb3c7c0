// What a recorder of a whole session takes from the headless backend as the run goes: the
// event log in time order and the sound written to a WAV file piece by piece.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "services/backends/headless/files.h"
#include "services/backends/headless/headless.h"

namespace drills {
namespace {

std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

TEST(WavFile, HoldsTheTrackOfItsTonesWithTheSizesInItsHeader)
{
    const std::vector<TimedTone> tones = {
        {0.1, {1000, 0.25, SoundKind::beep}}, // after silence, longer than a piece written at once
        {0.35, {440, 0.1, SoundKind::note}},  // right after: the phase carries on
        {0.45, {0, 0.05, SoundKind::note}},   // a rest
        {0.5, {880, 0.1, SoundKind::note}},
        {0.55, {660, 0.1, SoundKind::note}}, // starts early: follows the one before
    };
    const std::string path =
        (std::filesystem::temp_directory_path() / ("recording-test-" + std::to_string(::getpid()) + ".wav"))
            .string();
    WavFile wav(path);
    for (const TimedTone& tone : tones) wav.add(tone);
    ASSERT_EQ(wav.close(), "");

    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();
    std::filesystem::remove(path);

    SquareWave at_once; // the track rendered in one go
    for (const TimedTone& tone : tones) at_once.append_at(tone.start, tone.tone);
    std::vector<std::int16_t> track(static_cast<std::size_t>(at_once.pending_frames()));
    at_once.render(track.data(), track.size());
    ASSERT_EQ(bytes.size(), 44 + track.size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(le32(bytes, 40), track.size() * 2);
    std::vector<std::int16_t> samples(track.size());
    std::memcpy(samples.data(), bytes.data() + 44, track.size() * 2); // little-endian host
    EXPECT_EQ(samples, track);
}

TEST(EventLog, GoesOutInTimeOrderThoughSoundIsLoggedAhead)
{
    HeadlessBackend backend(HeadlessOptions{43200, parse_key_script("{Wait 0.7}a"), 3600});
    std::vector<std::string> sent;
    backend.on_event([&](const std::string& line) { sent.push_back(line); });
    for (int i = 0; i < 3; ++i) backend.queue_tone({440, 0.5, SoundKind::note});
    ASSERT_TRUE(backend.wait_event(forever, WaitKind::key));

    const std::string tone = R"(,"hz":440,"s":0.5,"kind":"note"})";
    EXPECT_EQ(sent,
              (std::vector<std::string>{R"({"t":0)" + tone, R"({"t":0.5)" + tone, R"({"t":0.7,"key":"a"})"}));
    backend.end_events(); // the tone still ahead of the clock
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3], R"({"t":1)" + tone);
    EXPECT_EQ(sent, backend.events());
}

} // namespace
} // namespace drills
