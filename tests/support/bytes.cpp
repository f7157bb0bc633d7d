// bytes.cpp: whole-file reads and writes, and UTF-16 and UTF-32 byte forms.
#include "support/bytes.h"

#include <fstream>
#include <iterator>

#include "text/utf8.h"

namespace pshelp {
namespace test_support {
namespace {

// Works unit by unit, so surrogate pairs, and lone surrogates too, pass through unchanged. U+00E9
// gives 00 E9 in big-endian order and E9 00 in little-endian.
std::string Utf16Bytes(const String& text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(2 * text.size());
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string Utf32Bytes(const std::u32string& text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(4 * text.size() + 4);
    // The mark is put in front as an ordinary unit, so it gets the same byte order as the text: FF
    // FE 00 00 or 00 00 FE FF.
    for (char32_t unit : std::u32string(1, 0xFEFF) + text) {
        for (int i = 0; i < 4; ++i) {
            // Big-endian takes the shifts 24, 16, 8, 0 and little-endian 0, 8, 16, 24.
            const int shift = 8 * (bigEndian ? 3 - i : i);
            bytes += static_cast<char>((unit >> shift) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, hence the empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has no parent path, so there is no folder to make.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Utf16Le(const String& text) { return Utf16Bytes(text, false); }
std::string Utf16Be(const String& text) { return Utf16Bytes(text, true); }
std::string Utf16LeWithMark(const String& text) { return "\xFF\xFE" + Utf16Le(text); }
std::string Utf16BeWithMark(const String& text) { return "\xFE\xFF" + Utf16Be(text); }

std::string Utf32LeWithMark(const std::u32string& text) { return Utf32Bytes(text, false); }
std::string Utf32BeWithMark(const std::u32string& text) { return Utf32Bytes(text, true); }

std::string Utf8(const String& text) { return text::Utf16ToUtf8(text); }
String Wide(const std::string& text) { return text::Utf8ToUtf16(text); }

}  // namespace test_support
}  // namespace pshelp
