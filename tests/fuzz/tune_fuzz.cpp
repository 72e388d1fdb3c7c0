// Fuzz target: any bytes as a tune string, played twice so that the settings the first play
// leaves carry into the second. Every tone is a rest or 15-20 000 Hz, finite, at most an hour
// long, and the settings that carry over stay in their ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/sound/tune.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view commands(reinterpret_cast<const char*>(data), size);
    drills::TuneState state;
    for (int pass = 0; pass < 2; ++pass) {
        for (const drills::Tone& tone : drills::parse_tune(commands, state)) {
            require(std::isfinite(tone.hz) && (tone.hz == 0 || (tone.hz >= 15 && tone.hz <= 20000)));
            require(std::isfinite(tone.seconds) && tone.seconds >= 0 && tone.seconds <= 3600);
        }
        require(state.octave >= 0 && state.octave <= 6);
        require(state.tempo >= 32 && state.tempo <= 255);
        require(state.length >= 1 && state.length <= 64);
    }
    return 0;
}
