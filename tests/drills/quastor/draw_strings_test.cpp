// The Ohm's-law title's formulas as the drill draws them, on a bare page: letter outlines at
// scale 8, then flood strings that reach into each letter with scaled relative moves and
// absolute ones. A fill that missed its letter or found a gap in an outline would spread
// beyond the letters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drills/quastor/drawing.h"
#include "services/screen/draw_path.h"
#include "tests/services/guarded_page.h"

namespace drills::quastor {
namespace {

TEST(FormulaLetters, FloodsStayInsideTheirLetters)
{
    constexpr int fill_attributes[] = {8, 2, 3}; // as the fill strings name them
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("formula " + std::to_string(k));
        const int attribute = fill_attributes[k];
        auto target = std::make_unique<GuardedPage>();
        PathState state = pen_at(formulas[std::size_t(k)].x, formulas[std::size_t(k)].y);
        draw_path(target->page, state, formula_path(k));
        const PageBox letters = bounds_of(target->page, 15);
        draw_path(target->page, state, formulas[std::size_t(k)].fill);
        const PageBox filled = bounds_of(target->page, attribute);
        EXPECT_GE(filled.left, letters.left);
        EXPECT_LE(filled.right, letters.right);
        EXPECT_GE(filled.top, letters.top);
        EXPECT_LE(filled.bottom, letters.bottom);
        // Each of the three floods found a letter: more than one letter's worth of fill.
        EXPECT_GT(count_of(target->page, attribute), 3 * 40);
        EXPECT_EQ(target->at(0, 0), 0);
        EXPECT_TRUE(target->guards_intact());
    }
}

} // namespace
} // namespace drills::quastor
