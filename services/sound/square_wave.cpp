// Square-wave synthesis of a tone stream, sample-exact and phase-continuous.
#include "services/sound/square_wave.h"

#include <algorithm>
#include <cmath>

namespace drills {

namespace {

constexpr double longest_stream = 1e9;      // seconds; far beyond any run, keeps frame counts in range
constexpr std::size_t compact_after = 1024; // finished queue entries kept before they are dropped

// Brings a time into 0 to longest_stream: negative values become 0 and infinity becomes the limit,
// so llround gets a value it can represent.
double sane_seconds(double seconds)
{
    return seconds > 0 ? std::min(seconds, longest_stream) : 0; // also turns NaN into 0
}

} // namespace

std::uint64_t frames_at(double seconds)
{
    return static_cast<std::uint64_t>(std::llround(sane_seconds(seconds) * sample_rate));
}

// Queues the stretch from the current end up to end_seconds. The exact end is kept beside the
// rounded one, so rounding errors do not add up: tones of 0.441 frame end at 0.441, 0.882 and
// 1.323, and only the second gets a frame.
void SquareWave::push(double hz, double end_seconds)
{
    m_end_seconds = end_seconds;
    // The end never moves backwards, which keeps the unsigned difference below from wrapping.
    const std::uint64_t end_frame = std::max(frames_at(end_seconds), m_end_frame);
    if (end_frame > m_end_frame)
        m_queue.push_back({std::isfinite(hz) && hz > 0 ? hz : 0, end_frame - m_end_frame});
    m_end_frame = end_frame;
}

void SquareWave::append(const Tone& tone)
{
    // Played entries are dropped here and not in render, which only advances m_next. The entry
    // being played survives the erase, so m_played_in_next stays valid.
    if (m_next == m_queue.size()) {
        m_queue.clear();
        m_next = 0;
    } else if (m_next >= compact_after) {
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(m_next));
        m_next = 0;
    }
    push(tone.hz, sane_seconds(m_end_seconds + sane_seconds(tone.seconds)));
}

void SquareWave::append_at(double start, const Tone& tone)
{
    // The gap is queued as a rest, and append then starts from its end.
    if (start > m_end_seconds) push(0, sane_seconds(start));
    append(tone);
}

std::size_t SquareWave::render(std::int16_t* out, std::size_t frames)
{
    std::size_t done = 0;
    while (done < frames && m_next < m_queue.size()) {
        const Queued& queued = m_queue[m_next];
        // Stops at whichever comes first, the end of the entry or of the buffer; a tone cut by the
        // buffer resumes on the next call through m_played_in_next and m_phase.
        const auto count = static_cast<std::size_t>(
            std::min<std::uint64_t>(queued.frames - m_played_in_next, frames - done));
        if (queued.hz == 0) {
            std::fill_n(out + done, count, std::int16_t{0});
            m_phase = 0;
        } else {
            const double step = queued.hz / sample_rate;
            for (std::size_t i = 0; i < count; ++i) {
                out[done + i] =
                    m_phase < 0.5 ? square_amplitude : static_cast<std::int16_t>(-square_amplitude);
                m_phase += step;
                // Subtracting the floor, not 1, keeps the phase below 1 even when hz exceeds the
                // sample rate and a step spans several cycles.
                if (m_phase >= 1) m_phase -= std::floor(m_phase);
            }
        }
        done += count;
        m_played_in_next += count;
        m_rendered += count;
        if (m_played_in_next == queued.frames) {
            ++m_next;
            m_played_in_next = 0;
        }
    }
    const std::size_t from_queue = done;
    if (done < frames) {
        // Ran dry: silence, and whatever comes next starts where the stream then stands.
        std::fill_n(out + done, frames - done, std::int16_t{0});
        // The queue's end moves up to the rendered position; otherwise pending_frames would
        // subtract a larger number from a smaller one.
        m_phase = 0;
        m_rendered += frames - done;
        m_end_frame = m_rendered;
        m_end_seconds = static_cast<double>(m_rendered) / sample_rate;
    }
    return from_queue;
}

} // namespace drills
