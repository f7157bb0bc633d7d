// median.h: the median the benchmarks report, of a copy of the figures (the upper of the two
// middle ones when their number is even).
#pragma once

#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
