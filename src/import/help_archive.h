// help_archive.h: a HelpContent archive (.cab or .zip, as Save-Help leaves it) read in memory,
// every member checked before any is handed out, and the name Save-Help gives such an archive.
//
//   HelpArchive archive;
//   if (ReadHelpArchive(bytes.data(), bytes.size(), archive) == ArchiveStatus::Read)
//       for (const ArchiveMember& member : archive.members) use(member.name, member.bytes);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

struct ArchiveMember {
    String name;        // its path inside the archive, '/' or '\' between folders
    std::string bytes;  // its content, unpacked
};

enum class ArchiveStatus {
    Read,
    Damaged,         // not a cab or zip archive, a bad checksum, a truncated block, ...
    UnsafePath,      // a member's path climbs out: "..", an absolute path, a drive letter
    MemberTooLarge,  // a member declares or unpacks to the member bound or more
    TooLarge,        // the members together unpack to the total bound or more
    TooManyMembers,  // the archive holds the member count bound or more
};

// What an archive may hold. The defaults bound what one import keeps in memory.
struct ArchiveLimits {
    std::uint64_t memberBytes = std::uint64_t{1} << 30;  // 1 GiB
    std::uint64_t totalBytes = std::uint64_t{1} << 30;
    std::size_t members = 10000;
};

struct HelpArchive {
    std::vector<ArchiveMember> members;  // its regular files, in the archive's order
    // Not Read: the reader's description ("ZIP bad CRC: ..."), and the member to blame ("" when
    // none is).
    std::string error;
    String member;
};

// Reads every regular file of the archive (cab or zip) in `data` with its content; folders
// and links are left out. Anything but Read leaves `members` empty.
ArchiveStatus ReadHelpArchive(const void* data, std::size_t size, HelpArchive& archive,
                              const ArchiveLimits& limits = ArchiveLimits());

// True when the member path stays inside the folder it would be unpacked to: no ".."
// segment, no leading separator, no drive letter or other ':'.
bool IsSafeMemberPath(const std::string& path);

// The parts of a HelpContent archive's file name, <Module>_<GUID>_<culture>_HelpContent.cab
// (or .zip; any letter case); false, the parts untouched, for another name.
struct HelpContentName {
    String module;
    String guid;
    String culture;
};
bool ParseHelpContentName(const String& fileName, HelpContentName& name);

}  // namespace pshelp
