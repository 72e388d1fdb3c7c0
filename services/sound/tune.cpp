// The tune-string interpreter: turns music macro language into tones and rests.
#include "services/sound/tune.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace drills {

namespace {

constexpr double longest_sound = 3600; // seconds; keeps a run of dots from meaning forever

// Reads a tune string with blanks and ';' removed and letters in upper case.
class TuneReader {
  public:
    explicit TuneReader(std::string_view commands)
    {
        m_text.reserve(commands.size());
        for (char c : commands) {
            if (c == ' ' || c == ';' || c == '\t') continue;
            m_text.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        }
    }

    bool done() const { return m_next >= m_text.size(); }
    char peek() const { return done() ? '\0' : m_text[m_next]; }
    char take() { return done() ? '\0' : m_text[m_next++]; }

    bool take_if(char c)
    {
        if (peek() != c) return false;
        ++m_next;
        return true;
    }

    // The digits that follow, saturated well above any range the commands accept.
    std::optional<int> number()
    {
        if (peek() < '0' || peek() > '9') return std::nullopt;
        int value = 0;
        while (peek() >= '0' && peek() <= '9') value = std::min(value * 10 + (take() - '0'), 1'000'000);
        return value;
    }

    // Each dot lengthens by half as much again.
    double dots()
    {
        double factor = 1;
        while (take_if('.')) factor = std::min(factor * 1.5, 1e9); // stays finite; the sound is capped later
        return factor;
    }

  private:
    std::string m_text;
    std::size_t m_next = 0;
};

// Semitone of each letter within its octave, A to G.
constexpr int letter_semitone[] = {9, 11, 0, 2, 4, 5, 7};

double whole_seconds(const TuneState& state, int length, double dots)
{
    return std::min(240.0 / state.tempo / length * dots, longest_sound);
}

double sounding_share(Articulation articulation)
{
    switch (articulation) {
    case Articulation::legato: return 1.0;
    case Articulation::staccato: return 0.75;
    case Articulation::normal: break;
    }
    return 0.875;
}

void add_note(std::vector<Tone>& tones, double hz, double seconds, Articulation articulation)
{
    const double sounding = seconds * sounding_share(articulation);
    tones.push_back({hz, sounding, SoundKind::note});
    if (sounding < seconds) tones.push_back({0, seconds - sounding, SoundKind::note});
}

void add_rest(std::vector<Tone>& tones, double seconds)
{
    tones.push_back({0, seconds, SoundKind::note});
}

void read_mode(TuneReader& reader, TuneState& state)
{
    switch (reader.peek()) {
    case 'N': state.articulation = Articulation::normal; break;
    case 'L': state.articulation = Articulation::legato; break;
    case 'S': state.articulation = Articulation::staccato; break;
    case 'F': state.background = false; break;
    case 'B': state.background = true; break;
    default: return; // a lone M: the next letter is a command of its own
    }
    reader.take();
}

void read_note(TuneReader& reader, char letter, TuneState& state, std::vector<Tone>& tones)
{
    int semitone = letter_semitone[letter - 'A'];
    if (reader.take_if('#') || reader.take_if('+'))
        ++semitone;
    else if (reader.take_if('-'))
        --semitone;
    const int length = std::clamp(reader.number().value_or(state.length), 1, 64);
    const double seconds = whole_seconds(state, length, reader.dots());
    add_note(tones, note_frequency(state.octave, semitone), seconds, state.articulation);
}

} // namespace

double note_frequency(int octave, int note)
{
    return 440.0 * std::exp2((octave - 3) + (note - 9) / 12.0);
}

std::vector<Tone> parse_tune(std::string_view commands, TuneState& state)
{
    std::vector<Tone> tones;
    TuneReader reader(commands);
    while (!reader.done()) {
        const char command = reader.take();
        if (command >= 'A' && command <= 'G') {
            read_note(reader, command, state, tones);
            continue;
        }
        switch (command) {
        case '<': state.octave = std::max(state.octave - 1, 0); break;
        case '>': state.octave = std::min(state.octave + 1, 6); break;
        case 'M': read_mode(reader, state); break;
        case 'O':
            if (auto octave = reader.number()) state.octave = std::clamp(*octave, 0, 6);
            break;
        case 'T':
            if (auto tempo = reader.number()) state.tempo = std::clamp(*tempo, 32, 255);
            break;
        case 'L':
            if (auto length = reader.number()) state.length = std::clamp(*length, 1, 64);
            break;
        case 'P':
            if (auto length = reader.number())
                add_rest(tones, whole_seconds(state, std::clamp(*length, 1, 64), reader.dots()));
            break;
        case 'N':
            if (auto number = reader.number()) {
                const int note = std::min(*number, 84);
                const double seconds = whole_seconds(state, state.length, reader.dots());
                if (note == 0)
                    add_rest(tones, seconds);
                else
                    add_note(tones, note_frequency(0, note - 1), seconds, state.articulation);
            }
            break;
        default: break; // unknown: skipped
        }
    }
    return tones;
}

} // namespace drills
