// Picture and sound files for recorders: PNG of a frame, WAV of a sound track.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/screen.h"

namespace drills {

// 640 x 350 RGB through the palette in force. Returns false when the file cannot be written.
bool write_png(const std::string& path, const Frame& frame);
// Mono 16-bit PCM at 44100 Hz.
bool write_wav(const std::string& path, const std::vector<std::int16_t>& samples);

} // namespace drills
