// A screen to letter on, and checks of lettering from the 8 x 8 font against the glyph
// bitmaps, pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include "services/backends/headless/headless.h"
#include "services/display.h"
#include "services/screen/font.h"

namespace drills {

class LetteringTest : public ::testing::Test {
  protected:
    LetteringTest() { display.open_screen(0, 0); }

    int pixel(int x, int y) const { return display.page(0)[pixel_index(x, y)]; }

    // True when the 8 x 8 cell at (x, y) shows the glyph of code in attribute over background.
    void expect_glyph(int code, int x, int y, int attribute, int background) const
    {
        for (int row = 0; row < 8; ++row) {
            if (on_screen(x, y + row)) {
                EXPECT_EQ(pixel(x, y + row), background) << "first column, row " << row;
            }
            for (int bit = 7; bit >= 1; --bit) {
                if (!on_screen(x + 8 - bit, y + row)) continue;
                bool set = glyph_font[code][row] >> bit & 1;
                EXPECT_EQ(pixel(x + 8 - bit, y + row), set ? attribute : background)
                    << "code " << code << " row " << row << " bit " << bit;
            }
        }
    }

    int count_attribute(int x1, int y1, int x2, int y2, int attribute) const
    {
        int count = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) count += pixel(x, y) == attribute;
        return count;
    }

    HeadlessBackend backend{HeadlessOptions{}};
    Display display{backend};
};

} // namespace drills
