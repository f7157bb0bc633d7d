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

namespace pshelp {
namespace about_test {

// A new empty folder under the system's temporary folder, removed with its content.
class TempFolder {
  public:
    TempFolder() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        do {
            m_Path = base / ("pshelp-about-" + std::to_string(seed()));
        } while (!std::filesystem::create_directory(m_Path));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    String Wide() const { return platform::Utf8ToUtf16(m_Path.string()); }

  private:
    std::filesystem::path m_Path;
};

// Points XDG_DATA_HOME at a fresh temporary folder for as long as the object lives, so
// that managers and importers built meanwhile never touch the user's data folder.
class PrivateDataHome {
  public:
    PrivateDataHome() {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_HadOld = old != nullptr;
        if (m_HadOld) m_Old = old;
        setenv("XDG_DATA_HOME", m_Folder.Path().c_str(), 1);
    }
    ~PrivateDataHome() {
        if (m_HadOld) {
            setenv("XDG_DATA_HOME", m_Old.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }
    const std::filesystem::path& Path() const { return m_Folder.Path(); }

  private:
    TempFolder m_Folder;
    bool m_HadOld = false;
    std::string m_Old;
};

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

inline std::string Utf8(const String& text) { return platform::Utf16ToUtf8(text); }

}  // namespace about_test
}  // namespace pshelp
