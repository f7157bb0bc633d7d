// catalog_snapshot.cpp: encoding, decoding and the file of the catalog snapshot (the layout
// is in catalog_snapshot.h).
#include "engine/store/catalog_snapshot.h"

#include <cstring>

#include "textio/byte_scan.h"

namespace pshelp {

namespace {

// The array has no terminating NUL, so sizeof(kMagic) is exactly the 8 bytes that go into the file
// and are compared on reading.
constexpr char kMagic[8] = {'P', 'S', 'H', 'C', 'A', 'T', 'S', '1'};
// 8 bytes of magic, two 32-bit fields and four 64-bit fields: 8 + 2 * 4 + 4 * 8 = 48. A field
// added to the header must change this number too, as the decoder splits the file here.
constexpr std::uint32_t kHeaderSize = 48;

// ---- writing ----------------------------------------------------------------------------

class Writer {
  public:
    // Keeps a reference and appends at the string's end, so the string must outlive the Writer and
    // may already hold bytes, as the magic does when the header is written.
    explicit Writer(std::string& out) : m_Out(out) {}
    void U32(std::uint32_t v) { Put(&v, 4); }
    void U64(std::uint64_t v) { Put(&v, 8); }
    void I64(std::int64_t v) { Put(&v, 8); }
    // The length counts UTF-16 units, not bytes, and no terminator follows: "ab" takes 4 + 2 * 2 =
    // 8 bytes, an empty string 4.
    void Text(const String& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        Units(s.data(), s.size());
    }
    void List(const StringArray& list) {
        U32(static_cast<std::uint32_t>(list.size()));
        for (const String& s : list) Text(s);
    }

  private:
    // Numbers and units go out little-endian whatever the host's order.
    void Put(const void* v, std::size_t size) {
        const char* bytes = static_cast<const char*>(v);
        if (textio::HostIsLittleEndian()) {
            m_Out.append(bytes, size);
        } else {
            for (std::size_t i = size; i > 0; --i) m_Out.push_back(bytes[i - 1]);
        }
    }
    void Units(const char16_t* units, std::size_t count) {
        if (count == 0) return;
        if (textio::HostIsLittleEndian()) {
            m_Out.append(reinterpret_cast<const char*>(units), count * 2);
            return;
        }
        // Shifting works on the unit's value, not on its bytes in memory, so the low byte goes out
        // first on a big-endian host as well.
        for (std::size_t i = 0; i < count; ++i) {
            m_Out.push_back(static_cast<char>(units[i] & 0xFF));
            m_Out.push_back(static_cast<char>(units[i] >> 8));
        }
    }
    std::string& m_Out;
};

// ---- reading ----------------------------------------------------------------------------

// Reads what Writer wrote; every read checks the bytes left, and a failed read stops all.
class Reader {
  public:
    // Only borrows the bytes, which must stay alive and unchanged while the Reader is used.
    Reader(const char* data, std::size_t size) : m_At(data), m_End(data + size) {}
    bool Ok() const { return m_Ok; }
    // Fail() also moves m_At to the end, so without the m_Ok test a failed read would look like a
    // complete one.
    bool AtEnd() const { return m_Ok && m_At == m_End; }

    // Gives 0 once a read has failed, so a caller can read a run of fields and test Ok() or
    // AtEnd() once afterwards.
    std::uint32_t U32() {
        std::uint32_t v = 0;
        Get(&v, 4);
        return v;
    }
    std::uint64_t U64() {
        std::uint64_t v = 0;
        Get(&v, 8);
        return v;
    }
    std::int64_t I64() {
        std::int64_t v = 0;
        Get(&v, 8);
        return v;
    }
    // A count of items of at least `itemBytes` bytes each: more than the bytes left can
    // hold fails, so that a damaged count never makes a huge allocation.
    std::size_t Count(std::size_t itemBytes) {
        const std::uint32_t n = U32();
        if (!m_Ok) return 0;
        // Dividing the bytes left avoids the overflow that n * itemBytes could have. With 100
        // bytes left after the count and items of 48 bytes, 2 passes and 3 fails.
        if (itemBytes > 0 && n > Left() / itemBytes) return Fail();
        return n;
    }
    void Text(String& s) {
        // Count(2) has already proved that n * 2 bytes are left, so the copy below needs no check
        // of its own. It is a memcpy because m_At may be at an odd address.
        const std::size_t n = Count(2);
        if (!m_Ok) return;
        s.resize(n);
        if (n == 0) return;
        std::memcpy(&s[0], m_At, n * 2);
        m_At += n * 2;
        if (!textio::HostIsLittleEndian()) {
            for (char16_t& c : s) c = static_cast<char16_t>((c << 8) | (c >> 8));
        }
    }
    void List(StringArray& list) {
        // Even an empty string takes the 4 bytes of its length, so 4 is the smallest item. After a
        // failed count n is 0 and the list ends up empty.
        const std::size_t n = Count(4);
        list.clear();
        list.resize(n);
        for (std::size_t i = 0; i < n && m_Ok; ++i) Text(list[i]);
    }
    // `count` fixed-size records copied in one piece (a little-endian host's layout).
    template <class T>
    void Table(std::vector<T>& table, std::size_t count) {
        // The raw copy is right only while T is trivially copyable, has no padding and keeps its
        // fields in the order and widths the encoder writes. Reordering or adding a field in such
        // a struct changes what is read here.
        table.clear();
        if (!m_Ok || count > Left() / sizeof(T)) {
            Fail();
            return;
        }
        table.resize(count);
        if (count == 0) return;
        std::memcpy(table.data(), m_At, count * sizeof(T));
        m_At += count * sizeof(T);
    }

  private:
    std::size_t Left() const { return static_cast<std::size_t>(m_End - m_At); }
    std::size_t Fail() {
        // With m_At at the end, Left() is 0 and every later number read fails too. The 0 returned
        // lets Count() pass it on as an empty count.
        m_Ok = false;
        m_At = m_End;
        return 0;
    }
    void Get(void* v, std::size_t size) {
        if (!m_Ok || Left() < size) {
            Fail();
            return;
        }
        char* bytes = static_cast<char*>(v);
        if (textio::HostIsLittleEndian()) {
            std::memcpy(bytes, m_At, size);
        } else {
            for (std::size_t i = 0; i < size; ++i) bytes[size - 1 - i] = m_At[i];
        }
        m_At += size;
    }
    const char* m_At;
    const char* m_End;
    bool m_Ok = true;
};

// Multiplying carries a changed bit only towards higher bits; the shift folds the high bits back
// into the low ones, so that the next word meets a change in both halves.
std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
    h ^= w;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Whether the lists and tables fit one another and every number points inside its table.
bool IsConsistent(const CatalogSnapshot& s) {
    // These lists are parallel: the same index in each describes one module, one bundle or one
    // about item, so unequal lengths would send a lookup past the end of the shorter list.
    if (s.moduleMaps.size() != s.modules.size()) return false;
    if (s.bundles.size() != s.bundleFiles.size()) return false;
    if (s.aboutItems.size() != s.aboutNames.size() || s.aboutFiles.size() != s.aboutNames.size() ||
        s.aboutUnits.size() != s.aboutNames.size())
        return false;
    // 64 bits wide, so that adding a 32-bit page count cannot wrap before it is compared. Bundles
    // of 3 and 2 pages must start at 0 and 3 and leave next at 5, the size of the page list.
    std::uint64_t next = 0;
    for (std::size_t b = 0; b < s.bundles.size(); ++b) {
        const SnapshotBundle& bundle = s.bundles[b];
        // The bundles' pages follow one another in the page list.
        if (bundle.firstPage != next) return false;
        next += bundle.pageCount;
        if (next > s.pages.size()) return false;
        for (std::uint64_t p = bundle.firstPage; p < next; ++p) {
            const SnapshotPage& page = s.pages[static_cast<std::size_t>(p)];
            // The offset is tested first so that the subtraction cannot go below zero. A page read
            // back never has more units than its bytes hold, except for the one LF added when no
            // END line closes it: 10 bytes give at most 5 + 1 = 6 units.
            if (page.bundle != b || page.offset > bundle.stamp.size ||
                page.bytes > bundle.stamp.size - page.offset || page.bytes % 2 != 0 ||
                page.units > page.bytes / 2 + 1)
                return false;
        }
    }
    // Pages left over after the last bundle belong to none, so they fail the snapshot.
    if (next != s.pages.size()) return false;
    for (const auto& entry : s.itemIndex) {
        // The number was stored as 32 unsigned bits and cast to int, so a damaged one can come
        // back negative; it is tested before the cast to an unsigned size.
        if (entry.second < 0 || static_cast<std::size_t>(entry.second) >= s.pages.size())
            return false;
    }
    return true;
}

}  // namespace

std::uint64_t CatalogSnapshotChecksum(const char* data, std::size_t size) {
    // The size is part of the start value, so data that differ only in zero bytes at the end do
    // not start from the same state.
    std::uint64_t h = 0x435441544C4F4721ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = Mix(h, w);
    }
    // Takes the 0 to 7 bytes after the last whole word, and is mixed in even when there are none.
    // For 20 bytes the loop above takes two words and this takes the last 4 bytes.
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i + k < size; ++k)
        tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[i + k])) << (8 * k);
    return Mix(h, tail);
}

// Builds the payload first because the header holds its size and checksum. The order of the writes
// is the format: DecodeCatalogSnapshot must read the same fields in the same order and widths.
std::string EncodeCatalogSnapshot(const CatalogSnapshot& s) {
    std::string payload;
    Writer w(payload);
    for (const StringArray* list : {&s.bundleFiles, &s.cmdLets, &s.providerHelp, &s.aliasItems,
                                    &s.aboutItems, &s.aboutNames, &s.aboutFiles, &s.modules})
        w.List(*list);
    // No count is written for the maps; the decoder takes it from the modules list, so both must
    // have the same size or everything after them is misread.
    for (const ModuleMapLists& map : s.moduleMaps) {
        for (const StringArray* list : {&map.cmdLets, &map.functions, &map.aliases, &map.workflows})
            w.List(*list);
        w.Text(map.version);
        w.Text(map.description);
    }
    w.U32(static_cast<std::uint32_t>(s.bundles.size()));
    for (const SnapshotBundle& bundle : s.bundles) {
        w.U64(bundle.stamp.size);
        w.I64(bundle.stamp.writtenNs);
        w.I64(bundle.stamp.changedNs);
        w.U64(bundle.stamp.fileId);
        w.U64(bundle.stamp.volumeId);
        w.U32(bundle.firstPage);
        w.U32(bundle.pageCount);
    }
    w.U32(static_cast<std::uint32_t>(s.pages.size()));
    for (const SnapshotPage& page : s.pages) {
        w.U64(page.offset);
        w.U64(page.bytes);
        w.U64(page.units);
        w.U32(page.flags);
        w.U32(page.bundle);
    }
    w.U32(static_cast<std::uint32_t>(s.itemIndex.size()));
    for (const auto& entry : s.itemIndex) {
        w.Text(entry.first);
        w.U32(static_cast<std::uint32_t>(entry.second));
    }
    w.U32(static_cast<std::uint32_t>(s.aboutUnits.size()));
    for (const std::uint64_t units : s.aboutUnits) w.U64(units);

    std::string out;
    out.reserve(kHeaderSize + payload.size());
    out.append(kMagic, sizeof(kMagic));
    // Continues after the magic and must add exactly 40 bytes, to fill kHeaderSize. The two zero
    // fields are checked on reading, where another value rejects the file.
    Writer h(out);
    h.U32(kHeaderSize);
    h.U32(0);
    h.U64(s.storeKey);
    h.U64(payload.size());
    h.U64(CatalogSnapshotChecksum(payload.data(), payload.size()));
    h.U64(0);
    out += payload;
    return out;
}

bool DecodeCatalogSnapshot(const std::string& bytes, CatalogSnapshot& s) {
    s = CatalogSnapshot();
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
        return false;
    Reader h(bytes.data() + sizeof(kMagic), kHeaderSize - sizeof(kMagic));
    const std::uint32_t headerSize = h.U32();
    const std::uint32_t reserved = h.U32();
    const std::uint64_t storeKey = h.U64();
    const std::uint64_t payloadSize = h.U64();
    const std::uint64_t check = h.U64();
    const std::uint64_t reservedToo = h.U64();
    // The payload size must match the bytes present exactly, so a file cut short or with bytes
    // added is turned away before the checksum is computed.
    if (!h.Ok() || headerSize != kHeaderSize || reserved != 0 || reservedToo != 0 ||
        payloadSize != bytes.size() - kHeaderSize)
        return false;
    const char* payload = bytes.data() + kHeaderSize;
    const std::size_t size = static_cast<std::size_t>(payloadSize);
    if (CatalogSnapshotChecksum(payload, size) != check) return false;

    Reader r(payload, size);
    for (StringArray* list : {&s.bundleFiles, &s.cmdLets, &s.providerHelp, &s.aliasItems,
                              &s.aboutItems, &s.aboutNames, &s.aboutFiles, &s.modules})
        r.List(*list);
    // Each module needs at least 28 bytes: 4 for its name's length and 24 for the six counts of
    // its map. The bound of one per 16 bytes therefore passes every well-formed payload, and it
    // limits the resize below, whose elements are far larger in memory than in the file.
    if (!r.Ok() || s.modules.size() > size / 16) return false;
    s.moduleMaps.resize(s.modules.size());
    for (ModuleMapLists& map : s.moduleMaps) {
        for (StringArray* list : {&map.cmdLets, &map.functions, &map.aliases, &map.workflows})
            r.List(*list);
        r.Text(map.version);
        r.Text(map.description);
    }
    // Five 64-bit and two 32-bit fields make 48 bytes for each bundle.
    const std::size_t bundles = r.Count(48);
    s.bundles.resize(bundles);
    for (SnapshotBundle& bundle : s.bundles) {
        bundle.stamp.size = r.U64();
        bundle.stamp.writtenNs = r.I64();
        bundle.stamp.changedNs = r.I64();
        bundle.stamp.fileId = r.U64();
        bundle.stamp.volumeId = r.U64();
        bundle.firstPage = r.U32();
        bundle.pageCount = r.U32();
    }
    const std::size_t pages = r.Count(sizeof(SnapshotPage));
    if (textio::HostIsLittleEndian()) {
        r.Table(s.pages, pages);
    } else {
        s.pages.resize(pages);
        for (SnapshotPage& page : s.pages) {
            page.offset = r.U64();
            page.bytes = r.U64();
            page.units = r.U64();
            page.flags = r.U32();
            page.bundle = r.U32();
        }
    }
    // The smallest entry is an empty name's 4-byte length and a 4-byte page number.
    const std::size_t entries = r.Count(8);
    s.itemIndex.resize(entries);
    for (auto& entry : s.itemIndex) {
        r.Text(entry.first);
        entry.second = static_cast<int>(r.U32());
    }
    const std::size_t abouts = r.Count(8);
    if (textio::HostIsLittleEndian()) {
        r.Table(s.aboutUnits, abouts);
    } else {
        s.aboutUnits.resize(abouts);
        for (std::uint64_t& units : s.aboutUnits) units = r.U64();
    }
    // A failure in any read above is remembered by the Reader and shows up here, as do bytes left
    // unread. The half-filled snapshot is then emptied.
    if (!r.AtEnd() || !IsConsistent(s)) {
        s = CatalogSnapshot();
        return false;
    }
    // Set only once everything else has passed. The key is handed on without being compared here,
    // so matching it to a store is up to the caller.
    s.storeKey = storeKey;
    return true;
}

bool WriteCatalogSnapshotFile(const String& path, const CatalogSnapshot& snapshot) {
    const std::string bytes = EncodeCatalogSnapshot(snapshot);
    platform::File file;
    if (!file.Open(path, platform::File::Mode::WriteReplace)) return false;
    // A failed write returns before Commit, so incomplete bytes are never committed.
    if (!file.Write(bytes.data(), bytes.size())) return false;
    return file.Commit(false);
}

bool ReadCatalogSnapshotFile(const String& path, std::uint64_t maxBytes, CatalogSnapshot& snapshot) {
    std::string bytes;
    // When the file cannot be read, decoding is not tried and snapshot keeps what it held before
    // the call.
    return platform::ReadRegularFileBytes(path, bytes, maxBytes) &&
           DecodeCatalogSnapshot(bytes, snapshot);
}

}  // namespace pshelp
