// The buckets of the rate limit, forgotten once full again so that the table stays small.
#include "tools/serve/rate_limit.h"

#include <algorithm>

namespace drills {

bool RateLimit::allow(const std::string& address, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    auto refilled = [&](const Bucket& bucket) {
        double seconds = std::chrono::duration<double>(now - bucket.at).count();
        return std::min(m_burst, bucket.tokens + std::max(0.0, seconds) * m_per_second);
    };
    // A bucket full again is the same as none: drop those now and then.
    if (m_buckets.size() > 4096)
        std::erase_if(m_buckets, [&](const auto& entry) { return refilled(entry.second) >= m_burst; });
    auto [entry, added] = m_buckets.try_emplace(address, Bucket{m_burst, now});
    Bucket& bucket = entry->second;
    bucket.tokens = refilled(bucket);
    bucket.at = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

} // namespace drills
