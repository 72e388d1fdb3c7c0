// The shuffled order of a drill's problems: positions filled with 1..N in ascending order,
// then each position j, from 1 to N, swapped with position floor(N × random_unit) + 1.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "services/display.h"

namespace drills {

template <typename Number, std::size_t count_>
void shuffle_problems(Display& display, std::array<Number, count_>& order)
{
    const int count = int(order.size());
    for (int k = 1; k <= count; ++k) order[std::size_t(k - 1)] = Number(k);
    for (int j = 1; j <= count; ++j) {
        int partner = int(std::floor(count * display.random_unit())) + 1;
        std::swap(order[std::size_t(partner - 1)], order[std::size_t(j - 1)]);
    }
}

} // namespace drills
