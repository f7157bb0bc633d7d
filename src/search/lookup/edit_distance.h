// edit_distance.h: the Levenshtein distance (insertions, deletions and substitutions of one
// unit each) from one word to many others, as the lookup measures near words and names.
// A word of up to 64 units is compared a column of the distance table at a time in the bits
// of one machine word; a longer one cell by cell.
//
//   const EditDistanceFrom from(u"CHILDITM");
//   if (from.To(u"CHILDITEM", 2) <= 2) ...;  // 1
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pshelp {

class EditDistanceFrom {
  public:
    explicit EditDistanceFrom(std::u16string_view pattern);

    // The distance from the pattern to `text`, or limit + 1 when it is more than `limit`.
    std::size_t To(std::u16string_view text, std::size_t limit) const;

  private:
    // The bits of the pattern's positions that hold `unit`.
    std::uint64_t Positions(char16_t unit) const {
        if (unit < 128) return m_Ascii[unit];
        for (const auto& [other, bits] : m_Other) {
            if (other == unit) return bits;
        }
        return 0;
    }

    std::u16string m_Pattern;
    std::uint64_t m_Ascii[128] = {};
    std::vector<std::pair<char16_t, std::uint64_t>> m_Other;  // units from 128 on
};

// The distance from a to b, or limit + 1 when it is more than `limit`, cell by cell.
std::size_t EditDistanceByCells(std::u16string_view a, std::u16string_view b, std::size_t limit);

}  // namespace pshelp
