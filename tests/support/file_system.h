// file_system.h: what the file system of this system can hold, for the tests of cases that
// exist on one system only (they skip elsewhere with the reason given here), and the few
// file kinds a test makes that std::filesystem cannot make.
//
//     if (!HasSymbolicLinks()) GTEST_SKIP() << kNoSymbolicLinks;
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace pshelp {
namespace test_support {

// Symbolic links (std::filesystem::create_symlink) can be made: POSIX.
bool HasSymbolicLinks();
extern const char kNoSymbolicLinks[];
// Named pipes and device files (/dev/full, /proc, /sys) exist: POSIX.
bool HasSpecialFiles();
extern const char kNoSpecialFiles[];
// Files and folders carry POSIX permission bits (owner, group, others).
bool HasPermissionBits();
extern const char kNoPermissionBits[];
// Those bits exist and bind this process (it is not the superuser).
bool PermissionsBind();
extern const char kPermissionsDoNotBind[];
// Two names that differ only in case can name two files: POSIX.
bool HasCaseSensitiveNames();
extern const char kNoCaseSensitiveNames[];

// Sets the last access and last write times of a file (seconds since 1970, UTC).
bool SetFileTimes(const std::filesystem::path& path, std::int64_t accessed, std::int64_t written);
// Makes the file `name` (empty) in `folder`, also where the whole path is longer than
// the system takes in one piece.
bool MakeFileBelow(const std::filesystem::path& folder, const std::string& name);
// Makes a named pipe at `path`; false when it cannot (or where HasSpecialFiles() is false).
bool MakeNamedPipe(const std::filesystem::path& path);

}  // namespace test_support
}  // namespace pshelp
