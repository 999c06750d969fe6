#pragma once

#include <algorithm>
#include <vector>

namespace qdx::bench {

// The median of the figures of one run; 0 when there are none.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace qdx::bench
