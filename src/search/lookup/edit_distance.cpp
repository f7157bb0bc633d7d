// edit_distance.cpp: the distance table a column at a time in 64 bits (the pattern's units
// are the rows; each bit tells whether a cell is one more or one less than the cell above),
// and the plain table for longer patterns.
#include "search/lookup/edit_distance.h"

#include <algorithm>

namespace pshelp {

namespace {

constexpr std::size_t kBits = 64;

}  // namespace

EditDistanceFrom::EditDistanceFrom(std::u16string_view pattern) : m_Pattern(pattern) {
    if (pattern.empty() || pattern.size() > kBits) return;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char16_t unit = pattern[i];
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (unit < 128) {
            m_Ascii[unit] |= bit;
            continue;
        }
        auto found = std::find_if(m_Other.begin(), m_Other.end(),
                                  [unit](const auto& entry) { return entry.first == unit; });
        if (found == m_Other.end()) {
            m_Other.emplace_back(unit, bit);
        } else {
            found->second |= bit;
        }
    }
}

std::size_t EditDistanceFrom::To(std::u16string_view text, std::size_t limit) const {
    const std::size_t m = m_Pattern.size(), n = text.size();
    if ((m > n ? m - n : n - m) > limit) return limit + 1;
    if (m == 0) return n;
    if (m > kBits) return EditDistanceByCells(m_Pattern, text, limit);

    // Vertical deltas of the current column as bit sets: up (+1) and down (-1) per row.
    std::uint64_t up = ~std::uint64_t{0}, down = 0;
    const std::uint64_t last = std::uint64_t{1} << (m - 1);
    std::size_t score = m;  // the bottom cell of the current column
    for (std::size_t j = 0; j < n; ++j) {
        const std::uint64_t equal = Positions(text[j]);
        const std::uint64_t xv = equal | down;
        const std::uint64_t xh = (((equal & up) + up) ^ up) | equal;
        std::uint64_t rightUp = down | ~(xh | up);
        std::uint64_t rightDown = up & xh;
        if (rightUp & last) {
            ++score;
        } else if (rightDown & last) {
            --score;
        }
        // The top row grows by one a column: the first row's delta is always up.
        rightUp = (rightUp << 1) | 1;
        rightDown <<= 1;
        up = rightDown | ~(xv | rightUp);
        down = rightUp & xv;
        // Each column left can lower the bottom cell by one at most.
        if (score > limit + (n - 1 - j)) return limit + 1;
    }
    return std::min(score, limit + 1);
}

std::size_t EditDistanceByCells(std::u16string_view a, std::u16string_view b, std::size_t limit) {
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    std::vector<std::size_t> row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) row[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t rowMin = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t above = row[j];
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
            rowMin = std::min(rowMin, row[j]);
        }
        if (rowMin > limit) return limit + 1;
    }
    return std::min(row[m], limit + 1);
}

}  // namespace pshelp
