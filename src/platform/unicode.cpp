// unicode.cpp: simple case mapping and letter/digit tests per UTF-16 code unit (utf8proc).
// The mappings are hot (case-insensitive search over large texts), so they come from
// 64K tables built once; ASCII never touches the tables.
#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

#include "platform/platform.h"

namespace pshelp {
namespace platform {

namespace {

struct CaseTables {
    std::array<char16_t, 0x10000> upper;
    std::array<char16_t, 0x10000> lower;
    std::array<std::uint8_t, 0x10000> alnum;
};
static_assert(std::is_trivially_destructible<CaseTables>::value, "the tables outlive every user");

char16_t MapUnit(std::uint32_t c, utf8proc_int32_t mapped) {
    // Surrogates stand for themselves; a mapping that would leave the BMP keeps the unit.
    if (c >= 0xD800 && c <= 0xDFFF) return static_cast<char16_t>(c);
    if (mapped < 0 || mapped > 0xFFFF || (mapped >= 0xD800 && mapped <= 0xDFFF))
        return static_cast<char16_t>(c);
    return static_cast<char16_t>(mapped);
}

void BuildTables(CaseTables* tables) {
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
        const auto cp = static_cast<utf8proc_int32_t>(c);
        tables->upper[c] = MapUnit(c, utf8proc_toupper(cp));
        // utf8proc upper-cases U+00DF to U+1E9E, which the Unicode simple mapping (and
        // Windows) does not: sharp s has no single-character upper case.
        if (c == 0x00DF) tables->upper[c] = 0x00DF;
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

const CaseTables& Tables() {
    // In static storage, not on the heap: nothing to free at exit, and nothing destroyed, so
    // code that runs while the process exits still finds the tables.
    static CaseTables tables;
    static const bool built = (BuildTables(&tables), true);
    (void)built;
    return tables;
}

}  // namespace

char16_t ToUpper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    return Tables().upper[c];
}

char16_t ToLower(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return Tables().lower[c];
}

namespace {

// Maps a text unit by unit, a cache-sized chunk at a time appended to the result: cheaper
// than copying the text first and mapping the copy in place.
template <char16_t kFirst, char16_t kLast, int kShift>
String MapText(const String& text, const std::array<char16_t, 0x10000>* table) {
    constexpr std::size_t kChunkUnits = 4096;
    String out;
    out.reserve(text.size());
    char16_t chunk[kChunkUnits];
    for (std::size_t done = 0; done < text.size();) {
        const std::size_t n = std::min(kChunkUnits, text.size() - done);
        const char16_t* src = text.data() + done;
        for (std::size_t i = 0; i < n; ++i) {
            const char16_t c = src[i];
            if (c < 0x80)
                chunk[i] = (c >= kFirst && c <= kLast) ? static_cast<char16_t>(c + kShift) : c;
            else
                chunk[i] = (*table)[c];
        }
        out.append(chunk, n);
        done += n;
    }
    return out;
}

}  // namespace

String ToUpper(const String& text) { return MapText<u'a', u'z', -32>(text, &Tables().upper); }

String ToLower(const String& text) { return MapText<u'A', u'Z', 32>(text, &Tables().lower); }

bool IsAlphaNumeric(char16_t c) {
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return Tables().alnum[c] != 0;
}

int CompareNoCase(const String& a, const String& b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = ToUpper(a[i]);
        const char16_t y = ToUpper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(const String& a, const String& b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

}  // namespace platform
}  // namespace pshelp
