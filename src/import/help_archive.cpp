// help_archive.cpp: ReadHelpArchive over libarchive's cab and zip readers, from memory.
#include "import/help_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "text/case.h"
#include "text/utf8.h"

namespace pshelp {

namespace {

// As the deleter of ArchiveReader it frees the libarchive handle on every return path of
// ReadHelpArchive, the early refusals included.
struct ArchiveCloser {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveCloser>;

// libarchive may have no message set, hence the fallback. The text is copied into a std::string
// because the message belongs to the reader, which is freed when ReadHelpArchive returns.
std::string ErrorOf(archive* reader, const char* fallback) {
    const char* message = archive_error_string(reader);
    return message && *message ? message : fallback;
}

// The member's path as stored: UTF-8 where the archive says so or libarchive can convert,
// else its bytes as they stand.
std::string MemberPath(archive_entry* entry) {
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
    if (const char* raw = archive_entry_pathname(entry)) return raw;
    // An empty path is refused later by IsSafeMemberPath, so a member without a name ends the read
    // as UnsafePath.
    return std::string();
}

// Drops the members gathered so far, so a failure halfway hands out none of them, and returns the
// status it was given so that a caller can refuse in one return statement.
ArchiveStatus Refuse(HelpArchive& archive, ArchiveStatus status, std::string error,
                     const std::string& member) {
    archive.members.clear();
    archive.error = std::move(error);
    archive.member = text::Utf8ToUtf16(member, text::Utf8Errors::kReplaceEachByte);
    return status;
}

bool EndsWithNoCase(const String& text, const char16_t* suffix) {
    const String tail(suffix);
    // The length test must come first: with a shorter text the subtraction below would wrap
    // around.
    return text.size() >= tail.size() &&
           text::EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// 8-4-4-4-12 hexadecimal digits.
bool IsGuid(const String& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // 32 digits and 4 dashes make the 36 characters; the dashes stand at 8, 13, 18 and 23,
        // counted from zero. Braces around the GUID are not accepted.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != u'-' : !IsHexDigit(text[i])) return false;
    }
    return true;
}

}  // namespace

bool IsSafeMemberPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    if (path.find(':') != std::string::npos) return false;
    std::size_t start = 0;
    // Segments are compared whole, split at either separator: "a/../b" is refused at its second
    // segment, while "a..b" passes. With "docs/" start reaches 5, the path's size, which gives one
    // empty last segment; start then becomes 6 and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

ArchiveStatus ReadHelpArchive(const void* data, std::size_t size, HelpArchive& archive,
                              const ArchiveLimits& limits) {
    // Clears what an earlier call left in the same object, so error and member are empty after a
    // successful read.
    archive = HelpArchive();
    ArchiveReader reader(archive_read_new());
    if (!reader) return Refuse(archive, ArchiveStatus::Damaged, "out of memory", std::string());
    // Only these two formats are enabled, so other kinds of archive are not recognised. The reader
    // works on the caller's buffer, which must stay unchanged during the call.
    archive_read_support_format_cab(reader.get());
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_memory(reader.get(), data, size) != ARCHIVE_OK) {
        return Refuse(archive, ArchiveStatus::Damaged,
                      ErrorOf(reader.get(), "not a cab or zip archive"), std::string());
    }
    std::uint64_t total = 0;
    std::size_t count = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int next = archive_read_next_header(reader.get(), &entry);
        if (next == ARCHIVE_EOF) break;
        // A warning on a header (a name that cannot be converted, say) is a damage too: what
        // is imported must be what the archive says.
        if (next != ARCHIVE_OK) {
            return Refuse(archive, ArchiveStatus::Damaged,
                          ErrorOf(reader.get(), "a member header cannot be read"),
                          entry ? MemberPath(entry) : std::string());
        }
        const std::string path = MemberPath(entry);
        // The bound itself is already too many: with the default of 10000, the 10000th header is
        // refused. Folders and links count too, since their type is looked at only later.
        if (++count >= limits.members) {
            return Refuse(
                archive, ArchiveStatus::TooManyMembers,
                "the archive holds " + std::to_string(limits.members) + " members or more", path);
        }
        if (!IsSafeMemberPath(path)) {
            return Refuse(archive, ArchiveStatus::UnsafePath,
                          "the member's path leads out of the folder it would be unpacked to",
                          path);
        }
        // Refuses by the declared size before anything is unpacked. A size that is not set, or is
        // negative, passes here and is left to the check on each block; testing for a negative
        // first keeps the cast from turning it into a huge number.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) >= 0 &&
            static_cast<std::uint64_t>(archive_entry_size(entry)) >= limits.memberBytes) {
            return Refuse(
                archive, ArchiveStatus::MemberTooLarge,
                "the member declares " + std::to_string(archive_entry_size(entry)) + " bytes",
                path);
        }
        const bool regular = archive_entry_filetype(entry) == AE_IFREG;
        // Every member is unpacked, kept or not, so that its checksum is tested; its blocks
        // are taken as the reader holds them.
        std::string bytes;
        // Room for the size it declares, up to a bound: a declared size is not trusted further.
        constexpr la_int64_t kMostReserved = la_int64_t{64} << 20;
        // A member declaring 200 MiB gets 64 MiB reserved here, and the string grows further only
        // as blocks really arrive.
        if (regular && archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0)
            bytes.reserve(
                static_cast<std::size_t>(std::min(archive_entry_size(entry), kMostReserved)));
        // The furthest end reached in this member, holes included, rather than the sum of the
        // block sizes.
        std::uint64_t unpacked = 0;
        for (;;) {
            const void* data = nullptr;
            size_t got = 0;
            la_int64_t offset = 0;
            const int status = archive_read_data_block(reader.get(), &data, &got, &offset);
            if (status == ARCHIVE_EOF) break;
            if (status != ARCHIVE_OK) {
                return Refuse(archive, ArchiveStatus::Damaged,
                              ErrorOf(reader.get(), "a member cannot be unpacked"), path);
            }
            // A block past the end so far leaves a hole of zero bytes before it.
            const std::uint64_t end = static_cast<std::uint64_t>(offset < 0 ? 0 : offset) + got;
            // Counts only what lies past the furthest end. After a block of 100 bytes at offset 0,
            // one of 50 at offset 150 ends at 200 and grows the member by 100, half of it hole; a
            // block inside the range already covered grows it by 0.
            const std::uint64_t grown = end > unpacked ? end - unpacked : 0;
            // Both bounds are tested before the resize below, so an oversized block or a far
            // offset is refused before memory is taken for it.
            if (end >= limits.memberBytes) {
                return Refuse(archive, ArchiveStatus::MemberTooLarge,
                              "the member unpacks to " + std::to_string(limits.memberBytes) +
                                  " bytes or more",
                              path);
            }
            if (total + grown >= limits.totalBytes) {
                return Refuse(
                    archive, ArchiveStatus::TooLarge,
                    "the members unpack to " + std::to_string(limits.totalBytes) + " bytes or more",
                    path);
            }
            total += grown;
            unpacked += grown;
            if (!regular) continue;
            // The end less the block's length gives back its offset, with a negative one taken as
            // 0. Resizing fills any hole with zero bytes, and the copy must happen now because the
            // block's memory belongs to the reader and may be reused by the next call.
            const auto at = static_cast<std::size_t>(end - got);
            if (bytes.size() < at + got) bytes.resize(at + got);
            if (got > 0) std::memcpy(&bytes[at], data, got);
        }
        // Folders and links get this far only to have their path, size and data checked; they are
        // not handed out.
        if (!regular) continue;
        ArchiveMember member;
        member.name = text::Utf8ToUtf16(path, text::Utf8Errors::kReplaceEachByte);
        member.bytes = std::move(bytes);
        archive.members.push_back(std::move(member));
    }
    return ArchiveStatus::Read;
}

bool ParseHelpContentName(const String& fileName, HelpContentName& name) {
    String rest;
    if (EndsWithNoCase(fileName, u"_HelpContent.cab") ||
        EndsWithNoCase(fileName, u"_HelpContent.zip")) {
        // Both suffixes have the same length, so measuring the .cab one serves for .zip as well.
        rest = fileName.substr(0, fileName.size() - String(u"_HelpContent.cab").size());
    } else {
        return false;
    }
    // The name is taken apart from its end, so the module may itself contain underscores. In
    // "Mod_<GUID>_en-US" the last underscore is at 40, the GUID starts at 4, the underscore before
    // it is at 3, and the module is the first 3 characters. The least position is 38: one module
    // character, an underscore and 36 for the GUID.
    const std::size_t cultureStart = rest.rfind(u'_');
    if (cultureStart == String::npos || cultureStart < 38) return false;
    const String culture = rest.substr(cultureStart + 1);
    const String guid = rest.substr(cultureStart - 36, 36);
    if (culture.empty() || !IsGuid(guid) || rest[cultureStart - 37] != u'_') return false;
    // Written only after every test has passed, which keeps the parts untouched for another name.
    name.module = rest.substr(0, cultureStart - 37);
    name.guid = guid;
    name.culture = culture;
    return !name.module.empty();
}

}  // namespace pshelp
