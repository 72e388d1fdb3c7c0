// Fuzz target: any bytes as a draw string, run twice on a page with guards on both sides, so
// that the second run starts from the state and the pixels the first one left. Every pixel
// stays an attribute 0-15, nothing is written outside the page and the pen stays in range.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/screen/draw_path.h"
#include "tests/services/guarded_page.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

void require_sound_state(const drills::PathState& state)
{
    require(state.x >= -32768 && state.x <= 32767 && state.y >= -32768 && state.y <= 32767);
    require(state.attribute >= 0 && state.attribute <= 15);
    require(state.scale >= 1 && state.scale <= 255);
    require(state.angle >= -360 && state.angle <= 360);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GuardedPage guarded;
    guarded.page.fill(0);
    std::string_view commands(reinterpret_cast<const char*>(data), size);
    drills::PathState state;
    for (int pass = 0; pass < 2; ++pass) {
        drills::draw_path(guarded.page, state, commands);
        require_sound_state(state);
    }
    require(guarded.guards_intact());
    require(std::all_of(guarded.page.begin(), guarded.page.end(),
                        [](std::uint8_t pixel) { return pixel <= 15; }));
    return 0;
}
