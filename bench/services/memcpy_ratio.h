// A benchmark's figure beside a memcpy of the same output size, timed in the same run: the
// machine's speed and load cancel out of the ratio, which can be held to a target.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace drills {

// How many times longer a call of work takes than a memcpy of bytes: the median of rounds in
// which the two run in turn.
template <class Work>
double times_memcpy(Work&& work, std::size_t bytes)
{
    using Clock = std::chrono::steady_clock;
    constexpr int rounds = 15;
    constexpr int calls = 20;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes);
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        auto started = Clock::now();
        for (int call = 0; call < calls; ++call) {
            work();
            benchmark::ClobberMemory();
        }
        auto worked = Clock::now();
        for (int call = 0; call < calls; ++call) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        auto copied = Clock::now();
        ratios.push_back(std::chrono::duration<double>(worked - started).count() /
                         std::chrono::duration<double>(copied - worked).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + rounds / 2, ratios.end());
    return ratios[rounds / 2];
}

// "2.1 x memcpy (224000 bytes)": the ratio as a benchmark's label.
inline std::string memcpy_label(double ratio, std::size_t bytes)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f x memcpy (%zu bytes)", ratio, bytes);
    return text;
}

inline const char* verdict(bool met)
{
    return met ? "ok" : "MISSED";
}

} // namespace drills
