// A page with guard bytes on both sides, to see that nothing is written outside it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "services/screen.h"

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
