// A limit on how often one address may ask: a bucket of `burst` requests for each address,
// refilled at `per_second`. A page sending the records it kept offline fits in the burst; a
// program flooding the server gets 429 and costs it next to nothing.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace drills {

class RateLimit {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimit(double burst, double per_second) : m_burst(burst), m_per_second(per_second) {}
    // Whether a request of that address may go on now (and takes one from its bucket).
    bool allow(const std::string& address, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    double m_burst;
    double m_per_second;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};

} // namespace drills
