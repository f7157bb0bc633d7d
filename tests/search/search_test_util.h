// search_test_util.h: a temporary folder tree for the search tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "pshelp/types.h"
#include "text/utf8.h"

namespace pshelp {
namespace testing_util {

// A fresh folder below the system's temporary folder, removed at the end of the test.
class TempTree {
  public:
    TempTree() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Root = std::filesystem::temp_directory_path() /
                 (std::string("pshelp_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root);
    }
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& Root() const { return m_Root; }
    String RootText() const { return text::Utf8ToUtf16(m_Root.string()); }

    // Writes `bytes` to the file at `relative` (folders made as needed); returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = m_Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(m_Root / relative);
    }

  private:
    std::filesystem::path m_Root;
};

// UTF-16 bytes of a text, with the byte order mark when `mark` is set.
inline std::string Utf16Bytes(const String& text, bool bigEndian, bool mark = true) {
    std::string bytes =
        mark ? (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) : std::string();
    for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

}  // namespace testing_util
}  // namespace pshelp
