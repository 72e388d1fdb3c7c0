// The feedback face: head, eyes and mouth pixels, and the tune and warble with the sound
// switch on and off, in the foreground and, after the first warble, in the background; the
// happy tune's notes from play to play.
#include "drills/common/face.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "services/backends/headless/headless.h"
#include "services/display.h"
#include "services/sound/tune.h"

namespace drills {
namespace {

class FaceTest : public ::testing::Test {
  protected:
    FaceTest() { display.open_screen(0, 0); }

    int pixel(int x, int y) const { return display.page(0)[pixel_index(x, y)]; }
    std::vector<TimedTone> tones_of(SoundKind kind) const
    {
        std::vector<TimedTone> out;
        for (const TimedTone& tone : backend.tones())
            if (tone.tone.kind == kind) out.push_back(tone);
        return out;
    }
    double sound_end() const
    {
        const auto& tones = backend.tones();
        return tones.empty() ? 0 : tones.back().start + tones.back().tone.seconds;
    }

    HeadlessBackend backend{HeadlessOptions{}};
    Display display{backend};
    bool sound_on = true;
};

using Points = std::vector<std::pair<int, int>>;
const Points smile_points{{305, 265}, {320, 277}, {335, 265}};
const Points frown_points{{335, 275}, {320, 263}, {305, 275}};

TEST_F(FaceTest, HeadIsLightRedInsideAWhiteOutlineWithWhiteEyes)
{
    show_face(display, true, sound_on);
    EXPECT_EQ(pixel(280, 260), 15); // left and right of the outline, 40 pixels out
    EXPECT_EQ(pixel(360, 260), 15);
    EXPECT_EQ(pixel(279, 260), 0);
    EXPECT_EQ(pixel(361, 260), 0);
    EXPECT_EQ(pixel(320, 240), 12);
    EXPECT_EQ(pixel(300, 275), 12);
    EXPECT_EQ(pixel(320, 289), 15); // the head is round on a 4:3 screen: 29 pixels high each way
    EXPECT_EQ(pixel(320, 291), 0);
    for (int eye_x : {300, 340}) {
        EXPECT_EQ(pixel(eye_x, 250), 0) << eye_x; // the eye's inside keeps the background
        EXPECT_EQ(pixel(eye_x - 5, 250), 15) << eye_x;
        EXPECT_EQ(pixel(eye_x + 5, 250), 15) << eye_x;
        EXPECT_EQ(pixel(eye_x + 7, 250), 12) << eye_x;
    }
}

TEST_F(FaceTest, RightSmilesAndWrongFrowns)
{
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        display.open_screen(0, 0);
        show_face(display, right, sound_on);
        for (auto [x, y] : right ? smile_points : frown_points) EXPECT_EQ(pixel(x, y), 15) << x << "," << y;
        // The other mouth is not there, and the smile is open at the top, the frown at the bottom.
        for (auto [x, y] : right ? frown_points : smile_points) EXPECT_EQ(pixel(x, y), 12) << x << "," << y;
        EXPECT_EQ(pixel(320, right ? 253 : 287), 12);
    }
}

TEST_F(FaceTest, RightPlaysTheHappyTuneInTheForeground)
{
    show_face(display, true, sound_on);
    auto notes = tones_of(SoundKind::note);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.size(), backend.tones().size());
    EXPECT_NEAR(notes[0].tone.hz, 103.8, 0.1); // A flat of octave 1
    EXPECT_GE(backend.now(), sound_end());     // it waited for the end of the tune
    EXPECT_FALSE(display.tune_state().background);
}

TEST_F(FaceTest, WrongWarblesNinetyTonesInTheBackground)
{
    show_face(display, false, sound_on);
    auto tones = tones_of(SoundKind::tone);
    ASSERT_EQ(tones.size(), 90u);
    EXPECT_EQ(tones.size(), backend.tones().size());
    const double hz[] = {3000, 1000, 2000};
    const double ticks[] = {0.08, 0.06, 0.05};
    double total = 0;
    for (std::size_t k = 0; k < tones.size(); ++k) {
        EXPECT_EQ(tones[k].tone.hz, hz[k % 3]) << k;
        EXPECT_NEAR(tones[k].tone.seconds, ticks[k % 3] / 18.2, 1e-12) << k;
        total += tones[k].tone.seconds;
    }
    EXPECT_NEAR(total, 5.7 / 18.2, 1e-9);
    EXPECT_TRUE(display.tune_state().background);
    EXPECT_LT(backend.now(), sound_end()); // the program goes on while it sounds
}

TEST_F(FaceTest, AfterAWarbleTheHappyTunePlaysInTheBackgroundToo)
{
    warble(display, sound_on);
    double before = backend.now();
    happy_tune(display, sound_on);
    EXPECT_EQ(backend.now(), before);
    EXPECT_GT(sound_end(), before + 1); // the tune lasts over a second and has not been waited for
}

TEST_F(FaceTest, SoundOffDrawsTheFaceSilentlyAndKeepsTheForeground)
{
    sound_on = false;
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        display.open_screen(0, 0);
        show_face(display, right, sound_on);
        EXPECT_EQ(pixel(320, 240), 12);
        for (auto [x, y] : right ? smile_points : frown_points) EXPECT_EQ(pixel(x, y), 15) << x << "," << y;
    }
    happy_tune(display, sound_on);
    warble(display, sound_on);
    EXPECT_TRUE(backend.tones().empty());
    EXPECT_FALSE(display.tune_state().background);
    display.beep(); // beeps never obey the switch
    EXPECT_EQ(tones_of(SoundKind::beep).size(), 1u);
}

// The right-answer tune: three octaves down, one back up, so each play ends two octaves
// below where it began, until octave 0 holds it.
TEST(HappyTune, DriftsDownFromPlayToPlay)
{
    constexpr double flat_a_octave_1 = 103.826; // A-flat of octave 1
    constexpr double c_octave_2 = 130.813;
    constexpr double flat_e_octave_2 = 155.563;
    auto sounding_pitches = [](const std::vector<Tone>& tones) {
        std::vector<double> pitches;
        for (const Tone& tone : tones)
            if (tone.hz > 0) pitches.push_back(tone.hz);
        return pitches;
    };
    const double eighth = 240.0 / 255 / 8;
    const double quarter = 240.0 / 255 / 4;
    const double whole = 240.0 / 255;
    const double sixteenth = 240.0 / 255 / 16;
    const double flat_a_octave_2 = flat_a_octave_1 * 2;
    const std::vector<Tone> first = {
        {flat_a_octave_1, eighth * 7 / 8, SoundKind::note},
        {0, eighth / 8, SoundKind::note},
        {c_octave_2, eighth * 7 / 8, SoundKind::note},
        {0, eighth / 8, SoundKind::note},
        {flat_e_octave_2, eighth * 7 / 8, SoundKind::note},
        {0, eighth / 8, SoundKind::note},
        {flat_a_octave_2, quarter * 3 / 4, SoundKind::note},
        {0, quarter / 4, SoundKind::note},
        {0, sixteenth, SoundKind::note},
        {flat_e_octave_2, eighth * 7 / 8, SoundKind::note},
        {0, eighth / 8, SoundKind::note},
        {flat_a_octave_2, whole * 7 / 8, SoundKind::note},
        {0, whole / 8, SoundKind::note},
        {0, quarter, SoundKind::note},
    };

    TuneState state;
    const auto play_1 = parse_tune(happy_tune_text, state);
    ASSERT_EQ(play_1.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(play_1[i].hz, first[i].hz, 0.01) << "#" << i;
        EXPECT_NEAR(play_1[i].seconds, first[i].seconds, 1e-12) << "#" << i;
    }
    EXPECT_EQ(state.octave, 2);
    EXPECT_EQ(state.tempo, 255);
    EXPECT_EQ(state.articulation, Articulation::normal);

    // Second play: starts from octave 2, so "<<<" stops at 0 and ">" gives 1.
    const auto play_2 = sounding_pitches(parse_tune(happy_tune_text, state));
    const std::vector<double> second = {flat_a_octave_1 / 2, c_octave_2 / 2,      flat_e_octave_2 / 2,
                                        flat_a_octave_1,     flat_e_octave_2 / 2, flat_a_octave_1};
    ASSERT_EQ(play_2.size(), second.size());
    for (std::size_t i = 0; i < second.size(); ++i) EXPECT_NEAR(play_2[i], second[i], 0.01) << "#" << i;
    EXPECT_EQ(state.octave, 1);

    // From then on every play is the same.
    const auto play_3 = sounding_pitches(parse_tune(happy_tune_text, state));
    ASSERT_EQ(play_3.size(), second.size());
    for (std::size_t i = 0; i < second.size(); ++i) EXPECT_NEAR(play_3[i], second[i], 0.01) << "#" << i;
    EXPECT_EQ(state.octave, 1);
}

} // namespace
} // namespace drills
