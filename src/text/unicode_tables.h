// unicode_tables.h: the per-code-unit tables behind case.h and char_class.h, built once from
// utf8proc on first use. Internal to the text folder: callers use ToUpper, IsAlphaNumeric and
// the others.
#pragma once

#include <array>
#include <cstdint>

namespace pshelp {
namespace text {
namespace detail {

struct UnicodeTables {
    std::array<char16_t, 0x10000> upper;      // simple upper-case mapping of every code unit
    std::array<char16_t, 0x10000> lower;      // simple lower-case mapping
    std::array<std::uint8_t, 0x10000> alnum;  // 1 for a letter (L*) or decimal digit (Nd)
    bool asciiFoldSource[128];                // some unit at or above 0x80 upper-cases to it
};

const UnicodeTables& GetUnicodeTables();

}  // namespace detail
}  // namespace text
}  // namespace pshelp
