// The desktop's clock: steady seconds since the program started, the one time base of the
// backend's waits and of the speaker's sound.
#pragma once

namespace drills {

double monotonic_seconds();

} // namespace drills
