// case.cpp: case mapping and case-insensitive comparison over the Unicode tables.
#include "text/case.h"

#include "text/unicode_tables.h"

namespace pshelp {
namespace text {

using detail::GetUnicodeTables;

char16_t ToUpper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    return GetUnicodeTables().upper[c];
}

char16_t ToLower(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return GetUnicodeTables().lower[c];
}

namespace {

// A copy mapped in place through the table, ASCII included: a table lookup per unit without
// a branch is cheaper than testing each unit for ASCII first.
String MapCopy(const String& text, const char16_t* table) {
    String out(text);
    char16_t* p = &out[0];
    for (std::size_t i = 0; i < out.size(); ++i) p[i] = table[p[i]];
    return out;
}

}  // namespace

String ToUpper(const String& text) { return MapCopy(text, GetUnicodeTables().upper.data()); }

String ToLower(const String& text) { return MapCopy(text, GetUnicodeTables().lower.data()); }

void ToUpperInPlace(char16_t* text, std::size_t size) {
    const char16_t* table = GetUnicodeTables().upper.data();
    for (std::size_t i = 0; i < size; ++i) text[i] = table[text[i]];
}

bool HasNonAsciiFoldSource(char16_t asciiUpper) {
    return asciiUpper < 0x80 && GetUnicodeTables().asciiFoldSource[asciiUpper];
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

}  // namespace text
}  // namespace pshelp
