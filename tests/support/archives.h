// archives.h: zip archives made in memory for the archive tests, and archives unpacked to a
// folder the plain way, to compare an in-memory import with.
//
//   const std::string zip = test_support::ZipOf({{"X-help.xml", maml}});
//   test_support::UnpackArchive(cab, folder);
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pshelp {
namespace test_support {

// A zip archive of the members (path, bytes), in that order: deflated, or stored as they are.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& members,
                  bool deflate = true);

// Writes every regular member of the archive file (cab or zip) below the folder; false when
// the archive cannot be read to its end. Only for trusted archives of the tests.
bool UnpackArchive(const std::filesystem::path& archive, const std::filesystem::path& folder);

}  // namespace test_support
}  // namespace pshelp
