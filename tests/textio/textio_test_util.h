// textio_test_util.h: a fresh temporary folder per test and byte-level file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "pshelp/types.h"
#include "text/utf8.h"

namespace pshelp {
namespace textio_test {

class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A random part keeps runs of the same test in other processes (other builds, a
        // parallel test run) out of this folder.
        std::random_device random;
        m_Folder = std::filesystem::temp_directory_path() /
                   (std::string("pshelp_textio_") + info->test_suite_name() + "_" + info->name() +
                    "_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(m_Folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // Writes the bytes to a file of the folder and returns its path as wide text.
    String WriteBytes(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = m_Folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return Wide(path);
    }
    std::string ReadBytes(const String& path) {
        std::ifstream in(text::Utf16ToUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    String PathOf(const std::string& name) { return Wide(m_Folder / name); }
    // The folder as AddDir takes it: ending in a separator.
    String FolderPrefix() { return Wide(m_Folder) + u"/"; }

    static String Wide(const std::filesystem::path& path) {
        return text::Utf8ToUtf16(path.string());
    }

    std::filesystem::path m_Folder;
};

inline std::string Utf16Le(const std::u16string& text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

inline std::string Utf16Be(const std::u16string& text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c >> 8));
        bytes.push_back(static_cast<char>(c & 0xFF));
    }
    return bytes;
}

// Bytes from a literal that may hold zero bytes.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// The lines of a text split at CR LF, CR and LF.
inline std::vector<String> SplitLines(const String& text) {
    std::vector<String> lines;
    String current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(current);
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            current += c;
        }
    }
    lines.push_back(current);
    return lines;
}

inline String Join(const std::vector<String>& lines, const String& separator) {
    String joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? separator : u"") + lines[i];
    return joined;
}

}  // namespace textio_test
}  // namespace pshelp
