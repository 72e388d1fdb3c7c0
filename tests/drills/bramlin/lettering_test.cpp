// The circuit labels lettered with two-character values moved towards the middle of their slots.
#include "drills/bramlin/drawing.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

#include "tests/drills/lettering_fixture.h"

namespace drills {
namespace {

TEST_F(LetteringTest, ShiftedListMovesTwoCharacterTextsAmongTheFirstThirteen)
{
    struct Case {
        std::size_t slot; // from 0
        const char* text;
        int drawn_at;
    };
    const std::array<Case, 5> cases{{
        {0, "R1", 30},   // two characters: moved
        {1, "5", 20},    // one: stays
        {2, "2.5A", 20}, // four: stays
        {12, "9V", 30},  // the thirteenth label still moves
        {13, "R2", 20},  // from the fourteenth on, never
    }};
    for (const Case& test : cases) {
        display.clear_screen();
        std::array<FontLabel, 17> labels{};
        for (auto& label : labels) label = {"", 5, 5};
        labels[test.slot] = {test.text, 20, 100};
        bramlin::draw_font_labels_shifted(display, labels, 1);
        std::string_view text = test.text;
        EXPECT_EQ(labels[test.slot].x, test.drawn_at + 8 * int(text.size())) << test.text;
        for (std::size_t i = 0; i < text.size(); ++i)
            expect_glyph(text[i], test.drawn_at + 8 * int(i), 100, 1, 0);
        EXPECT_EQ(count_attribute(0, 0, 639, 99, 1), 0) << test.text;
    }
}

} // namespace
} // namespace drills
