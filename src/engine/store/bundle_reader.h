// bundle_reader.h: reading the records of a bundle file (title.html; bundle_format.h gives
// the layout), fast for the files the writer makes and line by line for any other.
//
//   std::vector<BundleRecord> records;
//   if (ReadBundleFile(path, records)) page = records[0].page;
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

namespace platform {
class File;
}

// The largest bundle file the readers take: a larger file, or anything that is no regular
// file (a device, a pipe), reads as no file at all.
inline constexpr std::uint64_t kMaxBundleFileBytes = std::uint64_t(1) << 30;

// One record of a bundle file as it reads back: the name from the ITEM marker (cut at its
// first blank) and the page, each of its lines followed by LF (so one LF more than was
// written).
struct BundleRecord {
    String name;
    String page;
};

// A buffer that ReadBundleFile reuses from one file to the next.
struct BundleReadBuffer {
    std::unique_ptr<char16_t[]> units;
    std::size_t capacity = 0;
};

// The records of a bundle file, read with the text file reader's line rules (CR, LF and
// CR LF end lines; a record cut by the end of the file keeps the lines read so far). UTF-16
// files with a byte order mark are decoded in one piece; others go through the line reader.
// False, with no records, when the file cannot be opened.
bool ReadBundleFile(const String& path, std::vector<BundleRecord>& records,
                    BundleReadBuffer* buffer = nullptr);
// The same rules over decoded text (the file's text after its byte order mark).
void ParseBundleText(const char16_t* text, std::size_t size, std::vector<BundleRecord>& records);
// The reference form: the same records gathered line by line through CTextFileRead. Slower;
// kept to check the fast reader against.
bool ReadBundleFileByLines(const String& path, std::vector<BundleRecord>& records);

// The records of a bundle file as its writer was given them, for writing them again: each
// name as written (the rest of the ITEM line without its closing " -->"; without that close,
// the name as read) and each page without the LF the writer put before the END line (a
// record cut by the end of the file keeps what it holds). A file the writer did not make
// (no UTF-16 mark) gives the records as the line reader reads them, each page without its
// last LF. keep(name) is asked for every record in file order; only the records it keeps
// are appended. False, with no call of keep, when the file cannot be opened.
bool ReadWrittenRecords(const String& path, const std::function<bool(const String&)>& keep,
                        std::vector<BundleRecord>& records);

// Where the page of one record lies in a bundle file with a UTF-16 byte order mark, so that
// it can be read back alone, exactly as ReadBundleFile gives it.
struct BundlePageSpan {
    static constexpr std::uint32_t kHasLines = 1;   // a line follows the ITEM line
    static constexpr std::uint32_t kClosed = 2;     // an END line closes the record
    static constexpr std::uint32_t kBigEndian = 4;  // the file is UTF-16BE
    std::uint64_t offset = 0;  // bytes from the file's start to the page's first unit
    std::uint64_t bytes = 0;   // the page's bytes in the file, up to the END line
    std::uint32_t flags = 0;
};

// The records of the bundle open in `file` (read from its start) as names and page spans,
// in file order; false for a file without a UTF-16 mark (its records have no spans), a
// file that is no regular file or larger than kMaxBundleFileBytes, or a read failure.
bool ReadBundleSpans(platform::File& file, StringArray& names, std::vector<BundlePageSpan>& spans);
// The page of one record, read from the open bundle file; false when the file no longer
// holds the span's bytes.
bool ReadBundlePage(platform::File& file, const BundlePageSpan& span, String& page);

// Appends [begin, end) with every line end (CR LF, CR, LF) turned into LF, as the reader
// joins the lines of a page.
void AppendWithLf(String& out, const char16_t* begin, const char16_t* end);

}  // namespace pshelp
