// unicode_tables.cpp: building the case mapping and letter/digit tables from utf8proc.
#include "text/unicode_tables.h"

#include <utf8proc.h>

#include <type_traits>

namespace pshelp {
namespace text {
namespace detail {

namespace {

char16_t MapUnit(std::uint32_t c, utf8proc_int32_t mapped) {
    // Surrogates stand for themselves; a mapping that would leave the BMP keeps the unit.
    if (c >= 0xD800 && c <= 0xDFFF) return static_cast<char16_t>(c);
    if (mapped < 0 || mapped > 0xFFFF || (mapped >= 0xD800 && mapped <= 0xDFFF))
        return static_cast<char16_t>(c);
    return static_cast<char16_t>(mapped);
}

static_assert(std::is_trivially_destructible<UnicodeTables>::value,
              "the tables outlive every user");

void BuildTables(UnicodeTables* tables) {
    for (bool& source : tables->asciiFoldSource) source = false;
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
        const auto cp = static_cast<utf8proc_int32_t>(c);
        tables->upper[c] = MapUnit(c, utf8proc_toupper(cp));
        // utf8proc upper-cases U+00DF to U+1E9E, which the Unicode simple mapping (and
        // Windows) does not: sharp s has no single-character upper case.
        if (c == 0x00DF) tables->upper[c] = 0x00DF;
        if (c >= 0x80 && tables->upper[c] < 0x80) tables->asciiFoldSource[tables->upper[c]] = true;
        tables->lower[c] = MapUnit(c, utf8proc_tolower(cp));
        bool alnum = false;
        if (c < 0xD800 || c > 0xDFFF) {
            switch (utf8proc_category(cp)) {
                case UTF8PROC_CATEGORY_LU:
                case UTF8PROC_CATEGORY_LL:
                case UTF8PROC_CATEGORY_LT:
                case UTF8PROC_CATEGORY_LM:
                case UTF8PROC_CATEGORY_LO:
                case UTF8PROC_CATEGORY_ND:
                    alnum = true;
                    break;
                default:
                    break;
            }
        }
        tables->alnum[c] = alnum ? 1 : 0;
    }
}

}  // namespace

const UnicodeTables& GetUnicodeTables() {
    // In static storage, not on the heap: nothing to free at exit, and nothing destroyed, so
    // code that runs while the process exits still finds the tables.
    static UnicodeTables tables;
    static const bool built = (BuildTables(&tables), true);
    (void)built;
    return tables;
}

}  // namespace detail
}  // namespace text
}  // namespace pshelp
