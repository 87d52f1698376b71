#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The q-quantile (0 … 1) of the values, interpolated between the two nearest ranks.
inline double quantile(std::vector<double> values, double q)
{
    std::ranges::sort(values);
    const double at = q * double(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - std::floor(at));
}
