// library_test_util.h: a manager whose content root lies in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

namespace pshelp {
namespace testing_util {

// Points the common data folder at a fresh temporary folder for the manager it makes.
class TempContent : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Home = std::filesystem::temp_directory_path() /
                 (std::string("pshelp_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(m_Home);
        std::filesystem::create_directories(m_Home);
        ::setenv("XDG_DATA_HOME", m_Home.c_str(), 1);
        m_Manager = std::make_unique<CPowerShellHelpManager>();
        m_Root = text::Utf16ToUtf8(m_Manager->ContentRoot());
    }
    void TearDown() override {
        m_Manager.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Home, ignored);
    }

    // Writes bytes to a file below the content root (folders made as needed).
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path = m_Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void MakeFolder(const std::string& relative) {
        std::filesystem::create_directories(m_Root / relative);
    }
    bool Exists(const std::string& relative) { return std::filesystem::exists(m_Root / relative); }
    std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_Home;
    std::filesystem::path m_Root;
    std::unique_ptr<CPowerShellHelpManager> m_Manager;
};

inline std::string Utf16LeBytes(const std::u16string& text, bool mark = true) {
    std::string bytes = mark ? std::string("\xFF\xFE") : std::string();
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

inline std::string Utf8(const std::u16string& text) { return text::Utf16ToUtf8(text); }

}  // namespace testing_util
}  // namespace pshelp
