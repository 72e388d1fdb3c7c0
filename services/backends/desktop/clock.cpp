/*
 * Gives elapsed time as the steady clock's distance from one fixed start.
 */
#include "services/backends/desktop/clock.h"

#include <chrono>

namespace drills {

namespace {

// Set during static initialisation, so other files' static initialisers must not rely on it.
const auto program_start = std::chrono::steady_clock::now();

} // namespace

double monotonic_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - program_start).count();
}

} // namespace drills
