/*
 * Builds the spoken descriptions of the colour-code drill's pictures from the digits 0 to 9.
 * Digits become lower-case colour names, three names become a band phrase, and the title panel and
 * resistor texts are put together from these. A resistor's text ends with the whole panel
 * description.
 */
#include "drills/pellatch/description.h"

#include <algorithm>
#include <cctype>

#include "drills/pellatch/bank.h"

namespace drills::pellatch {

namespace {
constexpr std::array<int, 3> sample_digits{4, 7, 2}; // the title panel's sample: 4700 ohms
}

std::string colour_word(int digit)
{
    // The clamp keeps the lookup inside the ten names: -1 reads as black and 12 as white.
    std::string word(band_colour_names[std::size_t(std::clamp(digit, 0, 9))]);
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

std::string band_words(std::array<int, 3> digits)
{
    return colour_word(digits[0]) + ", " + colour_word(digits[1]) + " and " + colour_word(digits[2]);
}

std::string describe_title_panel()
{
    std::string text = "Resistor colour code: ten swatches, each under its digit:";
    for (int digit = 0; digit <= 9; ++digit)
        text.append(" ")
            .append(std::to_string(digit))
            .append(" ")
            .append(colour_word(digit))
            .append(digit < 9 ? "," : ".");
    text += " A sample resistor with bands " + band_words(sample_digits) +
            ", marked 1st DIGIT, 2nd DIGIT and MULTIPLIER.";
    return text;
}

std::string describe_resistor(std::string_view what, std::array<int, 3> digits)
{
    std::string text(what);
    // what must not be empty, since front() needs a first character.
    text.front() = char(std::toupper(static_cast<unsigned char>(text.front())));
    return text.append(": bands ")
        .append(band_words(digits))
        .append(". Above it: ")
        .append(describe_title_panel());
}

} // namespace drills::pellatch
