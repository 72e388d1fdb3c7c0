// Square-wave synthesis of a tone stream at 44100 Hz, mono 16-bit: the same samples for the
// headless WAV and for the desktop's speaker. Durations are honoured to the sample: the end
// of each tone is its cumulative end time rounded to samples, so many short tones never
// drift. Tones follow each other without a gap and with the wave's phase carried on; rests
// and gaps are silent and start the next tone on a fresh cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/events.h"

namespace drills {

constexpr int sample_rate = 44100;
constexpr std::int16_t square_amplitude = 8192; // a quarter of full scale

// Frames of the stream from its start to the given second, rounded to the nearest.
std::uint64_t frames_at(double seconds);

// A streaming synthesizer. Not thread-safe: an audio callback that calls render while
// another thread calls append must hold a lock around both (SDL_LockAudioDevice).
class SquareWave {
  public:
    SquareWave() { m_queue.reserve(256); }

    void append(const Tone& tone); // queue right after everything before
    // Queue at `start` seconds on the stream's clock, after silence from the end of what is
    // queued; right after the queue instead when that ends later.
    void append_at(double start, const Tone& tone);
    // Fill `frames` samples with what is queued, then silence. Returns how many came from the
    // queue (tones and rests). Allocates nothing, so it may run on the audio thread.
    std::size_t render(std::int16_t* out, std::size_t frames);
    std::uint64_t pending_frames() const { return m_end_frame - m_rendered; } // queued, not yet rendered
    std::uint64_t rendered_frames() const { return m_rendered; }              // the stream's position

  private:
    struct Queued {
        double hz;
        std::uint64_t frames;
    };
    void push(double hz, double end_seconds);

    std::vector<Queued> m_queue; // m_queue[m_next] is playing; earlier entries are done
    std::size_t m_next = 0;
    std::uint64_t m_played_in_next = 0; // frames of m_queue[m_next] already rendered
    double m_end_seconds = 0;           // end of the queue on the stream's clock
    std::uint64_t m_end_frame = 0;      // the same, rounded to frames
    std::uint64_t m_rendered = 0;
    double m_phase = 0; // fraction of the current cycle, 0-1
};

// A tone and the second it starts at (for append_at).
struct TimedTone {
    double start;
    Tone tone;
};

} // namespace drills
