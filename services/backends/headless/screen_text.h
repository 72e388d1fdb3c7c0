// Reads the text a student sees back from the pixels of a frame: a cell whose 8 x 14 pixels
// are exactly one glyph of the text font in two attributes shows that character, a cell of
// attribute 0 alone a blank, a cell of one other attribute alone the full block "█", anything
// else "░".
#pragma once

#include <string>
#include <vector>

#include "services/screen/screen.h"

namespace drills {

// 25 lines of 80 characters, UTF-8.
std::vector<std::string> screen_text(const Page& page);
// The character at row, column (from 1) as UTF-8.
std::string text_at(const Page& page, int row, int column, int length);

} // namespace drills
