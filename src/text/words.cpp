// words.cpp: the word character set, one bit per code unit, built once.
#include "text/words.h"

#include <cstdint>
#include <vector>

#include "text/char_class.h"

namespace pshelp {
namespace text {

// The terminating NUL ends the loop in WordBits, so no entry may be zero; order and duplicates
// don't matter.
const char16_t kExtraWordLetters[] =
    u"\u00E4\u00F6\u00FC\u00C4\u00D6\u00DC\u00DF"
    u"\u00C8\u00C9\u00CA\u00CB\u00D1\u00D2\u00D3\u00D4\u00D5\u00D9\u00DA\u00C0\u00C1\u00C2"
    u"\u00C3\u00DB"
    u"\u00E0\u00E1\u00E2\u00E3\u00E7\u00E8\u00E9\u00EA\u00EB\u00F1\u00F2\u00F3\u00F4\u00F5"
    u"\u00F9\u00FA\u00FB\u00FD\u00FF";

namespace {

struct WordBits {
    std::vector<std::uint8_t> bits;

    // The 8192 bytes start at zero. Unit c is bit c & 7 of byte c >> 3: '_' (0x5F) is bit 7 of
    // byte 11.
    WordBits() : bits(0x10000 / 8) {
        // The counter is wider than char16_t, which would wrap to 0 after 0xFFFF and never end the
        // loop.
        for (std::uint32_t c = 0; c < 0x10000; ++c) {
            const char16_t unit = static_cast<char16_t>(c);
            if (unit == u'_' || IsAlphaNumeric(unit)) bits[c >> 3] |= 1u << (c & 7);
        }
        for (const char16_t* p = kExtraWordLetters; *p; ++p) bits[*p >> 3] |= 1u << (*p & 7);
    }
};

const WordBits& GetWordBits() {
    // Built by the first call, then only read.
    static const WordBits words;
    return words;
}

}  // namespace

bool IsWordCharacter(char16_t c) { return (GetWordBits().bits[c >> 3] >> (c & 7)) & 1u; }

bool IsWholeWordAt(const char16_t* text, std::size_t size, std::size_t pos, std::size_t length) {
    if (pos > 0 && IsWordCharacter(text[pos - 1])) return false;
    // Only the neighbours are tested: "cat" at 0 in "cat_" fails on text[3].
    if (pos + length < size && IsWordCharacter(text[pos + length])) return false;
    return true;
}

}  // namespace text
}  // namespace pshelp
