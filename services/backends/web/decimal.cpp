/*
 * Converts doubles to decimal text and back with exact whole-number arithmetic, so that rounding
 * happens once, at the end. Both directions write the value as a ratio of two Whole numbers,
 * estimate a scale, and correct it until the quotient has the wanted size; divide() then tells how
 * to round. write() scales by powers of ten to get decimal digits, read() by powers of two to get
 * the 53 bits of a double. Nothing is allocated on the heap.
 */
#include "services/backends/web/decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace drills::decimal {

namespace {

// A whole number of up to 4096 bits, in 32-bit limbs from the lowest: enough for every number
// the conversions below make (the largest, some 3900 bits, divides 800 digits by 10^1130). A
// fixed array, not a vector: the page's program is smaller so.
class Whole {
  public:
    // The highest limb in use is never 0, and zero has no limbs at all; bits() and compare()
    // depend on it.
    explicit Whole(std::uint64_t value) : m_limbs{std::uint32_t(value), std::uint32_t(value >> 32)}, m_size(2)
    {
        trim();
    }

    bool zero() const { return m_size == 0; }
    int bits() const { return zero() ? 0 : m_size * 32 - std::countl_zero(m_limbs[std::size_t(m_size - 1)]); }

    // The factor must not be 0, which would leave zero limbs on top. A product of two limbs plus
    // the carry still fits in 64 bits.
    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < m_size; ++i) {
            carry += std::uint64_t(m_limbs[std::size_t(i)]) * factor;
            m_limbs[std::size_t(i)] = std::uint32_t(carry);
            carry >>= 32;
        }
        if (carry) m_limbs[std::size_t(m_size++)] = std::uint32_t(carry);
    }
    // The value doubles as the carry, and becomes the first limb when the number is zero.
    void add(std::uint32_t value)
    {
        for (int i = 0; i < m_size && value; ++i) {
            std::uint64_t sum = std::uint64_t(m_limbs[std::size_t(i)]) + value;
            m_limbs[std::size_t(i)] = std::uint32_t(sum);
            value = std::uint32_t(sum >> 32);
        }
        if (value) m_limbs[std::size_t(m_size++)] = value;
    }
    void multiply_by_ten_to(int power)
    {
        // 10^9 is the largest power of ten that fits in a limb: 10^20 takes two of these steps and
        // two by ten.
        for (; power >= 9; power -= 9) multiply(1'000'000'000);
        for (; power > 0; --power) multiply(10);
    }
    void shift_left(int bits)
    {
        if (zero() || bits == 0) return;
        const int limbs = bits / 32, rest = bits % 32;
        m_limbs[std::size_t(m_size + limbs)] = 0;
        // From the top down, so that each limb is read before it is overwritten.
        for (int i = m_size - 1; i >= 0; --i) {
            std::uint32_t limb = m_limbs[std::size_t(i)];
            // Without a rest this would shift by 32, which is undefined for a 32-bit limb.
            if (rest) m_limbs[std::size_t(i + limbs + 1)] |= limb >> (32 - rest);
            m_limbs[std::size_t(i + limbs)] = limb << rest;
        }
        for (int i = 0; i < limbs; ++i) m_limbs[std::size_t(i)] = 0;
        m_size += limbs + 1;
        trim();
    }
    // Subtracts a number no larger than this one.
    void subtract(const Whole& other)
    {
        std::int64_t borrow = 0;
        for (int i = 0; i < m_size; ++i) {
            std::int64_t difference = std::int64_t(m_limbs[std::size_t(i)]) -
                                      (i < other.m_size ? other.m_limbs[std::size_t(i)] : 0) - borrow;
            borrow = difference < 0;
            // A negative difference borrows 2^32 from the next limb: 3 - 5 leaves 4294967294 and a
            // borrow of 1.
            m_limbs[std::size_t(i)] = std::uint32_t(difference + (borrow << 32));
        }
        trim();
    }
    friend int compare(const Whole& a, const Whole& b)
    {
        if (a.m_size != b.m_size) return a.m_size < b.m_size ? -1 : 1;
        for (int i = a.m_size - 1; i >= 0; --i)
            if (a.m_limbs[std::size_t(i)] != b.m_limbs[std::size_t(i)])
                return a.m_limbs[std::size_t(i)] < b.m_limbs[std::size_t(i)] ? -1 : 1;
        return 0;
    }

  private:
    void trim()
    {
        while (m_size > 0 && m_limbs[std::size_t(m_size - 1)] == 0) --m_size;
    }
    std::array<std::uint32_t, 128> m_limbs;
    int m_size;
};

// numerator / denominator in whole numbers, for a quotient below 2^63, and how the remainder
// compares with half the denominator.
struct Quotient {
    std::uint64_t floor;
    int half; // -1 below half, 0 exactly half, 1 above

    std::uint64_t rounded() const { return floor + (half > 0 || (half == 0 && (floor & 1))); } // ties to even
};

// Binary long division. For 7 / 2 it takes away 4 and then 2, giving 3 with 1 left over; twice
// that equals the denominator, so half is 0 and rounded() goes to the even 4.
Quotient divide(Whole numerator, const Whole& denominator)
{
    std::uint64_t quotient = 0;
    // The difference in length gives the highest bit the quotient can have; 62 keeps it below
    // 2^63.
    for (int bit = std::clamp(numerator.bits() - denominator.bits(), 0, 62); bit >= 0; --bit) {
        Whole shifted = denominator;
        shifted.shift_left(bit);
        if (compare(numerator, shifted) >= 0) {
            numerator.subtract(shifted);
            quotient |= std::uint64_t(1) << bit;
        }
    }
    // Doubling the remainder avoids halving a denominator that may be odd.
    numerator.shift_left(1); // twice the remainder
    return {quotient, compare(numerator, denominator)};
}

// Holds up to 10^19; the callers here need 10^18 at most.
std::uint64_t ten_to(int power)
{
    std::uint64_t value = 1;
    while (power-- > 0) value *= 10;
    return value;
}

// The `digits` significant digits of a positive finite value, rounded, and the power of ten of
// the first: value is about digits_value * 10^(exponent - digits + 1).
struct Digits {
    std::uint64_t value;
    int exponent;
};

// The value must be above 0: for zero the loop would lower the exponent for ever. The sign bit
// must be clear as well, since the exponent is read as everything above bit 51.
Digits significant(double value, int digits)
{
    auto bits = std::bit_cast<std::uint64_t>(value);
    int biased = int(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    // The value is mantissa * 2^power_of_two: 1.0 has a biased exponent of 1023, so 2^52 * 2^-52.
    // Subnormals lack the implied top bit and share the power -1074.
    int power_of_two = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0) mantissa |= std::uint64_t(1) << 52;
    Whole numerator(mantissa), denominator(1);
    if (power_of_two > 0)
        numerator.shift_left(power_of_two);
    else
        denominator.shift_left(-power_of_two);
    // The power of ten of the first digit is this estimate or next to it.
    int exponent = int(std::floor((power_of_two + 63 - std::countl_zero(mantissa)) * 0.30102999566398));
    // Moves the exponent until the quotient has exactly the digits asked for. For 12 at two digits
    // the estimate is 0 and the quotient 120, too large; exponent 1 gives 12.
    for (;;) {
        int scale = exponent - digits + 1;
        Whole top = numerator, bottom = denominator;
        if (scale > 0)
            bottom.multiply_by_ten_to(scale);
        else
            top.multiply_by_ten_to(-scale);
        Quotient quotient = divide(top, bottom);
        if (quotient.floor < ten_to(digits - 1))
            --exponent;
        else if (quotient.floor >= ten_to(digits))
            ++exponent;
        else if (std::uint64_t rounded = quotient.rounded(); rounded == ten_to(digits))
            return {ten_to(digits - 1), exponent + 1}; // 9.999... rounded up to the next power
        else
            return {rounded, exponent};
    }
}

} // namespace

Written write(char* first, char* last, double value, Layout layout, int precision)
{
    char text[48];
    char* out = text;
    // The sign bit rather than a comparison, so that -0.0 keeps its minus.
    if (std::signbit(value)) *out++ = '-';
    value = std::fabs(value);
    if (std::isnan(value) || std::isinf(value)) {
        const char* word = std::isnan(value) ? "nan" : "inf";
        out = std::copy(word, word + 3, out);
    } else {
        // At most 18 digits follow from this, which is what keeps figures and text large enough.
        precision = std::clamp(precision, 0, 17);
        // In the general layout precision counts significant digits, otherwise the digits after
        // the point.
        int digits = layout == Layout::general ? std::max(precision, 1) : precision + 1;
        // Zero has no first digit to find, so it skips the search and prints as zeros.
        Digits found = value == 0 ? Digits{0, 0} : significant(value, digits);
        char figures[20];
        for (int i = digits; i-- > 0; found.value /= 10) figures[i] = char('0' + found.value % 10);
        // The rule of %g: 0.0001 is written out, 0.00001 becomes 1e-05.
        bool plain = layout == Layout::general && found.exponent >= -4 && found.exponent < digits;
        // Zeros before the point must stay: 100 at six digits has the figures 100000 and exponent
        // 2, so the trimming stops at three.
        int kept = digits; // %g drops trailing zeros
        if (layout == Layout::general)
            while (kept > 1 && figures[kept - 1] == '0' && (plain ? kept > found.exponent + 1 : true)) --kept;
        if (plain) {
            // 0.05 has exponent -2, so one zero goes between the point and the 5.
            if (found.exponent < 0) {
                out = std::copy_n("0.", 2, out);
                out = std::fill_n(out, -found.exponent - 1, '0');
                out = std::copy_n(figures, kept, out);
            } else {
                out = std::copy_n(figures, found.exponent + 1, out);
                if (kept > found.exponent + 1) {
                    *out++ = '.';
                    out = std::copy(figures + found.exponent + 1, figures + kept, out);
                }
            }
        } else {
            *out++ = figures[0];
            if (kept > 1) {
                *out++ = '.';
                out = std::copy(figures + 1, figures + kept, out);
            }
            int exponent = found.exponent;
            *out++ = 'e';
            *out++ = exponent < 0 ? '-' : '+';
            // At least two digits, as printf writes them, and a third only when needed.
            exponent = std::abs(exponent);
            if (exponent >= 100) *out++ = char('0' + exponent / 100);
            *out++ = char('0' + exponent / 10 % 10);
            *out++ = char('0' + exponent % 10);
        }
    }
    std::size_t length = std::size_t(out - text);
    // Checked before copying, so a buffer that is too small is left untouched.
    if (std::ptrdiff_t(length) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc{}};
}

// Reads the longest number at the start of the text and returns where it stopped, as
// std::from_chars does. A leading plus, "inf" and "nan" are not accepted; ".5" and "5." are.
Read read(const char* first, const char* last)
{
    const char* at = first;
    bool negative = at < last && *at == '-';
    if (negative) ++at;
    Whole whole(0);
    int significant_digits = 0;
    long long exponent = 0; // of the last digit kept
    bool any = false, point = false;
    for (; at < last; ++at) {
        if (*at == '.' && !point) {
            point = true;
            continue;
        }
        if (*at < '0' || *at > '9') break;
        any = true;
        // "12.5" becomes the whole number 125 with exponent -1.
        if (point) --exponent;
        // Leading zeros are not kept, but those after the point have already lowered the exponent:
        // "0.05" is 5 with exponent -2.
        if (significant_digits == 0 && *at == '0') continue;
        // Past 800 digits only an exactly halfway case could change, and no typed number has them.
        if (significant_digits < 800) {
            whole.multiply(10);
            whole.add(std::uint32_t(*at - '0'));
            ++significant_digits;
        } else {
            ++exponent; // a digit dropped: the kept ones stand for ten times as much
        }
    }
    if (!any) return {first, std::errc::invalid_argument, 0};
    if (at < last && (*at == 'e' || *at == 'E')) {
        // A separate pointer, so that an e without digits after it is left unread: "2em" gives 2
        // and stops at the e.
        const char* mark = at + 1;
        bool negative_power = mark < last && *mark == '-';
        if (mark < last && (*mark == '-' || *mark == '+')) ++mark;
        if (mark < last && *mark >= '0' && *mark <= '9') {
            long long power = 0;
            // Capped so that a long row of digits cannot overflow; the cap is far outside the
            // range of a double.
            for (; mark < last && *mark >= '0' && *mark <= '9'; ++mark)
                power = std::min(power * 10 + (*mark - '0'), 1'000'000LL);
            exponent += negative_power ? -power : power;
            at = mark;
        }
    }
    const double sign = negative ? -1.0 : 1.0;
    // Zero is a success whatever its exponent, and "-0" keeps its sign.
    if (whole.zero()) return {at, std::errc{}, sign * 0.0};
    long long magnitude = significant_digits + exponent; // the value is below 10^magnitude
    // These two exits also bound the powers of ten below, so that the numbers fit in a Whole.
    if (magnitude > 310) return {at, std::errc::result_out_of_range, sign * HUGE_VAL};
    if (magnitude < -330) return {at, std::errc::result_out_of_range, sign * 0.0};

    Whole numerator = whole, denominator(1);
    if (exponent > 0)
        numerator.multiply_by_ten_to(int(exponent));
    else
        denominator.multiply_by_ten_to(int(-exponent));
    // The power of two of the last of 53 bits: the quotient lands in [2^52, 2^53), or lower
    // among the smallest (subnormal) doubles.
    int power = std::max(numerator.bits() - denominator.bits() - 53, -1074);
    constexpr std::uint64_t lowest = std::uint64_t(1) << 52, beyond = std::uint64_t(1) << 53;
    std::uint64_t mantissa = 0;
    // For "1" the estimate is -53 and the quotient 2^53, just too large; at -52 it is 2^52, which
    // is kept.
    for (;;) {
        Whole top = numerator, bottom = denominator;
        if (power > 0)
            bottom.shift_left(power);
        else
            top.shift_left(-power);
        Quotient quotient = divide(top, bottom);
        if (quotient.floor >= beyond) {
            ++power;
        } else if (quotient.floor < lowest && power > -1074) {
            --power;
        } else {
            mantissa = quotient.rounded();
            break;
        }
    }
    if (mantissa == beyond) { // rounded up to the next power of two
        mantissa = lowest;
        ++power;
    }
    // The largest double is (2^53 - 1) * 2^971.
    if (power > 971) return {at, std::errc::result_out_of_range, sign * HUGE_VAL};
    // The text was not zero but rounds to it, which is reported as out of range.
    if (mantissa == 0) return {at, std::errc::result_out_of_range, sign * 0.0};
    // Undoes the unpacking in significant(): the implied top bit is taken off and 1075 added to
    // the power. A subnormal rounded up to 2^52 gets the biased exponent 1, the smallest normal
    // number.
    std::uint64_t bits = mantissa < lowest ? mantissa // subnormal, at the power -1074
                                           : (std::uint64_t(power + 1075) << 52) | (mantissa - lowest);
    return {at, std::errc{}, sign * std::bit_cast<double>(bits)};
}

} // namespace drills::decimal
