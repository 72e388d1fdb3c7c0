// The drills' random generator: SplitMix64, seeded from the bit pattern of a double, so the
// same seed gives the same sequence on every machine.
#pragma once

#include <bit>
#include <cstdint>

namespace drills {

class Random {
  public:
    void seed(double value) { m_state = std::bit_cast<std::uint64_t>(value); }
    // A double in [0, 1): the top 53 bits of the next 64-bit output.
    double next_unit() { return double(next() >> 11) * 0x1.0p-53; }
    // The generator's whole state, to go on later from where it stands.
    std::uint64_t state() const { return m_state; }
    void set_state(std::uint64_t state) { m_state = state; }

  private:
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t m_state = 0;
};

} // namespace drills
