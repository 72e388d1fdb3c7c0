// The words a drill says for a screen reader are never drawn: a scripted run of every drill
// shows, wait by wait, the very screens it showed before they were added (the frames a replay
// saves as PNG, and the text read back from the last one), told apart by a hash of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "drills/bramlin/bramlin.h"
#include "drills/halvane/halvane.h"
#include "drills/pellatch/pellatch.h"
#include "drills/quastor/quastor.h"
#include "drills/trelvin/trelvin.h"
#include "drills/vodrick/vodrick.h"
#include "services/backends/headless/headless.h"
#include "services/backends/headless/screen_text.h"
#include "services/display.h"
#include "services/options/drill_options.h"

namespace drills::testing {
namespace {

struct Hash {
    std::uint64_t value = 1469598103934665603u; // FNV-1a, 64 bits
    void add(const void* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            value ^= static_cast<const unsigned char*>(data)[i];
            value *= 1099511628211u;
        }
    }
};

// The hash of every frame on show at a wait, then of the last screen's text.
std::uint64_t screens_hash(void (*drill)(Display&, const DrillOptions&), std::string_view keys)
{
    HeadlessBackend backend(HeadlessOptions{43200, KeyScript(keys), 3600});
    Hash hash;
    backend.on_input_wait([&](const Frame& frame) {
        hash.add(frame.page.data(), frame.page.size());
        hash.add(frame.palette.data(), frame.palette.size());
    });
    Display display(backend);
    try {
        drill(display, DrillOptions{});
    } catch (const StopRun&) {
    }
    for (const std::string& row : screen_text(display.shown_page())) hash.add(row.data(), row.size());
    return hash.value;
}

TEST(UnchangedScreens, EveryDrillShowsWhatItShowedBefore)
{
    struct Case {
        const char* name;
        void (*drill)(Display&, const DrillOptions&);
        const char* keys; // right and wrong answers, refused ones, F1, next problems, the exit
        std::uint64_t hash;
    };
    // A hash changes only with what the script's screens show: when a change to a screen is
    // meant, the failure message gives the new one.
    const Case cases[] = {
        {"trelvin", run_trelvin,
         " .{Enter}{Enter}{F1}0a.{Enter}3a6{Enter}{Enter}2{Enter}539{Enter}{F1}88{Enter}{F1}y{Enter}5.{Enter}"
         "0{"
         "Enter}6698{Enter}y8{Enter}{Enter}",
         0xe39a36e15bebc5a0},
        {"bramlin", run_bramlin,
         " {Enter}16{Enter}a79{Enter}y1.{Enter}{Enter}59{Enter}587{Enter}{Enter}9{Enter}y{Enter}a709{Enter}"
         "0a06{"
         "Enter}y214{Enter}{Enter}y",
         0x46a198196681e995},
        {"vodrick", run_vodrick, " 0a8y458034965810y61533y1312y9820y76", 0x9319c9888aaa34c6},
        {"quastor", run_quastor, " 5{Enter}10446{Enter}1a9E{Enter}a1--{Enter}a1a9{Enter}a160{Enter}12",
         0x2e75cf115e7f962b},
        {"halvane", run_halvane, " 29{Enter}a19{Enter}a1a90{Enter}17{Enter}a1{F1}{Enter}1{F1}{Enter}12",
         0x32dd9663c0859d29},
        {"pellatch", run_pellatch,
         "12{Enter}1aa1517{Enter}17a3649{Enter}2241a17a11573212148{Enter}1a95{Enter}170{Enter}"
         "229971177143723",
         0x31dfb6505d6012fc},
    };
    for (const Case& test : cases) {
        std::uint64_t hash = screens_hash(test.drill, test.keys);
        char found[32];
        std::snprintf(found, sizeof found, "0x%016llx", static_cast<unsigned long long>(hash));
        EXPECT_EQ(hash, test.hash) << test.name << ": the screens changed; if that is meant, its hash is now "
                                   << found;
    }
}

} // namespace
} // namespace drills::testing
