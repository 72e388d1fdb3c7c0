// The colour-code drill's picture in words, for a screen reader: the numbered colour swatches,
// the sample resistor, and each resistor's bands by their colours' names.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace drills::pellatch {

// The colour-code name of digit 0-9 in lower case ("black" … "white").
std::string colour_word(int digit);
// "brown, black and red": the three bands' digits by their colours' names.
std::string band_words(std::array<int, 3> digits);
// The title panel that stays for the whole run: swatches and the sample resistor.
std::string describe_title_panel();
// A resistor drawn below the title panel, introduced by what it is, then the panel.
std::string describe_resistor(std::string_view what, std::array<int, 3> digits);

} // namespace drills::pellatch
