// library_test_util.h: a manager whose content root lies in a private data folder, and
// helpers for the files below that root.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "text/utf8.h"

namespace pshelp {
namespace test_support {

// Points the common data folder at a fresh temporary folder for the manager it makes.
class TempContent : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Manager = std::make_unique<CPowerShellHelpManager>();
        m_Root = test_support::FsPath(m_Manager->ContentRoot());
    }
    void TearDown() override { m_Manager.reset(); }

    // Writes bytes to a file below the content root (folders made as needed).
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path =
            (m_Root / test_support::Utf8ToPath(relative)).make_preferred();
        WriteBytes(path, bytes);
        return path;
    }
    void MakeFolder(const std::string& relative) {
        std::filesystem::create_directories(m_Root / test_support::Utf8ToPath(relative));
    }
    bool Exists(const std::string& relative) {
        return std::filesystem::exists(m_Root / test_support::Utf8ToPath(relative));
    }

    PrivateDataHome m_DataHome;
    const std::filesystem::path m_Home = m_DataHome.Path();
    std::filesystem::path m_Root;
    std::unique_ptr<CPowerShellHelpManager> m_Manager;
};

}  // namespace test_support
}  // namespace pshelp
