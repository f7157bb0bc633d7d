// about_test_util.h: temporary folders, a private content root and small text helpers for
// the about import tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/platform.h"
#include "pshelp/types.h"
#include "support/scratch.h"
#include "text/utf8.h"

namespace pshelp {
namespace about_test {

using test_support::PrivateDataHome;
using test_support::TempFolder;

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-16LE bytes of a text, without a byte order mark.
inline std::string Utf16LeBytes(const String& text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

inline std::string Utf8(const String& text) { return text::Utf16ToUtf8(text); }

}  // namespace about_test
}  // namespace pshelp
