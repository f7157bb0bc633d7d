// quick_access.h: two operating-system services for the plain-text file search, which
// visits many files and must not spend more system calls on each than it needs: the kinds
// of a folder's entries without their sizes and times, and whole-file reading into a
// buffer that is reused from file to file.
//
//   std::string buffer;
//   std::size_t size = 0;
//   for (const platform::EntryKind& entry : platform::ListEntryKinds(folder))
//       if (!(entry.attributes & platform::kAttributeDirectory))
//           platform::ReadFileInto(folder + u"/" + entry.name, buffer, size);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pshelp {
namespace platform {

// One entry of a folder: its name and, of the attributes ListDirectory gives it, only
// kAttributeDirectory and kAttributeReparsePoint (a link; a link to a folder has both).
struct EntryKind {
    String name;
    std::uint32_t attributes = 0;
};

// The entries of `folder` that ListDirectory(folder, "*") lists, without "." and "..", in
// no particular order. A folder that cannot be read gives none.
std::vector<EntryKind> ListEntryKinds(const String& folder);

// Reads a whole file into `buffer`, reusing its storage (the buffer may stay larger than the
// file); `size` gets the number of bytes read. False when the file cannot be opened or is a
// folder. Pipes and devices never block the caller: they read as what is there, or empty.
bool ReadFileInto(const String& path, std::string& buffer, std::size_t& size);

}  // namespace platform
}  // namespace pshelp
