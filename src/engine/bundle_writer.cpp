// bundle_writer.cpp: the command bundle writer: the bundle file and the item list file of
// one import, written together, with the records of the replaced bundle that are kept.
#include "engine/bundle_writer.h"

#include <cstring>
#include <unordered_set>

#include "engine/bundle_cache.h"
#include "engine/bundle_format.h"
#include "engine/bundle_reader.h"
#include "engine/item_list.h"
#include "engine/store_index.h"
#include "platform/platform.h"
#include "textio/byte_scan.h"
#include "textio/stdio_text_file.h"
#include "textio/text_file.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PSHELP_STORE_SSE2 1
#endif

namespace pshelp {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

// The records of the existing bundle at path that are kept: named in `skipped` and not among
// `converted`. `all` tells whether every stored record is kept.
void CollectKeptRecords(const String& path, const StringArray& skipped,
                        const StringArray& converted, std::vector<BundleRecord>& kept, bool& all) {
    const std::unordered_set<String> skippedSet(skipped.begin(), skipped.end());
    const std::unordered_set<String> convertedSet(converted.begin(), converted.end());
    all = true;
    ReadWrittenRecords(
        path,
        [&](const String& name) {
            const bool keep = skippedSet.count(name) != 0 && convertedSet.count(name) == 0;
            if (!keep) all = false;
            return keep;
        },
        kept);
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
        if (crMask != 0 && scan.firstCr == end) scan.firstCr = p + textio::LowestBit(crMask) / 2;
        for (unsigned found = static_cast<unsigned>(_mm_movemask_epi8(bangs)) & 0x5555u; found != 0;
             found &= found - 1) {
            if (endLineAt(p + textio::LowestBit(found) / 2)) {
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
    static const char16_t kLineBreakOrNul[] = {u'\0', kCR, kLF};
    if (name.find_first_of(kLineBreakOrNul, 0, 3) != String::npos || !scan.readsBack) {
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
    written.upperNames.push_back(platform::ToUpper(name.substr(0, name.find(u' '))));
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

}  // namespace

bool WriteCommandBundle(CommandBundle input, WrittenBundle* written) {
    if (written) *written = WrittenBundle();
    const String& folder = input.folder;
    const String indexPath = platform::JoinPath(folder, kStoreIndexFileName);
    const String bundleName = StoredBundleName(indexPath, input.title + u".html");
    const String title = bundleName.substr(0, bundleName.size() - 5);
    const String bundlePath = platform::JoinPath(folder, bundleName);
    const String listPath = platform::JoinPath(folder, title + u".index");
    const StringArray& names = input.names;
    StringArray& pages = input.pages;
    const StringArray& skippedNames = input.skippedNames;
    const std::size_t count = names.size() < pages.size() ? names.size() : pages.size();

    std::vector<BundleRecord> kept;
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
        for (BundleRecord& keptRecord : kept) {
            AppendItemListLine(listText, keptRecord.name);
            noteListLine(keptRecord.name);
            if (record.known) scan = ScanWrittenPage(keptRecord.page);
            WriteRecord(bundle, keptRecord.name, keptRecord.page);
            NoteWrittenRecord(record, keptRecord.name, std::move(keptRecord.page), scan);
        }
        for (std::size_t i = 0; i < count; ++i) {
            AppendItemListLine(listText, names[i]);
            noteListLine(names[i]);
            if (record.known) scan = ScanWrittenPage(pages[i]);
            WriteRecord(bundle, names[i], pages[i]);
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
    const bool entered = EnterInStoreIndex(indexPath, bundleName);
    return filesWritten && entered;
}

}  // namespace pshelp
