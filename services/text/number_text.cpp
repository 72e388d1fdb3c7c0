/*
 * Converts between numbers and their text. Reading scans blanks, sign, digits, fraction and
 * exponent by hand, rebuilds them in a plain form for std::from_chars, and works out the magnitude
 * itself only when the result is out of range. Writing rounds to single precision, lets
 * std::to_chars produce up to seven significant digits, then reshapes the sign, leading zero and
 * exponent. Zero-padded whole numbers are a separate helper.
 */
#include "services/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace drills {

namespace {

// The power of ten of the first significant digit, with the exponent added, saturated far
// beyond any double's range; a value without a significant digit is zero, far below it.
// Only its sign matters: it tells whether a value out of range is too large or too small.
long long decimal_magnitude(std::string_view whole, std::string_view fraction, bool negative_exponent,
                            std::string_view exponent)
{
    constexpr long long far = 1'000'000'000'000LL;
    long long magnitude = 0;
    // Leading zeros do not count: 00123 gives 3, while .00123 gives -2.
    if (std::size_t first = whole.find_first_not_of('0'); first != std::string_view::npos)
        magnitude = std::min<long long>(far, static_cast<long long>(whole.size() - first));
    else if (std::size_t first = fraction.find_first_not_of('0'); first != std::string_view::npos)
        magnitude = -std::min<long long>(far, static_cast<long long>(first));
    else
        return -far;
    long long power = 0;
    // Capping at each digit keeps the product far from overflow, however long the exponent is.
    for (char digit : exponent) power = std::min(far, power * 10 + (digit - '0'));
    return negative_exponent ? magnitude - power : magnitude + power;
}

} // namespace

// Reads the number at the start of the text and ignores whatever follows it, so 12AB gives 12.
// Text without a digit before the exponent gives 0.
double text_to_number(std::string_view text)
{
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return text.substr(start, i - start);
    };
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string_view whole = digits();
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole.empty() && fraction.empty()) return 0;

    bool negative_exponent = false;
    std::string_view exponent;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
        exponent = digits();
    }

    // Only the parts that hold digits are copied, and the sign is left for the end, as from_chars
    // rejects a leading plus. Thus -.5E+3 becomes 0.5e3, and an E without digits is dropped.
    std::string normal(whole.empty() ? "0" : whole);
    if (!fraction.empty()) normal.append(".").append(fraction);
    if (!exponent.empty()) normal.append(negative_exponent ? "e-" : "e").append(exponent);

    double value = 0;
    auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    (void)end;
    // from_chars leaves value untouched here and does not say which way it failed. 1E400 has
    // magnitude 401 and becomes infinity; 1E-400 has -399 and becomes 0.
    if (error == std::errc::result_out_of_range) {
        bool too_large = decimal_magnitude(whole, fraction, negative_exponent, exponent) > 0;
        value = too_large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

// The minus sign is not counted in digits: -5 with three digits gives -005. Longer numbers are not
// cut.
std::string padded_whole(long long value, int digits)
{
    std::string text = std::to_string(value < 0 ? -value : value);
    if (int(text.size()) < digits) text.insert(0, std::size_t(digits) - text.size(), '0');
    if (value < 0) text.insert(0, 1, '-');
    return text;
}

std::string number_to_text(double value)
{
    // Rounding comes before the tests, so a double too small for a float, such as 1e-50, prints as
    // zero, and so does negative zero.
    float single = static_cast<float>(value);
    if (std::isnan(single)) return " NaN";
    if (std::isinf(single)) return single < 0 ? "-Inf" : " Inf";
    if (single == 0) return " 0";

    char buffer[64];
    // Seven significant digits in general format switch to an exponent from ten million up:
    // 16777216 comes out as 1.677722e+07.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, single, std::chars_format::general, 7);
    (void)error;
    std::string raw(buffer, end); // e.g. "-0.0417", "2.5e+07", "6e-05"

    // A number that is not negative gets a blank where the minus would stand.
    std::string text = raw[0] == '-' ? "-" : " ";
    std::string_view body(raw);
    if (body[0] == '-') body.remove_prefix(1);
    std::string_view mantissa = body.substr(0, body.find('e'));
    std::string_view exponent =
        body.find('e') == std::string_view::npos ? "" : body.substr(body.find('e') + 1);
    // The zero before the point is dropped, so 0.5 prints as .5 after its blank.
    if (mantissa.starts_with("0.")) mantissa.remove_prefix(1);
    text += mantissa;
    if (!exponent.empty()) {
        char sign = exponent[0] == '-' ? '-' : '+';
        exponent.remove_prefix(exponent[0] == '-' || exponent[0] == '+' ? 1 : 0);
        // The exponent is brought to at least two digits without surplus zeros, so 6e-05 ends as
        // 6E-05.
        std::string digits(exponent);
        while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
        if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
        text += 'E';
        text += sign;
        text += digits;
    }
    return text;
}

} // namespace drills
