// The tune-string interpreter (music macro language) and the tone arithmetic behind it.
// Commands: T tempo, O octave, < and >, L length, notes A-G with # + - and a length and
// dots, N note number, P pause, MN ML MS articulation, MF MB foreground and background.
// Letters may be in either case; blanks and ';' are ignored anywhere.
#pragma once

#include <string_view>
#include <vector>

#include "services/events.h"

namespace drills {

enum class Articulation { normal, legato, staccato }; // MN 7/8 sounding, ML all, MS 3/4

// Settings that carry over from one tune string to the next for the whole run.
struct TuneState {
    int octave = 4;  // 0-6
    int tempo = 120; // quarter notes a minute, 32-255
    int length = 4;  // default note length, 1-64 (4 is a quarter)
    Articulation articulation = Articulation::normal;
    bool background = false; // MB: sound calls return at once

    bool operator==(const TuneState&) const = default;
};

// The tones a string plays, in order, updating the state as it goes. A note gives its
// sounding part (kind note) and then, unless legato, its silent part as a rest (hz 0, kind
// note); a pause or note number 0 gives one rest. Numbers out of range are clamped into
// it; T, O, L, N and P without a number, and unknown characters, are skipped. No sound
// lasts longer than an hour, however many dots follow it.
std::vector<Tone> parse_tune(std::string_view commands, TuneState& state);

// Frequency of note (C = 0 … B = 11) in octave: A of octave 3 is 440 Hz and middle C
// (261.63 Hz) begins octave 3, equal temperament. Note -1 is the B below the octave and
// note 12 the C above it, as C- and B# give.
double note_frequency(int octave, int note);

} // namespace drills
