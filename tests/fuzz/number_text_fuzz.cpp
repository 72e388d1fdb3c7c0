// Fuzz target for number text both ways. The first byte chooses:
// - even: the rest is text; text_to_number agrees with strtod on the longest leading number
//   (blanks, a sign, digits with a point, an exponent with digits), and is 0 without one;
// - odd: the next 4 bytes are a 32-bit value; number_to_text gives at most 14 characters,
//   and reading them back gives the value within 7 significant digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "services/text/number_text.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The longest leading decimal number, by the rule: blanks, sign, digits, point, digits, and
// an exponent only when digits follow its letter and sign.
std::string longest_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return "";
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_start = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        if (i > exponent_start) end = i;
    }
    return std::string(text.substr(start, end - start));
}

void check_text_to_number(std::string_view text)
{
    double value = drills::text_to_number(text);
    std::string number = longest_number(text);
    if (number.empty()) {
        require(value == 0);
        return;
    }
    double expected = std::strtod(number.c_str(), nullptr);
    if (std::isinf(expected)) {
        require(value == expected);
    } else if (std::fabs(expected) < 1e-300) {
        require(std::fabs(value) < 1e-300); // underflow: zero or a subnormal, either will do
    } else {
        require(value == expected);
    }
}

void check_round_trip(float value)
{
    if (!std::isfinite(value)) return;
    std::string text = drills::number_to_text(value);
    require(text.size() <= 14);
    require(text[0] == ' ' || text[0] == '-');
    double back = drills::text_to_number(text);
    double tolerance = std::fabs(double(value)) * 5e-7;
    require(std::fabs(back - double(value)) <= tolerance || (value == 0 && back == 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        check_text_to_number(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } else if (size >= 5) {
        float value = 0;
        std::memcpy(&value, data + 1, sizeof value);
        check_round_trip(value);
    }
    return 0;
}
