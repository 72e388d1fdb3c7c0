// Tune strings: pitches, lengths, articulation, settings carried between calls, bad input.
#include "services/sound/tune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace drills {
namespace {

// Checks how a string of tune commands becomes a list of tones, and how note numbers become
// frequencies. parse_tune returns the tones and leaves its settings in the TuneState it is given,
// so most cases start from a new state, and the expected numbers rest on its defaults: octave 4,
// tempo 120, quarter notes. Where one state serves several calls, the carrying over matters. The
// two helpers boil a tone list down to its total length, rests included, or to the pitches that
// sound.
double total_seconds(const std::vector<Tone>& tones)
{
    double sum = 0;
    for (const Tone& tone : tones) sum += tone.seconds;
    return sum;
}

// A rest is a tone of 0 Hz, so the short rest that may follow a note is left out and each played
// note gives one pitch.
std::vector<double> sounding_pitches(const std::vector<Tone>& tones)
{
    std::vector<double> pitches;
    for (const Tone& tone : tones)
        if (tone.hz > 0) pitches.push_back(tone.hz);
    return pitches;
}

TEST(NoteFrequency, EqualTemperamentAroundA440OfOctave3)
{
    struct Case {
        int octave, note;
        double hz;
    };
    // Notes count semitones up from C as 0, which puts A at 9. Numbers just outside 0 to 11 run on
    // into the next octave: -1 in octave 3 is the B below it, 12 the C above.
    const Case cases[] = {
        {3, 9, 440.0},    {3, 0, 261.626},  {4, 9, 880.0},    {2, 9, 220.0},    {0, 0, 32.703},
        {6, 11, 3951.07}, {3, 10, 466.164}, {3, -1, 246.942}, {3, 12, 523.251},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(note_frequency(c.octave, c.note), c.hz, 0.01)
            << "octave " << c.octave << " note " << c.note;
}

TEST(ParseTune, PitchOfEachNoteForm)
{
    struct Case {
        const char* commands;
        double hz;
    };
    // The N command counts from 1 at C of octave 0: N46 is 45 semitones up, three octaves and 9,
    // which is the A at 440 Hz.
    const Case cases[] = {
        {"A", 880.0}, // octave 4 by default
        {"O3A", 440.0},     {"O3C", 261.626},  {"O3C#", 277.183}, {"O3C+", 277.183}, {"O3D-", 277.183},
        {"O3E", 329.628},   {"O3F", 349.228},  {"O3G", 391.995},  {"O3B", 493.883},  {"O3A-", 415.305},
        {"O3E#", 349.228},  {"O3F-", 329.628}, {"O3C-", 246.942}, // B of octave 2
        {"O3B#", 523.251},                                        // C of octave 4
        {"O0C-", 30.868},                                         // below octave 0 for this note only
        {"O6B#", 4186.01},  {"O0C", 32.703},   {"O6B", 3951.07},  {"N46", 440.0},    {"N1", 32.703},
        {"N84", 3951.07},   {"o3a", 440.0}, // letters in either case
        {" O 3 A ", 440.0},                 // blanks anywhere
    };
    for (const Case& c : cases) {
        TuneState state;
        const auto tones = parse_tune(c.commands, state);
        // The check must stop the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(tones.empty()) << c.commands;
        EXPECT_NEAR(tones.front().hz, c.hz, 0.01) << c.commands;
        EXPECT_EQ(tones.front().kind, SoundKind::note) << c.commands;
    }
}

TEST(ParseTune, CrossingOctavesChangesOnlyThatNote)
{
    TuneState state;
    state.octave = 3;
    // C- sounds as B of octave 2, yet the A after it is back at 440 Hz. B# likewise leaves the
    // last A alone.
    const auto pitches = sounding_pitches(parse_tune("C-AB#A", state));
    ASSERT_EQ(pitches.size(), 4u);
    EXPECT_NEAR(pitches[0], 246.942, 0.01);
    EXPECT_NEAR(pitches[1], 440.0, 0.01);
    EXPECT_NEAR(pitches[2], 523.251, 0.01);
    EXPECT_NEAR(pitches[3], 440.0, 0.01);
    EXPECT_EQ(state.octave, 3);
}

TEST(ParseTune, WholeLengthOfNotesAndPauses)
{
    struct Case {
        const char* commands;
        double seconds;
    };
    // A length is 240 / tempo / length number, so a quarter at tempo 120 takes 240 / 120 / 4 = 0.5
    // s. Each dot multiplies by 1.5: A4... is 0.5 × 1.5 × 1.5 × 1.5 = 1.6875 s.
    const Case cases[] = {
        {"A", 0.5}, // tempo 120, a quarter
        {"A8", 0.25},    {"A1", 2.0},    {"A64", 0.5 / 16},
        {"L8A", 0.25},   {"L2A4", 0.5}, // an explicit length overrides the default
        {"A.", 0.75},    {"A..", 1.125}, {"A4...", 1.6875},
        {"L8A.", 0.375}, {"T60A", 1.0},  {"T255A8", 240.0 / 255 / 8},
        {"T32L1A", 7.5}, {"P4", 0.5},    {"P8.", 0.375},
        {"P16", 0.125},  {"N46", 0.5},   {"L2N46.", 1.5},
        {"N0", 0.5},     {"MLA", 0.5},   {"MSA", 0.5},
    };
    for (const Case& c : cases) {
        TuneState state;
        // The sum takes in the rest after a note, so ML and MS give the same 0.5 s; only its split
        // differs.
        EXPECT_NEAR(total_seconds(parse_tune(c.commands, state)), c.seconds, 1e-9) << c.commands;
    }
}

TEST(ParseTune, ArticulationSplitsEachNoteIntoSoundAndRest)
{
    struct Case {
        const char* commands;
        std::vector<Tone> tones;
    };
    // Of a 0.5 s note, the normal style sounds 7/8 (0.4375 s), staccato 3/4 (0.375 s) and legato
    // the whole, with no rest tone added at all.
    const Case cases[] = {
        {"A", {{880, 0.4375, SoundKind::note}, {0, 0.0625, SoundKind::note}}},
        {"MNA", {{880, 0.4375, SoundKind::note}, {0, 0.0625, SoundKind::note}}},
        {"MLA", {{880, 0.5, SoundKind::note}}},
        {"MSA", {{880, 0.375, SoundKind::note}, {0, 0.125, SoundKind::note}}},
        {"MSP4", {{0, 0.5, SoundKind::note}}}, // pauses are not split
        {"MSN0", {{0, 0.5, SoundKind::note}}},
    };
    for (const Case& c : cases) {
        TuneState state;
        const auto tones = parse_tune(c.commands, state);
        // Equal sizes are required before the loop, which indexes both lists.
        ASSERT_EQ(tones.size(), c.tones.size()) << c.commands;
        for (std::size_t i = 0; i < tones.size(); ++i) {
            EXPECT_NEAR(tones[i].hz, c.tones[i].hz, 0.01) << c.commands << " #" << i;
            EXPECT_NEAR(tones[i].seconds, c.tones[i].seconds, 1e-12) << c.commands << " #" << i;
            EXPECT_EQ(tones[i].kind, SoundKind::note) << c.commands << " #" << i;
        }
    }
}

TEST(ParseTune, SettingsCarryOverBetweenCalls)
{
    TuneState state;
    // Settings alone queue no tones; their effect is seen in the state.
    EXPECT_TRUE(parse_tune("O2T60L8MSMB", state).empty());
    EXPECT_EQ(state.octave, 2);
    EXPECT_EQ(state.tempo, 60);
    EXPECT_EQ(state.length, 8);
    EXPECT_EQ(state.articulation, Articulation::staccato);
    EXPECT_TRUE(state.background);

    // The earlier call's settings apply: 240 / 60 / 8 is 0.5 s, split by staccato into 0.375 and
    // 0.125, and octave 2 puts A at 220 Hz.
    const auto tones = parse_tune("A", state);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[0].hz, 220.0, 0.01);
    EXPECT_NEAR(tones[0].seconds, 0.375, 1e-12);
    EXPECT_NEAR(tones[1].seconds, 0.125, 1e-12);

    parse_tune("MF", state);
    EXPECT_FALSE(state.background);
}

TEST(ParseTune, OctaveStepsStopAtTheEnds)
{
    struct Case {
        int start;
        const char* commands;
        int octave;
    };
    // A step past either end is dropped, not remembered: from 0, "<<>" ends at 1, where counting
    // the lost steps would end at 0 or below.
    const Case cases[] = {
        {4, "<", 3}, {4, ">", 5},   {1, "<<<<", 0}, {0, "<", 0},  {5, ">>>", 6},
        {6, ">", 6}, {0, "<<>", 1}, {4, "O9", 6},   {4, "O0", 0}, {2, "O6>", 6},
    };
    for (const Case& c : cases) {
        TuneState state;
        state.octave = c.start;
        parse_tune(c.commands, state);
        EXPECT_EQ(state.octave, c.octave) << c.start << " " << c.commands;
    }
}

TEST(ParseTune, NumbersOutOfRangeAreClamped)
{
    struct Case {
        const char* commands;
        int tempo, length;
    };
    // Tempo is held to 32-255 and length to 1-64. The long run of nines is beyond a signed 64-bit
    // integer, so reading the digits must not overflow before the limit applies.
    const Case cases[] = {
        {"T10", 32, 4}, {"T0", 32, 4},    {"T999", 255, 4}, {"T99999999999999999999", 255, 4},
        {"L0", 120, 1}, {"L65", 120, 64}, {"L32", 120, 32},
    };
    for (const Case& c : cases) {
        TuneState state;
        parse_tune(c.commands, state);
        EXPECT_EQ(state.tempo, c.tempo) << c.commands;
        EXPECT_EQ(state.length, c.length) << c.commands;
    }
    TuneState state;
    EXPECT_NEAR(total_seconds(parse_tune("A0", state)), 2.0, 1e-12); // length 1
    // A length written on a note is for that note alone: after A0 and this call, the state's
    // length is still 4.
    EXPECT_NEAR(total_seconds(parse_tune("A999", state)), 2.0 / 64, 1e-12);
    EXPECT_NEAR(sounding_pitches(parse_tune("N99", state)).at(0), 3951.07, 0.01);
}

TEST(ParseTune, MalformedCommandsAreSkipped)
{
    struct Case {
        const char* commands;
        std::size_t sounding; // notes that still play
    };
    // A bad command costs only itself. In "O-3A" the O finds no number, the stray characters are
    // passed over and the A still plays.
    const Case cases[] = {
        {"", 0},     {"   ;;", 0},   {"T", 0},    {"O", 0},      {"L", 0},    {"P", 0},
        {"N", 0},    {"M", 0},       {"MX", 0},   {"MXA", 1},    {"QZA", 1},  {"P.A", 1},
        {"O-3A", 1}, {"T-A", 1},     {"A#-", 1},  {"C-----", 1}, {"....", 0}, {"<<<>>>>>>>>>", 0},
        {"A,B", 2},  {"H I J K", 0}, {"1234", 0}, {"L#A", 1},    {"AB&C", 3}, {"MMNA", 1},
    };
    for (const Case& c : cases) {
        TuneState state;
        EXPECT_EQ(sounding_pitches(parse_tune(c.commands, state)).size(), c.sounding) << c.commands;
        // A T without a number must leave the tempo at 120. Taking the missing number as 0 would
        // clamp it to 32.
        EXPECT_EQ(state.tempo, 120) << c.commands;
        EXPECT_EQ(state.length, 4) << c.commands;
    }
}

TEST(ParseTune, ManyDotsStayFinite)
{
    TuneState state;
    // At 1.5 times per dot, 5000 dots would overflow a double to infinity. The length is capped at
    // an hour instead, and the lower bound below shows that the note is kept long, not dropped.
    const auto tones = parse_tune("A" + std::string(5000, '.'), state);
    ASSERT_FALSE(tones.empty());
    EXPECT_LE(total_seconds(tones), 3600.0 + 1e-9);
    EXPECT_GT(total_seconds(tones), 3000.0);
}

TEST(ParseTune, RandomBytesGiveSaneTonesAndState)
{
    // The fixed seed gives the same strings on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    const std::string alphabet = "ABCDEFGLMNOPTSab#+-.<>0123456789 ;X,\x7f\x80\xff";
    for (int round = 0; round < 200; ++round) {
        std::string commands(static_cast<std::size_t>(random() % 400), ' ');
        // Odd rounds draw from command characters, which get further into the parser; even rounds
        // use any byte, zero and those above 127 included.
        for (char& c : commands)
            c = round % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
        TuneState state;
        for (const Tone& tone : parse_tune(commands, state)) {
            ASSERT_TRUE(std::isfinite(tone.hz) && tone.hz >= 0) << commands;
            ASSERT_TRUE(std::isfinite(tone.seconds) && tone.seconds > 0 && tone.seconds <= 3600) << commands;
            ASSERT_EQ(tone.kind, SoundKind::note);
        }
        ASSERT_TRUE(state.octave >= 0 && state.octave <= 6);
        ASSERT_TRUE(state.tempo >= 32 && state.tempo <= 255);
        ASSERT_TRUE(state.length >= 1 && state.length <= 64);
    }
}

} // namespace
} // namespace drills

// Compares with no tolerance, so a new way of computing the frequency fails here even if it
// differs only in the last bit.
TEST(NoteFrequency, IsWhatExp2GivesForEveryNote)
{
    // Every octave's notes with C- and B#, and the N command's 84 notes from octave 0.
    for (int octave = 0; octave <= 6; ++octave)
        for (int note = -1; note <= 12; ++note)
            EXPECT_EQ(drills::note_frequency(octave, note),
                      440.0 * std::exp2((octave - 3) + (note - 9) / 12.0))
                << octave << ' ' << note;
    // Counting on past 11 must give the same as changing octave: note 45 is -3 + 36 / 12 = 0
    // octaves from 440 Hz.
    for (int note = 0; note < 84; ++note)
        EXPECT_EQ(drills::note_frequency(0, note), 440.0 * std::exp2(-3 + (note - 9) / 12.0)) << note;
}
