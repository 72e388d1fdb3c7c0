// A QR code as text for a terminal: two rows of modules a line in half blocks, light modules
// drawn (a terminal's text is light on dark), with the quiet zone around it that readers need.
#pragma once

#include <string>
#include <string_view>

namespace drills {

// The lines of the code (each ending in '\n'), or empty when the text cannot be encoded.
std::string terminal_qr(std::string_view text);

} // namespace drills
