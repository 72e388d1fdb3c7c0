// Names of the display colours, as a screen reader reads a block of colour.
#include <gtest/gtest.h>

#include "services/screen/colour_name.h"

namespace drills {
namespace {

TEST(ColourName, NamesTheColoursTheDrillsShow)
{
    struct Case {
        int colour_number;
        const char* name;
    };
    const Case cases[] = {
        {0, "black"},  {63, "white"},  {7, "grey"},          {56, "dark grey"},
        {20, "brown"}, {44, "red"},    {52, "orange"},       {2, "green"},
        {25, "blue"},  {1, "blue"},    {46, "light orange"}, {32, "dark red"},
        {3, "cyan"},   {5, "magenta"}, {62, "light yellow"}, {64 + 44, "red"}, // only the low six bits count
    };
    for (const Case& test : cases)
        EXPECT_EQ(colour_name(test.colour_number), test.name) << test.colour_number;
}

} // namespace
} // namespace drills
