// A drill's shuffled deck of problem numbers and the position of the problem in play. A
// shuffle fills the positions with 1..N in ascending order, then swaps each position j, from
// 1 to N, with position floor(N × random_unit) + 1, and starts again at position 1. A deck
// that reseeds seeds the random generator from the clock before each shuffle; the others
// leave seeding to their drill. The deck keeps the display told of its order and position, for
// the resume state each graded question carries, and restores both from one.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "drills/common/resumed_play.h"
#include "services/display.h"
#include "services/results/round.h"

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
        tell(display);
    }

    // On to the next position; after the last, a new shuffle, and false.
    bool next(Display& display)
    {
        if (m_position < count) {
            ++m_position;
            tell(display);
            return true;
        }
        shuffle(display);
        return false;
    }

    // The order and position a resume state gives (order: a permutation of 1..N, checked by
    // the state's parser; position 1..N).
    void restore(Display& display, const std::vector<int>& order, int position)
    {
        for (int k = 0; k < count && k < int(order.size()); ++k)
            m_order[std::size_t(k)] = order[std::size_t(k)];
        m_position = position >= 1 && position <= count ? position : 1;
        tell(display);
    }

    // Goes on from a resume state: what it carries of the play (take_up_play), then the
    // state's order and position, or a new shuffle when the state starts a round. Returns the
    // outcomes of the questions of the problem in play that are graded already.
    std::vector<bool> resume(Display& display, const ResumeState& state, const RoundRules& rules)
    {
        take_up_play(display, state);
        if (state.order.empty()) {
            shuffle(display);
            return {};
        }
        restore(display, state.order, state.deck_position(rules));
        return {state.answered.end() - state.settled_questions(rules), state.answered.end()};
    }

    int current() const { return m_order[std::size_t(m_position - 1)]; } // the problem in play
    int position() const { return m_position; }                          // 1..N
    const std::array<int, count_>& order() const { return m_order; }     // a permutation of 1..N

  private:
    void tell(Display& display) const
    {
        display.set_deck_place(std::vector<int>(m_order.begin(), m_order.end()), m_position);
    }

    DeckSeeding m_seeding;
    std::array<int, count_> m_order{};
    int m_position = 1;
};

} // namespace drills
