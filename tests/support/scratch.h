// scratch.h: what several test programs share: a fresh temporary folder, and a private
// data folder (XDG_DATA_HOME) so that managers and importers never touch the user's own.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/platform.h"
#include "pshelp/types.h"
#include "text/utf8.h"

namespace pshelp {
namespace test_support {

// A new empty folder under the system's temporary folder, removed with its content.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "pshelp-test-") {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        do {
            m_Path = base / (prefix + std::to_string(seed()));
        } while (!std::filesystem::create_directory(m_Path));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    String Wide() const { return text::Utf8ToUtf16(m_Path.string()); }
    // Writes a file below the folder (sub-folders created) and returns its path.
    String Write(const std::string& name, const std::string& bytes) const {
        const auto path = m_Path / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return text::Utf8ToUtf16(path.string());
    }

  private:
    std::filesystem::path m_Path;
};

// Points XDG_DATA_HOME at a fresh temporary folder for as long as the object lives.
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
    PrivateDataHome(const PrivateDataHome&) = delete;
    PrivateDataHome& operator=(const PrivateDataHome&) = delete;

    const std::filesystem::path& Path() const { return m_Folder.Path(); }

  private:
    TempFolder m_Folder{"pshelp-home-"};
    bool m_HadOld = false;
    std::string m_Old;
};

}  // namespace test_support
}  // namespace pshelp
