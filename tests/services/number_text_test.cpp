/*
 * Checks the conversion between numbers and text in both directions. Reading takes the longest
 * number at the start of a text, ignores the rest and gives 0 if there is none. Writing gives at
 * most seven significant digits, led by a minus sign or a blank.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "services/text/number_text.h"

using drills::number_to_text;
using drills::text_to_number;

TEST(TextToNumber, ReadsTheLongestLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // In "  -1.5E+2x" the blanks are skipped and reading stops at x, giving -150. An exponent
    // without digits is dropped, so "3E+" is 3, while "E3" has no digits before the E and is 0.
    const Case cases[] = {
        {"4700", 4700},     {"  04700", 4700}, {"1-2", 1},
        {"1.2.3", 1.2},     {"E3", 0},         {".", 0},
        {"-", 0},           {"", 0},           {"2.5E7", 25000000},
        {"2.5e-3", 0.0025}, {"-.5", -0.5},     {"+7", 7},
        {"5.", 5},          {"3E", 3},         {"3E+", 3},
        {"12abc", 12},      {"4 7", 4},        {"  -1.5E+2x", -150},
        {"0.15", 0.15},     {"1E-400", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(text_to_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToNumber, HugeExponentIsInfinityNotACrash)
{
    EXPECT_TRUE(std::isinf(text_to_number("1E99999")));
    EXPECT_TRUE(std::isinf(text_to_number("-9E400")));
    EXPECT_LT(text_to_number("-9E400"), 0);
    EXPECT_EQ(text_to_number(std::string(5000, '9')), INFINITY);
}

TEST(TextToNumber, OutOfRangeIsDecidedByTheWholeMagnitudeNotTheExponentSign)
{
    const std::string zeros(400, '0');
    struct Case {
        std::string text;
        double value;
    };
    // Digits and exponent must be weighed together: 1 with 400 zeros and E-50 is 1E350, beyond a
    // double's largest value of about 1.8E308, so it is infinite despite the negative exponent.
    // With E-399 the same digits come to 10.
    const Case cases[] = {
        {"." + zeros + "3", 0},           // about 3E-401
        {"1" + zeros + "E-50", INFINITY}, // 1E350
        {"-1" + zeros + "E-50", -INFINITY},
        {"." + zeros + "3E+50", 0},         // about 3E-351
        {"." + zeros + "3E+800", INFINITY}, // about 3E+399
        {"1" + zeros + "E-800", 0},         // 1E-400
        {"0" + zeros + "E999", 0},          // no significant digit at all
        {"1" + zeros + "E-399", 10},        // in range after all
        {"." + zeros + "5E401", 5},
    };
    // Exact comparison, so a tiny remainder in place of 0 would fail.
    for (const Case& c : cases)
        EXPECT_EQ(text_to_number(c.text), c.value)
            << c.text.substr(0, 12) << "... (" << c.text.size() << " bytes)";
}

TEST(NumberToText, SevenDigitsBlankOrSignNoLeadingZero)
{
    struct Case {
        double value;
        const char* text;
    };
    // The plain form ends where seven digits no longer suffice: 9999999 stays plain and 10000000
    // becomes 1E+07. On the small side .0001 is plain and 0.00006 becomes 6E-05. Longer fractions
    // are rounded, as 2/3 to .6666667, and negative zero gets a blank like zero.
    const Case cases[] = {
        {0.15, " .15"},       {9100000, " 9100000"},  {100000, " 100000"},
        {0.0417, " .0417"},   {499.2, " 499.2"},      {0, " 0"},
        {-0.0, " 0"},         {-0.5, "-.5"},          {25000000, " 2.5E+07"},
        {0.00006, " 6E-05"},  {0.0001, " .0001"},     {9999999, " 9999999"},
        {10000000, " 1E+07"}, {1.0 / 3, " .3333333"}, {2.0 / 3, " .6666667"},
        {-1234.5, "-1234.5"}, {1e-20, " 1E-20"},      {123456789, " 1.234568E+08"},
        {4700, " 4700"},      {0.1, " .1"},
    };
    for (const Case& c : cases) EXPECT_EQ(number_to_text(c.value), c.text) << c.value;
}
