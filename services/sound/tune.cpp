// The tune-string interpreter: turns music macro language into tones and rests.
#include "services/sound/tune.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace drills {

namespace {

constexpr double longest_sound = 3600; // seconds; keeps a run of dots from meaning forever

// 2^x correctly rounded, in whole-number arithmetic: 2^floor(x) times e^(f ln 2) for the rest
// f, its series summed in 128-bit fixed point (1.127), some 2^-120 from the true value. It is
// what std::exp2 gives for every note (tune_test.cpp checks them all), and it spares the web
// pages the C library's exp2 and its 2 KB table.
__extension__ typedef unsigned __int128 Fixed; // 1 is 2^127

Fixed fixed_product(Fixed a, Fixed b)
{
    constexpr Fixed low_half = ~std::uint64_t(0);
    const Fixed a1 = a >> 64, a0 = a & low_half, b1 = b >> 64, b0 = b & low_half;
    const Fixed low = a0 * b0, cross1 = a1 * b0, cross0 = a0 * b1;
    const Fixed middle = (cross1 & low_half) + (cross0 & low_half) + (low >> 64);
    const Fixed high = a1 * b1 + (cross1 >> 64) + (cross0 >> 64) + (middle >> 64);
    return (high << 1) | (((middle << 64) | (low & low_half)) >> 127);
}

// value / divisor in 32-bit steps (a 128-bit division would bring its own routine along).
Fixed fixed_quotient(Fixed value, std::uint32_t divisor)
{
    Fixed quotient = 0;
    std::uint64_t rest = 0;
    for (int shift = 96; shift >= 0; shift -= 32) {
        rest = (rest << 32) | std::uint32_t(value >> shift);
        quotient |= Fixed(rest / divisor) << shift;
        rest %= divisor;
    }
    return quotient;
}

double power_of_two(double x)
{
    const double whole = std::floor(x);
    const double fraction = x - whole; // exact, in [0, 1)
    constexpr Fixed one = Fixed(1) << 127;
    constexpr Fixed ln2 = (Fixed(0x58b90bfbe8e7bcd5) << 64) | 0xe4f1d9cc01f97b57; // ln 2 times 2^127
    int exponent = 0;
    const auto bits =
        Fixed(std::ldexp(std::frexp(fraction, &exponent), 53)); // fraction = bits 2^(exponent - 53)
    const int shift = 127 - 53 + exponent;
    const Fixed f = fraction == 0 ? 0 : shift >= 0 ? bits << shift : bits >> std::min(-shift, 127);
    const auto y = fixed_product(f, ln2);
    Fixed sum = one, term = one;
    for (unsigned k = 1; term != 0; ++k) {
        term = fixed_quotient(fixed_product(term, y), k);
        sum += term;
    }
    // The 53 bits below and at 2^127, rounded to nearest, ties to even.
    constexpr int dropped = 127 - 52;
    Fixed mantissa = sum >> dropped;
    const Fixed rest = sum & ((Fixed(1) << dropped) - 1), half = Fixed(1) << (dropped - 1);
    if (rest > half || (rest == half && (mantissa & 1))) ++mantissa;
    return std::ldexp(double(std::uint64_t(mantissa)), int(whole) - 52);
}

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
    return 440.0 * power_of_two((octave - 3) + (note - 9) / 12.0);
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
