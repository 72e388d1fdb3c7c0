// Readings and their check: the value each range and pointer position expects, its tolerance,
// answers at and just beyond both ends of it, the reading shown after the face, and, over every
// range and position, that a typed value exactly one tolerance away counts right.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "drills/halvane/reading.h"
#include "services/text/number_text.h"
#include "tests/drills/halvane/halvane_run.h"

namespace drills::testing {
namespace {

struct Case {
    int range_no, pointer_pos;
    float X, T;
    const char* shown; // row 19 from column 47
    std::vector<const char*> right, wrong;
};

TEST(HalvaneReading, AnswersAtTheEndsOfTheToleranceCountRightAndJustBeyondWrong)
{
    const Case cases[] = {
        {5, 1, 3, 3, " 3  VOLTS", {"0", "6", "3"}, {"7", "6.01"}},                           // 1500 V
        {8, 599, 499, 1, " 499.2  VOLTS", {"498", "500", "499.2"}, {"497", "501", "500.1"}}, // 500 V
        {3,
         300,
         25,
         0.1f,
         " 25  VOLTS",
         {"24.9", "25.1", "24.95", "25.05"},
         {"24.8", "25.2", "24.89", "25.11"}},
        {1, 500, 0.041f, 0.001f, " .0417  VOLTS", {".040", ".042", "0.0417"}, {".039", ".043", ".0421"}},
        {2, 333, 0.83f, 0.01f, " .833  VOLTS", {".82", ".84"}, {".81", ".85"}},     // below 1: 4 characters
        {2, 555, 1.38f, 0.01f, " 1.387  VOLTS", {"1.37", "1.39"}, {"1.36", "1.4"}}, // 32-bit: 1.3874999
        {4, 100, 0.025f, 0.001f, " .025  VOLTS", {".024", ".026"}, {".023", ".027"}},
        {10, 599, 0.49f, 0.01f, " .499  VOLTS", {".48", ".5"}, {".47", ".51"}},
        {6, 250, 2.08f, 0.1f, " 2.08  VOLTS", {"1.98", "2.18"}, {"1.97", "2.19"}}, // two decimals below 10
        {7, 599, 14.9f, 0.1f, " 14.98  VOLTS", {"14.8", "15"}, {"14.7", "15.1"}},
        {9, 600, 150, 1, " 150  VOLTS", {"149", "151"}, {"148", "152"}},
        {4, 0, 0, 0.001f, " 0  VOLTS", {"0", "", ".001"}, {".002"}},               // empty counts 0
        {2, 480, 1.2f, 0.01f, " 1.2  VOLTS", {"1.2.3", "1.21"}, {"1.23", "1..2"}}, // the leading number
    };
    for (const Case& c : cases) {
        double clock = clock_for({{c.range_no, c.pointer_pos}});
        for (bool expect_right : {true, false})
            for (const char* answer : expect_right ? c.right : c.wrong) {
                SCOPED_TRACE("range " + std::to_string(c.range_no) + ", p " + std::to_string(c.pointer_pos) +
                             ", answer \"" + answer + "\"");
                HalvaneRun run(std::string("x") + answer + "{Enter}", clock);
                ASSERT_EQ(run.ending, "waiting for a key");
                EXPECT_EQ(run.drill().reading.X, c.X);
                EXPECT_EQ(run.drill().reading.T, c.T);
                EXPECT_EQ(run.smiled(), expect_right);
                EXPECT_EQ(run.frowned(), !expect_right);
                EXPECT_EQ(run.text(19, 47, 20),
                          std::string(c.shown) + std::string(20 - std::strlen(c.shown), ' '));
                EXPECT_EQ(run.ink(19, 47, int(std::strlen(c.shown))), std::set<int>{15});
            }
    }
}

TEST(HalvaneReading, TheToleranceBelongsToTheRangeNotToTheProblemBefore)
{
    // A 1500 V problem (T = 3) first, then the .05 V range: 3 V away is still far off.
    double clock = clock_for({{5, -1}, {1, 500}});
    HalvaneRun wide("x0{Enter}1.043{Enter}", clock);
    ASSERT_EQ(wide.ending, "waiting for a key");
    EXPECT_EQ(wide.drill().range_no, 1);
    EXPECT_TRUE(wide.frowned());
    HalvaneRun near("x0{Enter}1.042{Enter}", clock);
    EXPECT_TRUE(near.smiled());
}

TEST(HalvaneReading, OneToleranceAwayCountsRightOnEveryRangeAndPosition)
{
    using namespace halvane;
    const RangeTable table = read_range_table(range_table_text);
    for (int range_no = 1; range_no <= range_count; ++range_no) {
        const RangeEntry& range = table[range_no - 1];
        for (int p = 0; p <= 600; ++p) {
            const Reading reading = work_out_reading(range, range_settings[range_no - 1], p);
            // The answer texts a student types for X − T, X + T and a hundredth of a place beyond.
            auto typed = [&](double value) {
                char text[32];
                std::snprintf(text, sizeof text, "%.*f", range.places + 2, value);
                return text_to_number(text);
            };
            const double unit = std::pow(10.0, -range.places);
            const double X = text_to_number(number_to_text(reading.X)), T = reading.T;
            SCOPED_TRACE("range " + std::to_string(range_no) + ", p " + std::to_string(p));
            ASSERT_TRUE(is_within_tolerance(typed(X - T), reading, range.places));
            ASSERT_TRUE(is_within_tolerance(typed(X + T), reading, range.places));
            ASSERT_FALSE(is_within_tolerance(typed(X + T + unit / 100), reading, range.places));
            if (X - T - unit / 100 >= 0) {
                ASSERT_FALSE(is_within_tolerance(typed(X - T - unit / 100), reading, range.places));
            }
            // r is V to the rounding factor's decimals and X is r cut to the places asked, both
            // fixed-point texts without an exponent.
            ASSERT_EQ(number_to_text(reading.r).find('E'), std::string::npos);
            ASSERT_LE(reading.X, reading.r);
            ASSERT_LT(reading.r - reading.X, 10 * unit);
        }
    }
}

TEST(HalvaneReading, TheRangeTableReadsAsTenPairs)
{
    using namespace halvane;
    const RangeTable table = read_range_table(range_table_text);
    const float full_scales[] = {.05f, 1.5f, 50, .15f, 1500, 5, 15, 500, 150, .5f};
    const int places[] = {3, 2, 1, 3, 0, 1, 1, 0, 0, 2};
    for (int k = 0; k < range_count; ++k) {
        EXPECT_EQ(table[k].full_scale, full_scales[k]) << k;
        EXPECT_EQ(table[k].places, places[k]) << k;
    }
}

} // namespace
} // namespace drills::testing
