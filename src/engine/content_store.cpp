// content_store.cpp: the store index, the command bundle writer, the about page writer and
// the readers of bundle and item list files.
//
// A bundle record is "<!-- ITEM:" name " -->" LF, the page, LF "<!-- END ITEM:" name " -->"
// LF. Reading goes by lines (CR, LF and CR LF end a line): a record starts at a line that
// begins with "<!-- ITEM:", and its page is every following line plus LF up to a line that
// begins with "<!-- END ITEM:", so a page reads back with one LF more than was written.
#include "engine/content_store.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/bundle_cache.h"
#include "import/help_importer.h"
#include "platform/platform.h"
#include "text/case.h"
#include "text/simd.h"
#include "textio/byte_scan.h"
#include "textio/stdio_text_file.h"
#include "textio/text_file.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PSHELP_STORE_SSE2 1
#endif

namespace pshelp {

const char16_t kStoreIndexFileName[] = u"PowerShellIndex.idx";

namespace {

const char16_t kItemMarker[] = u"<!-- ITEM:";
const char16_t kEndMarker[] = u"<!-- END ITEM:";
const char16_t kMarkerClose[] = u" -->";
constexpr std::size_t kItemMarkerLength = 10;
constexpr std::size_t kEndMarkerLength = 14;
constexpr std::size_t kMarkerCloseLength = 4;

const char16_t kFileMapSection[] = u"FILEMAP";
const char16_t kIdMapSection[] = u"IDMAP";

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

String ToDecimal(int value) {
    const std::string digits = std::to_string(value);
    return String(digits.begin(), digits.end());
}

bool StartsWith(const String& text, const char16_t* prefix, std::size_t length) {
    return text.size() >= length && text.compare(0, length, prefix, length) == 0;
}

// ---- scanning decoded text --------------------------------------------------------------

// The first unit equal to c in [p, end), or end. Four units at a time.
const char16_t* FindUnit(const char16_t* p, const char16_t* end, char16_t c) {
    const std::uint64_t ones = 0x0001000100010001ull;
    const std::uint64_t highs = 0x8000800080008000ull;
    const std::uint64_t pattern = ones * c;
    while (end - p >= 4) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t x = word ^ pattern;
        if (((x - ones) & ~x & highs) != 0) break;
        p += 4;
    }
    for (; p < end; ++p) {
        if (*p == c) return p;
    }
    return end;
}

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
    return String(begin, FindUnit(begin, end, u' '));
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

// Appends [begin, end) with every line end (CR LF, CR, LF) turned into LF.
void AppendWithLf(String& out, const char16_t* begin, const char16_t* end) {
    const char16_t* cr = FindUnit(begin, end, kCR);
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
        cr = FindUnit(begin, end, kCR);
        if (cr == end) {
            out.append(begin, end);
            return;
        }
    }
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

// Reads a UTF-16 file with a byte order mark into buffer; `text` points past the mark and
// `size` counts whole units (an odd last byte is dropped, as the line reader drops it).
BundleText LoadMarkedText(const String& path, BundleReadBuffer& buffer, const char16_t*& text,
                          std::size_t& size) {
    platform::File file;
    if (!file.Open(path, platform::File::Mode::ReadShareRead)) return BundleText::Missing;
    unsigned char mark[2] = {0, 0};
    std::size_t got = 0;
    while (got < 2) {
        const std::size_t n = file.Read(mark + got, 2 - got);
        if (n == 0) break;
        got += n;
    }
    const bool little = got == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
    const bool big = got == 2 && mark[0] == 0xFE && mark[1] == 0xFF;
    if (!little && !big) return BundleText::Unmarked;

    const std::uint64_t length = file.Length();
    const std::size_t expected = length > 2 ? static_cast<std::size_t>(length - 2) : 0;
    // Room for what the length says plus one block, so growth while reading is noticed.
    const std::size_t unitsWanted = expected / 2 + 4096;
    if (buffer.capacity < unitsWanted) {
        buffer.units.reset(new char16_t[unitsWanted]);
        buffer.capacity = unitsWanted;
    }
    std::size_t filled = 0;
    for (;;) {
        std::size_t room = buffer.capacity * sizeof(char16_t);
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

}  // namespace

// ---- reading ----------------------------------------------------------------------------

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
        if (!StartsWith(line, kItemMarker, kItemMarkerLength)) {
            haveLine = reader.ReadLine(line);
            continue;
        }
        BundleRecord record;
        const String rest = line.substr(kItemMarkerLength);
        record.name = rest.substr(0, rest.find(u' '));
        haveLine = false;
        while (reader.ReadLine(line)) {
            if (StartsWith(line, kEndMarker, kEndMarkerLength)) {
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

bool ReadItemListFile(const String& path, StringArray& names) {
    CStdioTextFile file;
    if (!file.Open(path, CStdioTextFile::Mode::Read)) return false;
    String line;
    while (file.ReadString(line)) names.push_back(line);
    file.Close();
    return true;
}

namespace {

// The IDMAP run of each store index last read, with the version of the file it came from.
// Reading it costs one pass over the file per number, and both every load and every bundle
// write need it.
struct StoreIndexSnapshots {
    std::mutex lock;
    std::unordered_map<String, std::pair<FileKey, StringArray>> byPath;
};

StoreIndexSnapshots& Snapshots() {
    static StoreIndexSnapshots* snapshots = new StoreIndexSnapshots;
    return *snapshots;
}

// The values of IDMAP 1, 2, ... up to the first missing or empty one. The numbers are asked
// for a batch at a time, each batch from one reading of the file.
StringArray ReadIdMapRun(const String& storeIndexPath) {
    StringArray names;
    constexpr int kBatch = 64;
    StringArray keys;
    for (int first = 1; first < INT32_MAX;) {
        keys.clear();
        const int last = first + std::min(kBatch, INT32_MAX - first);
        for (int k = first; k < last; ++k) keys.push_back(ToDecimal(k));
        StringArray values =
            platform::ReadProfileStrings(kIdMapSection, keys, String(), storeIndexPath);
        for (String& name : values) {
            if (name.empty()) return names;
            names.push_back(std::move(name));
        }
        first = last;
    }
    return names;
}

}  // namespace

StringArray ReadStoreIndex(const String& storeIndexPath) {
    FileKey key;
    if (!CurrentFileKey(storeIndexPath, key)) return ReadIdMapRun(storeIndexPath);
    StoreIndexSnapshots& snapshots = Snapshots();
    {
        std::lock_guard<std::mutex> guard(snapshots.lock);
        auto it = snapshots.byPath.find(storeIndexPath);
        if (it != snapshots.byPath.end() && it->second.first == key) return it->second.second;
    }
    StringArray names = ReadIdMapRun(storeIndexPath);
    std::lock_guard<std::mutex> guard(snapshots.lock);
    snapshots.byPath[storeIndexPath] = std::make_pair(key, names);
    return names;
}

// ---- writing ----------------------------------------------------------------------------

namespace {

struct KeptRecord {
    String name;
    String page;
};

// The records of the existing bundle at path that are kept: named in `skipped` and not among
// `converted`. `all` tells whether every stored record is kept.
void CollectKeptRecords(const String& path, const StringArray& skipped,
                        const StringArray& converted, std::vector<KeptRecord>& kept, bool& all) {
    const std::unordered_set<String> skippedSet(skipped.begin(), skipped.end());
    const std::unordered_set<String> convertedSet(converted.begin(), converted.end());
    auto keep = [&](const String& name) {
        return skippedSet.count(name) != 0 && convertedSet.count(name) == 0;
    };
    all = true;
    BundleReadBuffer buffer;
    const char16_t* text = nullptr;
    std::size_t size = 0;
    switch (LoadMarkedText(path, buffer, text, size)) {
        case BundleText::Missing:
            return;
        case BundleText::Loaded:
            ForEachRecord(text, size, [&](const RecordSpan& span) {
                String name = WrittenName(text, span);
                if (!keep(name)) {
                    all = false;
                    return;
                }
                kept.push_back(KeptRecord{std::move(name), WrittenPage(text, span)});
            });
            return;
        case BundleText::Unmarked:
            break;
    }
    // Not written by this writer: keep what the line reader sees, without its extra LF.
    std::vector<BundleRecord> records;
    ReadBundleFileByLines(path, records);
    for (BundleRecord& record : records) {
        if (!keep(record.name)) {
            all = false;
            continue;
        }
        if (!record.page.empty() && record.page.back() == kLF) record.page.pop_back();
        kept.push_back(KeptRecord{std::move(record.name), std::move(record.page)});
    }
}

// Appends the item list line of a name as CStdioTextFile::WriteString(name + LF) writes it:
// the text ends at its first NUL, LF included.
void AppendListLine(String& list, const String& name) {
    const std::size_t nul = name.find(u'\0');
    if (nul != String::npos) {
        list.append(name, 0, nul);
        return;
    }
    list += name;
    list += kLF;
}

// True when the line of the name in an item list reads back as the name itself: ASCII
// (which every code page the list may be written in keeps) without a line end or a NUL.
bool ReadsBackAsListLine(const String& name) {
    for (const char16_t c : name) {
        if (c >= 0x80 || c == u'\0' || c == kCR || c == kLF) return false;
    }
    return true;
}

inline bool IsEndLineAt(const char16_t* p, const char16_t* end) {
    return static_cast<std::size_t>(end - p) >= kEndMarkerLength &&
           std::memcmp(p, kEndMarker, kEndMarkerLength * sizeof(char16_t)) == 0;
}

// What the bundle reader makes of a written page, found in one pass: whether it holds a
// NUL (where the writer stops), whether one of its lines begins with the END marker (where
// the reader would end the record), and, when neither, where its first CR is.
struct PageScan {
    bool readsBack = true;  // no NUL and no END line
    const char16_t* firstCr = nullptr;
};

PageScan ScanWrittenPage(const char16_t* const begin, const char16_t* const end) {
    PageScan scan;
    scan.firstCr = end;
    // An END line is found by its '!', which pages seldom hold, rather than by every '<' that
    // begins a line: the unit before it must be a '<' at the page start or after CR or LF.
    const auto endLineAt = [begin, end](const char16_t* bang) {
        if (bang == begin || bang[-1] != u'<') return false;
        const char16_t* open = bang - 1;
        if (open != begin && open[-1] != kCR && open[-1] != kLF) return false;
        return IsEndLineAt(open, end);
    };
    const char16_t* p = begin;
#if PSHELP_STORE_SSE2
    // Eight units a time; a block without a NUL, a CR or a '!' needs nothing more. Each unit
    // has two bits in a byte mask; only the low one of each pair is kept for the '!'s.
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi16(static_cast<short>(kCR));
    const __m128i bang = _mm_set1_epi16(static_cast<short>(u'!'));
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i zeros = _mm_cmpeq_epi16(v, zero);
        const __m128i crs = _mm_cmpeq_epi16(v, cr);
        const __m128i bangs = _mm_cmpeq_epi16(v, bang);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(zeros, crs), bangs)) == 0) continue;
        if (_mm_movemask_epi8(zeros) != 0) {
            scan.readsBack = false;
            return scan;
        }
        const unsigned crMask = static_cast<unsigned>(_mm_movemask_epi8(crs));
        if (crMask != 0 && scan.firstCr == end) scan.firstCr = p + text::LowestBit(crMask) / 2;
        for (unsigned found = static_cast<unsigned>(_mm_movemask_epi8(bangs)) & 0x5555u; found != 0;
             found &= found - 1) {
            if (endLineAt(p + text::LowestBit(found) / 2)) {
                scan.readsBack = false;
                return scan;
            }
        }
    }
#endif
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c == u'\0' || (c == u'!' && endLineAt(p))) {
            scan.readsBack = false;
            return scan;
        }
        if (c == kCR && scan.firstCr == end) scan.firstCr = p;
    }
    return scan;
}

PageScan ScanWrittenPage(const String& page) {
    return ScanWrittenPage(page.data(), page.data() + page.size());
}

// Adds the record to `written` as the bundle reader will read it back, or clears
// written.known when the reader would see something else: a NUL (the writer stops there), a
// line break in the name, or a line of the page that begins with the END marker. `scan` is
// ScanWrittenPage(page).
void NoteWrittenRecord(WrittenBundle& written, const String& name, String&& page,
                       const PageScan& scan) {
    if (!written.known) return;
    const char16_t* p = page.data();
    const char16_t* end = p + page.size();
    const char16_t* n = name.data();
    const char16_t* nameEnd = n + name.size();
    if (FindUnit(n, nameEnd, u'\0') != nameEnd || FindUnit(n, nameEnd, kCR) != nameEnd ||
        FindUnit(n, nameEnd, kLF) != nameEnd || !scan.readsBack) {
        written.known = false;
        written.pages.clear();
        written.upperNames.clear();
        return;
    }
    // The page reads back with its line ends made LF and the LF before the END line.
    if (scan.firstCr == end) {
        page.push_back(kLF);
        written.pages.push_back(std::move(page));
    } else {
        String read;
        AppendWithLf(read, p, end);
        if (page.back() != kCR) read.push_back(kLF);  // a closing CR is that LF already
        written.pages.push_back(std::move(read));
    }
    written.upperNames.push_back(text::ToUpper(name.substr(0, name.find(u' '))));
}

void WriteRecord(CTextFileWrite& bundle, const String& name, const String& page) {
    bundle.Write(kItemMarker);
    bundle.Write(name);
    bundle.Write(u" -->\n");
    bundle.Write(page);
    bundle.Write(u"\n<!-- END ITEM:");
    bundle.Write(name);
    bundle.Write(u" -->\n");
}

// Enters the bundle in the store index: its FILEMAP number when it has a sound one, else the
// lowest free number.
bool EnterInStoreIndex(const String& indexPath, const String& bundleName) {
    int number = platform::ReadProfileInt(kFileMapSection, bundleName, -1, indexPath);
    if (number >= 1) {
        // A number whose IDMAP entry names another bundle would hide that bundle.
        const String owner =
            platform::ReadProfileString(kIdMapSection, ToDecimal(number), String(), indexPath);
        if (!owner.empty() && !text::EqualsNoCase(owner, bundleName)) number = -1;
    } else {
        // 0 or below (a damaged value) is no number the loader ever reads.
        number = -1;
    }
    if (number == -1) number = static_cast<int>(ReadStoreIndex(indexPath).size()) + 1;
    const String decimal = ToDecimal(number);
    const bool written =
        platform::WriteProfileValues({platform::ProfileEntry{kIdMapSection, decimal, bundleName},
                                      platform::ProfileEntry{kFileMapSection, bundleName, decimal}},
                                     indexPath);
    NoteStoreFileWritten(indexPath);
    return written;
}

// The store index matches bundle names without regard to case, as the Windows file system
// matches file names. A title that the index holds in another case therefore names the
// stored bundle: its files keep the stored name, as they would on Windows, instead of
// becoming a second pair of files that would take over the stored bundle's number.
String StoredBundleName(const String& indexPath, const String& bundleName) {
    const int number = platform::ReadProfileInt(kFileMapSection, bundleName, -1, indexPath);
    if (number < 1) return bundleName;
    const String owner =
        platform::ReadProfileString(kIdMapSection, ToDecimal(number), String(), indexPath);
    return text::EqualsNoCase(owner, bundleName) ? owner : bundleName;
}

}  // namespace

bool WriteCommandBundle(CHelpImporter& importer, const StringArray& skippedNames,
                        WrittenBundle* written) {
    if (written) *written = WrittenBundle();
    const String& folder = importer.m_PowerShellFolder;
    const String indexPath = platform::JoinPath(folder, kStoreIndexFileName);
    importer.m_BundleFileName =
        StoredBundleName(indexPath, platform::PathTitle(importer.m_SourceFile) + u".html");
    const String title = importer.m_BundleFileName.substr(0, importer.m_BundleFileName.size() - 5);
    importer.m_ItemListFileName = title + u".index";
    const String bundlePath = platform::JoinPath(folder, importer.m_BundleFileName);
    const String listPath = platform::JoinPath(folder, importer.m_ItemListFileName);
    const StringArray& names = importer.m_ItemNames;
    StringArray& pages = importer.m_ItemPages;
    const std::size_t count = names.size() < pages.size() ? names.size() : pages.size();

    std::vector<KeptRecord> kept;
    bool allKept = false;
    if (!skippedNames.empty() && platform::FileExists(bundlePath)) {
        CollectKeptRecords(bundlePath, skippedNames, names, kept, allKept);
    }
    const bool unchanged = count == 0 && allKept && platform::FileExists(listPath);

    bool filesWritten = true;
    if (!unchanged) {
        CStdioTextFile list;
        if (!list.Open(listPath, CStdioTextFile::Mode::Write)) return false;
        CTextFileWrite bundle;
        if (!bundle.Open(bundlePath)) {
            list.Close();
            NoteStoreFileWritten(listPath);
            return false;
        }
        // The item list goes out in one write: its lines are converted one by one all the
        // same.
        String listText;
        WrittenBundle record;
        record.known = written != nullptr;
        bool listKnown = written != nullptr;
        StringArray listLines;
        const auto noteListLine = [&listKnown, &listLines](const String& name) {
            if (!listKnown) return;
            listKnown = ReadsBackAsListLine(name);
            if (listKnown) listLines.push_back(name);
        };
        // A page is scanned before it is written: the scan brings it into the cache, where
        // the copy into the write buffer then finds it.
        PageScan scan;
        for (KeptRecord& keptRecord : kept) {
            AppendListLine(listText, keptRecord.name);
            noteListLine(keptRecord.name);
            if (record.known) scan = ScanWrittenPage(keptRecord.page);
            WriteRecord(bundle, keptRecord.name, keptRecord.page);
            NoteWrittenRecord(record, keptRecord.name, std::move(keptRecord.page), scan);
        }
        for (std::size_t i = 0; i < count; ++i) {
            AppendListLine(listText, names[i]);
            noteListLine(names[i]);
            if (record.known) scan = ScanWrittenPage(pages[i]);
            WriteRecord(bundle, names[i], pages[i]);
            // The pages are handed to `written`; the importer keeps them otherwise.
            if (record.known) NoteWrittenRecord(record, names[i], std::move(pages[i]), scan);
        }
        filesWritten = listText.empty() || list.WriteString(listText);
        list.Close();
        bundle.Close();
        // A failed write (a full disk, say) leaves the bundle cut short.
        if (bundle.WriteFailed()) filesWritten = false;
        NoteStoreFileWritten(listPath);
        NoteStoreFileWritten(bundlePath);
        if (record.known && filesWritten) {
            record.path = bundlePath;
            *written = std::move(record);
        }
        if (listKnown && filesWritten) {
            written->listKnown = true;
            written->listPath = listPath;
            written->listLines = std::move(listLines);
        }
    }
    const bool entered = EnterInStoreIndex(indexPath, importer.m_BundleFileName);
    return filesWritten && entered;
}

bool WriteAboutPages(const CHelpImporter& importer) {
    const StringArray& names = importer.m_AboutFileNames;
    const StringArray& pages = importer.m_AboutPages;
    const std::size_t count = names.size() < pages.size() ? names.size() : pages.size();
    CTextFileWrite writer;
    for (std::size_t i = 0; i < count; ++i) {
        const String path = platform::JoinPath(importer.m_PowerShellFolder, names[i]);
        if (!writer.Open(path)) continue;
        writer.Write(pages[i]);
        writer.Close();
        NoteStoreFileWritten(path);
    }
    return true;
}

}  // namespace pshelp
