// The browser build's exact decimal conversions give the C library's text and values.
#include "services/backends/web/decimal.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using drills::decimal::Layout;

// Compares the decimal conversions with the C library's, which serves as the reference: written()
// against printed() for output, and read() against strtod for input. Both tests mix chosen edge
// cases with thousands of random ones from a fixed seed, so a failure comes back on the next run.
// Output is compared as text, input by the bits of the value and by where reading stopped.
std::string written(double value, Layout layout, int precision)
{
    char text[64];
    drills::decimal::Written out = drills::decimal::write(text, text + sizeof text, value, layout, precision);
    EXPECT_EQ(out.error, std::errc{});
    return std::string(text, out.end);
}

std::string printed(double value, Layout layout, int precision)
{
    char text[64];
    std::snprintf(text, sizeof text, layout == Layout::general ? "%.*g" : "%.*e", precision, value);
    return text;
}

TEST(Decimal, WritesAsPrintfDoes)
{
    std::mt19937_64 random(38);
    // Every kind of value: random floats (the drills' numbers), random doubles, whole numbers
    // and halves that end in a tie, and the edges.
    std::vector<double> values = {0.0,       -0.0,      1e-5,     0.0001, 0.5,    123456.5,
                                  1234567.5, 9999999.5, 12345665, 1e100,  5e-324, 1.7976931348623157e308,
                                  0.1,       99.99995};
    for (int i = 0; i < 20000; ++i) {
        // Random bits taken as a float reach every size of number, not just a narrow range.
        // Infinities and NaNs come up too and are left out.
        float single = std::bit_cast<float>(std::uint32_t(random()));
        if (std::isfinite(single)) values.push_back(single);
        double any = std::bit_cast<double>(random());
        if (std::isfinite(any)) values.push_back(any);
        // Odd rounds add a half. 1234567.5 at seven digits, for example, lies exactly between two
        // results, so the rule for ties decides.
        values.push_back(double(random() % 100000000) + (i % 2 ? 0.5 : 0));
    }
    // Each value is tried at six precisions in two layouts, so twelve comparisons, and the first
    // mismatch ends the test.
    for (double value : values)
        for (int precision : {0, 1, 3, 7, 12, 17})
            for (Layout layout : {Layout::general, Layout::scientific})
                ASSERT_EQ(written(value, layout, precision), printed(value, layout, precision))
                    << value << " to " << precision;
}

TEST(Decimal, ReadsAsStrtodDoes)
{
    std::mt19937_64 random(38);
    // Some texts stop early: "1e" is read as 1 with the "e" left over. 9007199254740993 is 2^53 +
    // 1, which no double holds. 2.4703282292062328e-324 is just over half the smallest double, so
    // it rounds up to that instead of to zero.
    std::vector<std::string> texts = {"0",
                                      "0.0",
                                      "-0",
                                      "5.",
                                      ".5",
                                      "1e",
                                      "1e+",
                                      "007",
                                      "0.1",
                                      "2.2250738585072011e-308",
                                      "4.9406564584124654e-324",
                                      "2.4703282292062328e-324",
                                      "1.7976931348623157e308",
                                      "9007199254740993",
                                      "123456789012345678901234567890",
                                      "3.3E3x",
                                      "1.2.3"};
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 3 ? "" : "-";
        int digits = 1 + int(random() % 12);
        for (int k = 0; k < digits; ++k) text += char('0' + random() % 10);
        // The point lands after the first digit at the earliest: "123" can become "1.23", "12.3"
        // or "123.".
        if (random() % 2) text.insert(text.size() - random() % digits, 1, '.');
        if (random() % 3 == 0) {
            text += random() % 2 ? "e-" : "E";
            // Exponents up to 329 go past both ends of a double's range.
            text += std::to_string(random() % 330);
        }
        texts.push_back(text);
        char printed_double[32];
        // The mask clears the sign and the lowest exponent bit, so the exponent is never all ones
        // and the value is always finite. Seventeen digits are enough to get the same double back.
        std::snprintf(printed_double, sizeof printed_double, "%.17g",
                      std::bit_cast<double>(random() & 0x7fefffffffffffff));
        texts.emplace_back(printed_double);
    }
    for (const std::string& text : texts) {
        char* end = nullptr;
        double expected = std::strtod(text.c_str(), &end);
        drills::decimal::Read read = drills::decimal::read(text.data(), text.data() + text.size());
        // Both must stop at the same character, also when part of the text is left over.
        EXPECT_EQ(read.end - text.data(), end - text.c_str()) << text;
        // strtod gives zero or infinity when a value is out of range, where read() may report an
        // error instead. Either is accepted here. Zeros are compared with ==, so their sign isn't
        // checked.
        if (expected == 0 || std::isinf(expected))
            EXPECT_TRUE(read.error == std::errc{} ? read.value == expected
                                                  : read.error == std::errc::result_out_of_range)
                << text;
        else
            EXPECT_EQ(std::bit_cast<std::uint64_t>(read.value), std::bit_cast<std::uint64_t>(expected))
                << text;
    }
    // Without a single digit there is no number, whatever sign, point or exponent is there.
    for (const char* nothing : {"", "-", ".", "e5", "-.e1"})
        EXPECT_EQ(drills::decimal::read(nothing, nothing + std::strlen(nothing)).error,
                  std::errc::invalid_argument)
            << nothing;
}

} // namespace
