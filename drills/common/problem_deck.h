// A drill's shuffled deck of problem numbers and the position of the problem in play. A
// shuffle fills the positions with 1..N in ascending order, then swaps each position j, from
// 1 to N, with position floor(N × random_unit) + 1, and starts again at position 1. A deck
// that reseeds seeds the random generator from the clock before each shuffle; the others
// leave seeding to their drill.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "services/display.h"

namespace drills {

enum class DeckSeeding { each_shuffle, by_drill };

template <std::size_t count_>
class ProblemDeck {
  public:
    static constexpr int count = int(count_);

    explicit ProblemDeck(DeckSeeding seeding) : m_seeding(seeding) {}

    void shuffle(Display& display)
    {
        if (m_seeding == DeckSeeding::each_shuffle) display.seed_random(display.clock_seconds());
        for (int k = 1; k <= count; ++k) m_order[std::size_t(k - 1)] = k;
        for (int j = 1; j <= count; ++j) {
            int partner = int(std::floor(count * display.random_unit())) + 1;
            std::swap(m_order[std::size_t(partner - 1)], m_order[std::size_t(j - 1)]);
        }
        m_position = 1;
    }

    // On to the next position; after the last, a new shuffle, and false.
    bool next(Display& display)
    {
        if (m_position < count) {
            ++m_position;
            return true;
        }
        shuffle(display);
        return false;
    }

    int current() const { return m_order[std::size_t(m_position - 1)]; } // the problem in play
    int position() const { return m_position; }                          // 1..N
    const std::array<int, count_>& order() const { return m_order; }     // a permutation of 1..N

  private:
    DeckSeeding m_seeding;
    std::array<int, count_> m_order{};
    int m_position = 1;
};

} // namespace drills
