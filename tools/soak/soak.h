// One random-key run of a drill on the headless backend, checked at every wait against the
// drill's soak description, and the random key mix that drives it.
#pragma once

#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <string_view>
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

// The longest a run may go on the drill's clock, the most the replay tool lets a run take.
constexpr double longest_run = 86400;

// The command that replays a run: the replay tool at replay_tool with the drill, the run's
// clock and its key file, each word quoted for a POSIX shell where it needs it.
std::string replay_command(const std::string& replay_tool, std::string_view drill, double clock,
                           const std::string& key_file);

struct RunReport {
    std::size_t keys = 0; // key events the drill received
    std::string ending;   // "ended", "waiting for a key", …
    std::string failure;  // the first thing that went wrong; empty when none did
};

RunReport soak_run(DrillRun drill, const Profile& profile, const std::vector<ScriptKey>& keys, double clock);

} // namespace drills::soak
