// One random-key run of a drill on the headless backend, checked at every wait against the
// drill's soak description, and the random key mix that drives it.
#pragma once

#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "services/backends/headless/headless.h"
#include "tools/soak/profile.h"

namespace drills {
class Display;
}

namespace drills::soak {

using DrillRun = std::function<void(Display& display)>;

// Weighted random keys: digits, the drill's answer keys, Y and N, letters, Enter, Backspace,
// F1, Caps Lock, other keys, bursts that overfill an entry, and waits before some keys so
// that they land during pauses and tunes.
std::vector<ScriptKey> random_keys(std::mt19937_64& random, std::size_t count, const Profile& profile);

// The keys in the replay tool's script form, so that a failing run can be replayed.
std::string key_script_text(const std::vector<ScriptKey>& keys);

struct RunReport {
    std::size_t keys = 0; // key events the drill received
    std::string ending;   // "ended", "waiting for a key", …
    std::string failure;  // the first thing that went wrong; empty when none did
};

RunReport soak_run(DrillRun drill, const Profile& profile, const std::vector<ScriptKey>& keys, double clock);

} // namespace drills::soak
