// archives.cpp: ZipOf and UnpackArchive over libarchive's writer and reader.
#include "support/archives.h"

#include <archive.h>
#include <archive_entry.h>

#include "support/bytes.h"

namespace pshelp {
namespace test_support {

namespace {

// The writer's output callback: `out` is the string that ZipOf hands to archive_write_open. The
// return value tells libarchive how many bytes were taken, here always the whole block.
la_ssize_t Append(archive*, void* out, const void* data, size_t size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

}  // namespace

std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& members, bool deflate) {
    std::string out;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_set_options(writer,
                              deflate ? "zip:compression=deflate" : "zip:compression=store");
    // A last block size of 1 turns off the padding, so the string ends where the zip ends.
    archive_write_set_bytes_in_last_block(writer, 1);
    archive_write_open(writer, &out, nullptr, Append, nullptr);
    for (const auto& [path, bytes] : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, path.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size belongs to the entry's header, so it is set before archive_write_header.
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(writer, entry);
        if (!bytes.empty()) archive_write_data(writer, bytes.data(), bytes.size());
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory through Append, so `out` is complete only after
    // this call.
    archive_write_close(writer);
    archive_write_free(writer);
    return out;
}

bool UnpackArchive(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // archive_read_open_memory reads from this buffer without copying it, so the string must
    // outlive the reader.
    const std::string bytes = ReadBytes(path);
    archive* reader = archive_read_new();
    archive_read_support_format_cab(reader);
    archive_read_support_format_zip(reader);
    bool ok = archive_read_open_memory(reader, bytes.data(), bytes.size()) == ARCHIVE_OK;
    archive_entry* entry = nullptr;
    while (ok) {
        const int next = archive_read_next_header(reader, &entry);
        if (next == ARCHIVE_EOF) break;
        // Anything but ARCHIVE_OK ends the loop as a failure, warnings included.
        if (next != ARCHIVE_OK) {
            ok = false;
            break;
        }
        std::string data;
        char block[16384];
        la_ssize_t got;
        while ((got = archive_read_data(reader, block, sizeof block)) > 0)
            data.append(block, static_cast<std::size_t>(got));
        // A read error keeps this member from being written and ends the loop, but members written
        // earlier stay in the folder.
        if (got < 0) ok = false;
        if (ok && archive_entry_filetype(entry) == AE_IFREG)
            WriteBytes(folder / std::filesystem::u8path(archive_entry_pathname(entry)), data);
    }
    archive_read_free(reader);
    return ok;
}

}  // namespace test_support
}  // namespace pshelp
