// bundle_reader.cpp: the readers of bundle files: the fast one over a UTF-16 file loaded in
// one piece, the line by line one, and the reading of records as written for the writer.
#include "engine/store/bundle_reader.h"

#include <cstdint>
#include <cstring>

#include "engine/store/bundle_format.h"
#include "platform/platform.h"
#include "text/find.h"
#include "textio/byte_scan.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

// ---- scanning decoded text --------------------------------------------------------------

// The end of the line that holds position p: the first CR or LF at or after p, or size.
std::size_t LineEnd(const char16_t* text, std::size_t size, std::size_t p) {
    while (p < size && text[p] != kCR && text[p] != kLF) ++p;
    return p;
}

// The start of the line after the line end at p (CR LF counts as one line end).
std::size_t NextLineStart(const char16_t* text, std::size_t size, std::size_t p) {
    if (p >= size) return size;
    if (text[p] == kCR && p + 1 < size && text[p + 1] == kLF) return p + 2;
    return p + 1;
}

// Finds a marker at the start of a line (Horspool over the low byte of each unit; the
// markers are ASCII, so a shared low byte only shortens a skip).
class MarkerSearch {
  public:
    MarkerSearch(const char16_t* marker, std::size_t length) : m_Marker(marker), m_Length(length) {
        for (std::size_t& skip : m_Skip) skip = length;
        for (std::size_t j = 0; j + 1 < length; ++j) m_Skip[marker[j] & 0xFF] = length - 1 - j;
    }

    // The first position >= from where the marker begins a line, or size.
    std::size_t Find(const char16_t* text, std::size_t size, std::size_t from) const {
        const char16_t last = m_Marker[m_Length - 1];
        std::size_t i = from;
        while (i + m_Length <= size) {
            const char16_t c = text[i + m_Length - 1];
            if (c == last &&
                std::memcmp(text + i, m_Marker, (m_Length - 1) * sizeof(char16_t)) == 0 &&
                (i == 0 || text[i - 1] == kCR || text[i - 1] == kLF)) {
                return i;
            }
            i += m_Skip[c & 0xFF];
        }
        return size;
    }

  private:
    const char16_t* m_Marker;
    std::size_t m_Length;
    std::size_t m_Skip[256];
};

const MarkerSearch& ItemSearch() {
    static const MarkerSearch search(kItemMarker, kItemMarkerLength);
    return search;
}

const MarkerSearch& EndSearch() {
    static const MarkerSearch search(kEndMarker, kEndMarkerLength);
    return search;
}

// Where one record lies in a bundle's text.
struct RecordSpan {
    std::size_t restBegin = 0;  // the ITEM line after "<!-- ITEM:"
    std::size_t restEnd = 0;    // its line end
    std::size_t pageBegin = 0;  // first page line
    std::size_t pageEnd = 0;    // start of the END line, or the end of the text
    bool hasLines = false;      // a line follows the ITEM line
    bool closed = false;        // an END line was found
};

// Calls visit(span) for each record, in order.
template <class Visit>
void ForEachRecord(const char16_t* text, std::size_t size, Visit visit) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t item = ItemSearch().Find(text, size, from);
        if (item >= size) return;
        RecordSpan span;
        span.restBegin = item + kItemMarkerLength;
        span.restEnd = LineEnd(text, size, span.restBegin);
        if (span.restEnd >= size) {  // the ITEM line is the last line: no page lines
            visit(span);
            return;
        }
        span.hasLines = true;
        span.pageBegin = NextLineStart(text, size, span.restEnd);
        span.pageEnd = EndSearch().Find(text, size, span.pageBegin);
        span.closed = span.pageEnd < size;
        visit(span);
        if (!span.closed) return;
        from = span.pageEnd + kEndMarkerLength;
    }
}

// The name as read: the rest of the ITEM line cut before its first blank.
String ReadName(const char16_t* text, const RecordSpan& span) {
    const char16_t* begin = text + span.restBegin;
    const char16_t* end = text + span.restEnd;
    return String(begin, text::FindUnit(begin, end, u' '));
}

// The name as written: the rest of the ITEM line without the closing " -->"; when that is
// missing, the name as read.
String WrittenName(const char16_t* text, const RecordSpan& span) {
    const std::size_t length = span.restEnd - span.restBegin;
    if (length >= kMarkerCloseLength &&
        std::memcmp(text + span.restEnd - kMarkerCloseLength, kMarkerClose,
                    kMarkerCloseLength * sizeof(char16_t)) == 0) {
        return String(text + span.restBegin, length - kMarkerCloseLength);
    }
    return ReadName(text, span);
}

// The page as the line reader builds it.
String ReadPage(const char16_t* text, const RecordSpan& span) {
    String page;
    if (!span.hasLines) return page;
    AppendWithLf(page, text + span.pageBegin, text + span.pageEnd);
    if (!span.closed) page.push_back(kLF);  // the last line, cut by the end of the text
    return page;
}

// The page as the writer was given it: the raw text before the END line without the one
// line end the writer put there. A record cut by the end of the text keeps what it holds.
String WrittenPage(const char16_t* text, const RecordSpan& span) {
    if (!span.hasLines) return String();
    std::size_t end = span.pageEnd;
    if (span.closed && end > span.pageBegin && (text[end - 1] == kLF || text[end - 1] == kCR)) {
        --end;
    }
    return String(text + span.pageBegin, end - span.pageBegin);
}

// ---- loading a bundle's text ------------------------------------------------------------

enum class BundleText { Missing, Unmarked, Loaded };

// Reads a UTF-16 file with a byte order mark, open in `file` at its start, into buffer;
// `text` points past the mark and `size` counts whole units (an odd last byte is dropped, as
// the line reader drops it). `bigEndian` tells the mark found.
BundleText LoadMarkedText(platform::File& file, BundleReadBuffer& buffer, const char16_t*& text,
                          std::size_t& size, bool* bigEndian = nullptr) {
    platform::FileStamp stamp;
    if (!platform::GetOpenFileStamp(file, stamp) || stamp.size > kMaxBundleFileBytes)
        return BundleText::Missing;
    unsigned char mark[4] = {0, 0, 0, 0};
    std::size_t got = 0;
    while (got < 4) {
        const std::size_t n = file.Read(mark + got, 4 - got);
        if (n == 0) break;
        got += n;
    }
    const bool little = got >= 2 && mark[0] == 0xFF && mark[1] == 0xFE;
    const bool big = got >= 2 && mark[0] == 0xFE && mark[1] == 0xFF;
    // FF FE 00 00 is the UTF-32 mark, which the line reader decodes.
    const bool utf32 = little && got == 4 && mark[2] == 0 && mark[3] == 0;
    if ((!little && !big) || utf32) return BundleText::Unmarked;
    if (bigEndian) *bigEndian = big;

    const std::uint64_t length = file.Length();
    const std::size_t expected = length > 2 ? static_cast<std::size_t>(length - 2) : 0;
    // Room for what the length says plus one block, so growth while reading is noticed.
    const std::size_t unitsWanted = expected / 2 + 4096;
    if (buffer.capacity < unitsWanted) {
        buffer.units.reset(new char16_t[unitsWanted]);
        buffer.capacity = unitsWanted;
    }
    // The bytes read past the mark are the text's first.
    std::size_t filled = got - 2;
    std::memcpy(buffer.units.get(), mark + 2, filled);
    for (;;) {
        std::size_t room = buffer.capacity * sizeof(char16_t);
        if (filled >= kMaxBundleFileBytes) return BundleText::Missing;  // grew past the bound
        if (filled == room) {  // the file grew while being read
            const std::size_t bigger = buffer.capacity * 2;
            std::unique_ptr<char16_t[]> units(new char16_t[bigger]);
            std::memcpy(units.get(), buffer.units.get(), filled);
            buffer.units = std::move(units);
            buffer.capacity = bigger;
            room = bigger * sizeof(char16_t);
        }
        unsigned char* bytes = reinterpret_cast<unsigned char*>(buffer.units.get());
        const std::size_t n = file.Read(bytes + filled, room - filled);
        if (n == 0) break;
        filled += n;
    }
    size = filled / 2;
    if (little != textio::HostIsLittleEndian()) {
        char16_t* units = buffer.units.get();
        for (std::size_t i = 0; i < size; ++i) {
            units[i] = static_cast<char16_t>((units[i] << 8) | (units[i] >> 8));
        }
    }
    text = buffer.units.get();
    return BundleText::Loaded;
}

BundleText LoadMarkedText(const String& path, BundleReadBuffer& buffer, const char16_t*& text,
                          std::size_t& size) {
    platform::File file;
    if (!file.Open(path, platform::File::Mode::ReadShareRead)) return BundleText::Missing;
    return LoadMarkedText(file, buffer, text, size);
}

}  // namespace

void AppendWithLf(String& out, const char16_t* begin, const char16_t* end) {
    const char16_t* cr = text::FindUnit(begin, end, kCR);
    if (cr == end) {
        out.append(begin, end);
        return;
    }
    out.reserve(out.size() + static_cast<std::size_t>(end - begin));
    for (;;) {
        out.append(begin, cr);
        out.push_back(kLF);
        begin = cr + 1;
        if (begin < end && *begin == kLF) ++begin;
        cr = text::FindUnit(begin, end, kCR);
        if (cr == end) {
            out.append(begin, end);
            return;
        }
    }
}

void ParseBundleText(const char16_t* text, std::size_t size, std::vector<BundleRecord>& records) {
    ForEachRecord(text, size, [&](const RecordSpan& span) {
        BundleRecord record;
        record.name = ReadName(text, span);
        record.page = ReadPage(text, span);
        records.push_back(std::move(record));
    });
}

bool ReadBundleFile(const String& path, std::vector<BundleRecord>& records,
                    BundleReadBuffer* buffer) {
    BundleReadBuffer local;
    const char16_t* text = nullptr;
    std::size_t size = 0;
    switch (LoadMarkedText(path, buffer ? *buffer : local, text, size)) {
        case BundleText::Missing:
            return false;
        case BundleText::Unmarked:
            return ReadBundleFileByLines(path, records);
        case BundleText::Loaded:
            break;
    }
    ParseBundleText(text, size, records);
    return true;
}

bool ReadBundleFileByLines(const String& path, std::vector<BundleRecord>& records) {
    CTextFileRead reader;
    if (!reader.Open(path)) return false;
    String line;
    bool haveLine = reader.ReadLine(line);
    while (haveLine) {
        if (!text::StartsWith(line, std::u16string_view(kItemMarker, kItemMarkerLength))) {
            haveLine = reader.ReadLine(line);
            continue;
        }
        BundleRecord record;
        const String rest = line.substr(kItemMarkerLength);
        record.name = rest.substr(0, rest.find(u' '));
        haveLine = false;
        while (reader.ReadLine(line)) {
            if (text::StartsWith(line, std::u16string_view(kEndMarker, kEndMarkerLength))) {
                haveLine = reader.ReadLine(line);
                break;
            }
            record.page += line;
            record.page += kLF;
        }
        records.push_back(std::move(record));
    }
    reader.Close();
    return true;
}

bool ReadBundleSpans(platform::File& file, StringArray& names, std::vector<BundlePageSpan>& spans) {
    names.clear();
    spans.clear();
    BundleReadBuffer buffer;
    const char16_t* text = nullptr;
    std::size_t size = 0;
    bool bigEndian = false;
    if (!file.SeekToStart() ||
        LoadMarkedText(file, buffer, text, size, &bigEndian) != BundleText::Loaded)
        return false;
    ForEachRecord(text, size, [&](const RecordSpan& record) {
        names.push_back(ReadName(text, record));
        BundlePageSpan span;
        if (record.hasLines) {
            // The text starts after the two bytes of the mark.
            span.offset = 2 + 2 * static_cast<std::uint64_t>(record.pageBegin);
            span.bytes = 2 * static_cast<std::uint64_t>(record.pageEnd - record.pageBegin);
            span.flags |= BundlePageSpan::kHasLines;
        }
        if (record.closed) span.flags |= BundlePageSpan::kClosed;
        if (bigEndian) span.flags |= BundlePageSpan::kBigEndian;
        spans.push_back(span);
    });
    return true;
}

bool ReadBundlePage(platform::File& file, const BundlePageSpan& span, String& page) {
    page.clear();
    if (!(span.flags & BundlePageSpan::kHasLines)) return true;
    // The span must lie in the file before anything is allocated for it.
    const std::uint64_t length = file.Length();
    if (span.bytes % 2 != 0 || span.offset > length || span.bytes > length - span.offset)
        return false;
    const std::size_t units = static_cast<std::size_t>(span.bytes / 2);
    std::unique_ptr<char16_t[]> raw(new char16_t[units > 0 ? units : 1]);
    if (file.ReadAt(span.offset, raw.get(), units * 2) != units * 2) return false;
    const bool little = !(span.flags & BundlePageSpan::kBigEndian);
    if (little != textio::HostIsLittleEndian()) {
        for (std::size_t i = 0; i < units; ++i)
            raw[i] = static_cast<char16_t>((raw[i] << 8) | (raw[i] >> 8));
    }
    AppendWithLf(page, raw.get(), raw.get() + units);
    if (!(span.flags & BundlePageSpan::kClosed)) page.push_back(kLF);
    return true;
}

bool ReadWrittenRecords(const String& path, const std::function<bool(const String&)>& keep,
                        std::vector<BundleRecord>& records) {
    BundleReadBuffer buffer;
    const char16_t* text = nullptr;
    std::size_t size = 0;
    switch (LoadMarkedText(path, buffer, text, size)) {
        case BundleText::Missing:
            return false;
        case BundleText::Loaded:
            ForEachRecord(text, size, [&](const RecordSpan& span) {
                String name = WrittenName(text, span);
                if (!keep(name)) return;
                records.push_back(BundleRecord{std::move(name), WrittenPage(text, span)});
            });
            return true;
        case BundleText::Unmarked:
            break;
    }
    // Not written by the writer: what the line reader sees, without its extra LF.
    std::vector<BundleRecord> read;
    if (!ReadBundleFileByLines(path, read)) return false;
    for (BundleRecord& record : read) {
        if (!keep(record.name)) continue;
        if (!record.page.empty() && record.page.back() == kLF) record.page.pop_back();
        records.push_back(std::move(record));
    }
    return true;
}

}  // namespace pshelp
