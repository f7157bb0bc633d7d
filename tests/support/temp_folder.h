// temp_folder.h: a fresh folder below the system's temporary folder for one test, removed
// with all it holds when the object goes, and a test fixture that owns one.
//
//     TempFolder folder;
//     const String path = folder.Write("sub/a.txt", "bytes");  // sub/ is made
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pshelp/types.h"

namespace pshelp {
namespace test_support {

class TempFolder {
  public:
    // Makes a new empty folder named `prefix` and a random part; no two objects share one.
    explicit TempFolder(const std::string& prefix = "pshelp-test-");
    // Removes the folder and everything below it, also folders a test left without
    // permissions; symbolic links are removed, never followed.
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // The path of `relative` (UTF-8, '/' or the native separator between its parts) below
    // the folder, with native separators; "" gives the folder with a final separator.
    std::filesystem::path Path(const std::string& relative) const;
    // The same paths as UTF-16, as the engine takes them.
    String Wide() const;
    String Wide(const std::string& relative) const;

    // Writes `bytes` to `relative` (folders made as needed, a file there replaced) and
    // returns its path as UTF-16.
    String Write(const std::string& relative, const std::string& bytes) const;
    // The bytes of the file at `relative`; "" when it cannot be read.
    std::string Read(const std::string& relative) const;
    // Makes the folder `relative` and its parents.
    void MakeFolder(const std::string& relative) const;

  private:
    std::filesystem::path m_Path;
};

// A test whose files go into a folder of its own, m_Temp.
class TempFolderTest : public ::testing::Test {
  protected:
    TempFolder m_Temp;
};

}  // namespace test_support
}  // namespace pshelp
