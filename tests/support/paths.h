// paths.h: between the engine's UTF-16 paths and std::filesystem paths, so that a test
// builds and compares paths the same way on every system (UTF-8 bytes on POSIX, wide
// characters on Windows).
//
//     const std::filesystem::path store = FsPath(manager.ContentRoot()) / "PowerShell";
//     EXPECT_EQ(result.file, WidePath(store / "a.html"));
#pragma once

#include <filesystem>
#include <string>

#include "pshelp/types.h"

namespace pshelp {
namespace test_support {

// A path the engine gave, as a std::filesystem path.
std::filesystem::path FsPath(const String& path);
// A path written in UTF-8, as a std::filesystem path ('/' left as it is).
std::filesystem::path Utf8ToPath(const std::string& utf8);
// A std::filesystem path as the engine takes it, and as UTF-8 for messages and comparisons.
String WidePath(const std::filesystem::path& path);
std::string Utf8Path(const std::filesystem::path& path);
// `path` with every '/' made the native separator ('\' on Windows).
String WithNativeSeparators(String path);
// The path of the program this process runs.
std::filesystem::path ThisProgramPath();
// The file name of the program `name` on this system ("name.exe" on Windows).
std::string ProgramFileName(const std::string& name);

}  // namespace test_support
}  // namespace pshelp
