// A page with guard bytes on both sides, to see that nothing is written outside it, and what
// tests of drawings read from a page: the box around an attribute's pixels, their count, and
// a pen placed for a draw string.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>

#include "services/screen/draw_path.h"
#include "services/screen/screen.h"

struct GuardedPage {
    std::array<std::uint8_t, 8192> before;
    drills::Page page;
    std::array<std::uint8_t, 8192> after;

    GuardedPage()
    {
        before.fill(0xA5);
        after.fill(0xA5);
        page.fill(0);
    }
    bool guards_intact() const
    {
        auto intact = [](const auto& guard) {
            return std::all_of(guard.begin(), guard.end(), [](std::uint8_t byte) { return byte == 0xA5; });
        };
        return intact(before) && intact(after);
    }
    int at(int x, int y) const { return page[drills::pixel_index(x, y)]; }
};

struct PageBox {
    int left = drills::screen_width;
    int top = drills::screen_height;
    int right = -1;
    int bottom = -1;
    bool operator==(const PageBox&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PageBox& box)
{
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

// The bounding box of the pixels that are `attribute`.
inline PageBox bounds_of(const drills::Page& page, int attribute)
{
    PageBox box;
    for (int y = 0; y < drills::screen_height; ++y) {
        for (int x = 0; x < drills::screen_width; ++x) {
            if (page[drills::pixel_index(x, y)] != attribute) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

inline int count_of(const drills::Page& page, int attribute)
{
    return static_cast<int>(std::count(page.begin(), page.end(), attribute));
}

inline drills::PathState pen_at(int x, int y)
{
    drills::PathState state;
    state.x = x;
    state.y = y;
    return state;
}
