// utf8.h: UTF-8 <-> UTF-16 coding, the one codec of the engine, its tools and its tests.
//
//   String name = text::Utf8ToUtf16(argv[1]);            // ill-formed bytes become U+FFFD
//   std::string bytes = text::Utf16ToUtf8(page);         // a lone surrogate becomes U+FFFD
//   if (!text::ValidUtf8ToUtf16(input, note)) ...;       // refuses what is not UTF-8
//
// Beside plain UTF-8 there are two variants with their own callers:
// - the lossless form the XML reader parses: UTF-8 in which a surrogate code unit without
//   its partner is written as the three-byte form of its own value, so that any UTF-16
//   text, well-formed or not, comes back unchanged;
// - the lenient reading of the text file reader, which takes continuation bytes unchecked.
//
// Runs of ASCII, the bulk of help text, are coded a vector at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pshelp/types.h"

namespace pshelp {
namespace text {

constexpr char16_t kReplacementCharacter = 0xFFFD;

// What a decoder makes of bytes that are not well-formed UTF-8.
enum class Utf8Errors {
    kReplaceSubpart,   // each maximal ill-formed subpart becomes one U+FFFD: "\xE2\x82x" -> FFFD x
    kReplaceEachByte,  // each byte that starts no well-formed sequence: "\xE2\x82x" -> FFFD FFFD x
};

// ---- UTF-8 to UTF-16 -----------------------------------------------------------------------

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool IsValidUtf8(const char* bytes, std::size_t size);
// Decodes UTF-8 and appends UTF-16, replacing ill-formed bytes as `errors` says.
void AppendUtf8AsUtf16(const char* bytes, std::size_t size, String& out,
                       Utf8Errors errors = Utf8Errors::kReplaceSubpart);
// Decodes well-formed UTF-8 and appends UTF-16. False, and `out` as it was, at the first
// ill-formed sequence.
bool AppendValidUtf8AsUtf16(const char* bytes, std::size_t size, String& out);
String Utf8ToUtf16(std::string_view utf8, Utf8Errors errors = Utf8Errors::kReplaceSubpart);
// Replaces `out` by the decoded text; false, and `out` empty, when the bytes are not
// well-formed UTF-8.
bool ValidUtf8ToUtf16(std::string_view utf8, String& out);

// Copies the leading run of ASCII bytes of [bytes, end) into `units`, widened, and returns
// its length. It may write up to end - bytes units, beyond the run too.
std::size_t WidenAscii(const unsigned char* bytes, const unsigned char* end, char16_t* units);

// ---- UTF-16 to UTF-8 -----------------------------------------------------------------------

// Encodes UTF-16 and appends UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf16AsUtf8(const char16_t* text, std::size_t size, std::string& out);
std::string Utf16ToUtf8(std::u16string_view text);
// Appends the UTF-8 form of one code point (at most U+10FFFF), whatever it is.
void AppendCodePointAsUtf8(std::string& out, char32_t code);
// The number of code points of UTF-8 text: the bytes that are not continuation bytes.
std::size_t CountCodePoints(std::string_view utf8);

// Writes one code point as one UTF-16 unit, or as a surrogate pair beyond U+FFFF; returns
// the number of units written.
inline std::size_t WriteCodePointAsUtf16(char32_t code, char16_t* out) {
    if (code > 0xFFFF) {
        code -= 0x10000;
        out[0] = static_cast<char16_t>(0xD800 + (code >> 10));
        out[1] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        return 2;
    }
    out[0] = static_cast<char16_t>(code);
    return 1;
}

// ---- the lossless form ---------------------------------------------------------------------

// The most bytes one UTF-16 code unit takes in the lossless form.
constexpr std::size_t kMaxLosslessBytesPerUnit = 3;

// Writes the lossless form of `size` UTF-16 code units to `out`, which must have room for
// size * kMaxLosslessBytesPerUnit bytes, stopping at the first NUL. Returns the number of
// bytes written.
std::size_t WriteLosslessUtf8(const char16_t* text, std::size_t size, char* out);
// Appends the lossless form of `size` UTF-16 code units to `out`, up to the first NUL.
void AppendLosslessUtf8(const char16_t* text, std::size_t size, std::string& out);
// Decodes the lossless form (and so all of UTF-8) and appends UTF-16. Each byte that starts
// no well-formed sequence becomes one U+FFFD. With `lineEnds`, line ends are turned into LF
// as text is decoded: a CR before LF or before another CR is dropped, every other CR (also
// one that ends the bytes) becomes LF.
void AppendLosslessUtf8AsUtf16(const char* bytes, std::size_t size, String& out,
                               bool lineEnds = false);
String LosslessUtf8ToUtf16(const char* bytes, std::size_t size, bool lineEnds = false);

// ---- lenient reading -----------------------------------------------------------------------

// Reads one character the way the text file reader always has: the lead byte tells the
// length, continuation bytes are taken as they come, unchecked (their top bits dropped).
// A stray continuation byte, a lead byte of five or more ones, or a four-byte form above
// U+10FFFF gives U+FFFD. `next()` gives the bytes after `lead`.
template <typename NextByte>
inline char32_t ReadLenientUtf8(unsigned lead, NextByte&& next) {
    if (lead < 0x80) return lead;
    int ones = 0;
    while (ones < 8 && (lead & (0x80u >> ones))) ++ones;
    if (ones == 2) {
        const unsigned second = next();
        return ((lead & 0x1F) << 6) | (second & 0x3F);
    }
    if (ones == 3) {
        const unsigned second = next();
        const unsigned third = next();
        return static_cast<char16_t>((lead << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
    }
    if (ones == 4) {
        const unsigned b2 = next();
        const unsigned b3 = next();
        const unsigned b4 = next();
        const char32_t code =
            ((lead & 0x07) << 18) | ((b2 & 0x3F) << 12) | ((b3 & 0x3F) << 6) | (b4 & 0x3F);
        return (code >= 0x10000 && code <= 0x10FFFF) ? code : kReplacementCharacter;
    }
    return kReplacementCharacter;
}

}  // namespace text
}  // namespace pshelp
