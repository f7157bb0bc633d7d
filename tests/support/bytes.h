// bytes.h: files read and written byte for byte, and the byte forms of texts that tests
// build their input files from or compare output files with.
//
//     WriteBytes(folder / "a.txt", Utf16LeWithMark(u"caf\u00e9"));
//     EXPECT_EQ(Utf8(manager.GetHelp(...)), "...");  // UTF-8 reads well in a failure
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "pshelp/types.h"

namespace pshelp {
namespace test_support {

// The bytes of a file; "" when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Writes `bytes` as the whole file (a file there replaced), making its folders as needed.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// The bytes of a literal, zero bytes included: Bytes("a\0b") has three.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// The code units of `text` as UTF-16 bytes, little- or big-endian, without a byte order mark.
std::string Utf16Le(const String& text);
std::string Utf16Be(const String& text);
// The same after the byte order mark (FF FE, FE FF).
std::string Utf16LeWithMark(const String& text);
std::string Utf16BeWithMark(const String& text);

// Each unit of `text` as four bytes, little- or big-endian, after the UTF-32 byte order mark
// (FF FE 00 00, 00 00 FE FF). Any value goes, so a test can write units that are no character.
std::string Utf32LeWithMark(const std::u32string& text);
std::string Utf32BeWithMark(const std::u32string& text);

// UTF-16 text as UTF-8 and back, as the engine converts them.
std::string Utf8(const String& text);
String Wide(const std::string& text);

}  // namespace test_support
}  // namespace pshelp
