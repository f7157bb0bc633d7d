// index_file.cpp: the lookup index as the bytes of its file, and the hashes that key it.
//
// A HelpLookup.idx file is a header of 32 bytes and a payload. Integers are unsigned, in the
// byte order of the machine that wrote it (little-endian on every platform built); a text is
// a u32 count of UTF-16 units and then the units, two bytes each.
//
//   header
//     8 bytes magic "PSHLKUP3" (a file of an earlier layout is built again)
//     u64 catalog key: the caller's hash (HashText, HashBytes) of all the index was built from
//     u64 checksum of the payload (Checksummer below, seeded with the payload's size)
//     u64 size of the payload in bytes
//   payload
//     u32 document count D; then per document, in catalog order (its id is its position):
//         u8 kind (a LookupKind, Command .. Chapter), u32 type, text name, text synopsis,
//         u32 parameter count, each parameter name as a text, u32 length (the document's
//         words, each counted by its field's weight: synopsis 5, description 2, rest 1),
//         u32 the number of pages that link to it
//     u32 alias count; then per alias, in no set order: text alias (upper-cased), u32 count,
//         each a u32 document id (of commands and providers only)
//     u32 token count T
//     text: the tokens back to back (upper-cased), as the vocabulary holds them
//     (T + 1) x u32 token starts in that text: token i is [start[i], start[i + 1])
//     T x u8 name-part flag: 1 when token i is a part of some name
//     u32 posting count P
//     (T + 1) x u32 posting starts: token i posts [pstart[i], pstart[i + 1]) of the list
//     P x 8 bytes posting: u32 document id, u8 fields (1 name part, 2 parameter, 4 synopsis,
//         8 page text, 16 description, 32 with 1: a whole run of the name), u8 occurrences in the
//         document (at most 255), u16 occurrences counted by their field's weight, as the length is
//         (at most 65535)
//
// Invariants Load checks, rejecting the whole file when one fails: the magic, the catalog
// key, the payload size and checksum match; every count fits in the bytes left and the
// payload ends with the last posting; kinds are known; alias and posting document ids are
// below D; token starts begin at 0, rise strictly and end at the text's length, and the
// tokens are distinct; posting starts begin at 0, never fall and end at P. The build writes
// each token's postings in document order, a document at most once. The folded and short
// names, the name table and the by-length word lists are not stored: Load rebuilds them.
//
#include <algorithm>
#include <cstring>

#include "search/lookup/help_lookup.h"

namespace pshelp {

namespace {

constexpr char kFileMagic[8] = {'P', 'S', 'H', 'L', 'K', 'U', 'P', '3'};
constexpr std::size_t kHeaderSize = 8 + 8 + 8 + 8;  // magic, catalog key, checksum, size

// A checksum of `size` bytes taken in pieces: four independent lanes of 8 bytes, so that
// hashing a large file stays cheap.
class Checksummer {
  public:
    explicit Checksummer(std::size_t size)
        : m_Lanes{0x9E3779B97F4A7C15ull ^ size, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                  0x27D4EB2F165667C5ull} {}
    void Add(const char* data, std::size_t size) {
        if (size == 0) return;  // an empty array may give a null pointer, which memcpy must not get
        if (m_Carried != 0) {
            const std::size_t take = std::min(size, sizeof(m_Carry) - m_Carried);
            std::memcpy(m_Carry + m_Carried, data, take);
            m_Carried += take;
            data += take;
            size -= take;
            if (m_Carried < sizeof(m_Carry)) return;
            Blocks(m_Carry, 1);
            m_Carried = 0;
        }
        const std::size_t blocks = size / 32;
        Blocks(data, blocks);
        std::memcpy(m_Carry, data + 32 * blocks, size - 32 * blocks);
        m_Carried = size - 32 * blocks;
    }
    std::uint64_t Value() const {
        std::uint64_t hash = m_Lanes[0] ^ (m_Lanes[1] * 3) ^ (m_Lanes[2] * 5) ^ (m_Lanes[3] * 7);
        for (std::size_t i = 0; i < m_Carried; ++i)
            hash = (hash ^ static_cast<unsigned char>(m_Carry[i])) * 0x100000001B3ull;
        return hash ^ (hash >> 31);
    }

  private:
    // Each 32 bytes go into the four lanes, eight bytes each.
    void Blocks(const char* data, std::size_t count) {
        std::uint64_t a = m_Lanes[0], b = m_Lanes[1], c = m_Lanes[2], d = m_Lanes[3];
        for (std::size_t i = 0; i < count; ++i, data += 32) {
            a = Mix(a, data);
            b = Mix(b, data + 8);
            c = Mix(c, data + 16);
            d = Mix(d, data + 24);
        }
        m_Lanes[0] = a;
        m_Lanes[1] = b;
        m_Lanes[2] = c;
        m_Lanes[3] = d;
    }
    static std::uint64_t Mix(std::uint64_t lane, const char* data) {
        std::uint64_t word;
        std::memcpy(&word, data, 8);
        lane = (lane ^ word) * 0xFF51AFD7ED558CCDull;
        lane ^= lane >> 29;
        // Kept in a general register: packed into vector registers, whose 64-bit multiplies
        // take several instructions each, the lanes would run several times slower.
#if defined(__GNUC__)
        __asm__("" : "+r"(lane));
#endif
        return lane;
    }
    std::uint64_t m_Lanes[4];
    char m_Carry[32] = {};
    std::size_t m_Carried = 0;
};

std::uint64_t Checksum(const char* data, std::size_t size) {
    Checksummer sum(size);
    sum.Add(data, size);
    return sum.Value();
}

class Writer {
  public:
    void U8(std::uint8_t v) { m_Bytes += static_cast<char>(v); }
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void U64(std::uint64_t v) { Raw(&v, 8); }
    void Text(const String& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        Raw(text.data(), text.size() * sizeof(char16_t));
    }
    void Raw(const void* data, std::size_t size) {
        if (size != 0) m_Bytes.append(static_cast<const char*>(data), size);
    }
    std::string& Bytes() { return m_Bytes; }

  private:
    std::string m_Bytes;
};

// Reads what Writer wrote; every read past the end sets the failure flag and gives zeros.
class Reader {
  public:
    Reader(const char* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool Failed() const { return m_Failed; }
    void Fail() { m_Failed = true; }
    bool AtEnd() const { return m_At == m_Size; }
    std::uint8_t U8() {
        std::uint8_t v = 0;
        Raw(&v, 1);
        return v;
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        Raw(&v, 4);
        return v;
    }
    std::uint64_t U64() {
        std::uint64_t v = 0;
        Raw(&v, 8);
        return v;
    }
    // A count of items of at least `itemSize` bytes each, no more than the bytes left hold.
    std::uint32_t Count(std::size_t itemSize) {
        const std::uint32_t n = U32();
        if (static_cast<std::uint64_t>(n) * itemSize > m_Size - m_At) m_Failed = true;
        return m_Failed ? 0 : n;
    }
    // `size` bytes into `out`, which holds them.
    void Array(void* out, std::size_t size) { Raw(out, size); }
    String Text() {
        const std::uint32_t n = Count(sizeof(char16_t));
        String text(n, u'\0');
        Raw(text.data(), n * sizeof(char16_t));
        return text;
    }

  private:
    void Raw(void* out, std::size_t size) {
        if (m_Failed || size > m_Size - m_At) {
            m_Failed = true;
            return;
        }
        if (size == 0) return;
        std::memcpy(out, m_Data + m_At, size);
        m_At += size;
    }
    const char* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
    bool m_Failed = false;
};

}  // namespace

std::uint64_t HelpLookupIndex::HashText(const String& text, std::uint64_t hash) {
    return HashBytes(text.data(), text.size() * sizeof(char16_t), hash);
}

std::uint64_t HelpLookupIndex::HashBytes(const void* data, std::size_t size, std::uint64_t hash) {
    const std::uint64_t own = Checksum(static_cast<const char*>(data), size);
    return (hash ^ own) * 0x9E3779B97F4A7C15ull + size;
}

std::uint64_t HelpLookupIndex::PayloadChecksum(const char* payload, std::size_t size) {
    return Checksum(payload, size);
}

std::string HelpLookupIndex::Save(std::uint64_t catalogKey) const {
    std::string bytes;
    Save(catalogKey, [&bytes](const void* data, std::size_t size) {
        if (size != 0) bytes.append(static_cast<const char*>(data), size);
        return true;
    });
    return bytes;
}

bool HelpLookupIndex::Save(std::uint64_t catalogKey, const WriteBytes& write) const {
    Writer head;
    head.U32(static_cast<std::uint32_t>(m_Docs.size()));
    for (const Doc& d : m_Docs) {
        head.U8(static_cast<std::uint8_t>(d.kind));
        head.U32(static_cast<std::uint32_t>(d.type));
        head.Text(d.name);
        head.Text(d.synopsis);
        head.U32(static_cast<std::uint32_t>(d.parameters.size()));
        for (const String& p : d.parameters) head.Text(p);
        head.U32(d.length);
        head.U32(d.linkedFrom);
    }
    head.U32(static_cast<std::uint32_t>(m_Aliases.size()));
    for (const auto& [alias, docs] : m_Aliases) {
        head.Text(alias);
        head.U32(static_cast<std::uint32_t>(docs.size()));
        for (std::uint32_t doc : docs) head.U32(doc);
    }
    // The vocabulary and the postings as the tables they are in memory, written from there.
    const std::size_t tokens = m_Words.Size();
    const std::u16string& text = m_Words.AllText();
    head.U32(static_cast<std::uint32_t>(tokens));
    head.U32(static_cast<std::uint32_t>(text.size()));
    Writer middle;
    middle.U32(static_cast<std::uint32_t>(m_PostingList.size()));
    const std::pair<const void*, std::size_t> pieces[] = {
        {head.Bytes().data(), head.Bytes().size()},
        {text.data(), text.size() * sizeof(char16_t)},
        {m_Words.Starts().data(), (tokens + 1) * sizeof(std::uint32_t)},
        {m_WordIsNamePart.data(), tokens},
        {middle.Bytes().data(), middle.Bytes().size()},
        {m_PostingStart.data(), (tokens + 1) * sizeof(std::uint32_t)},
        {m_PostingList.data(), m_PostingList.size() * sizeof(Posting)},
    };
    std::uint64_t size = 0;
    for (const auto& piece : pieces) size += piece.second;
    Checksummer sum(size);
    for (const auto& piece : pieces) sum.Add(static_cast<const char*>(piece.first), piece.second);
    Writer header;
    header.Raw(kFileMagic, sizeof(kFileMagic));
    header.U64(catalogKey);
    header.U64(sum.Value());
    header.U64(size);
    if (!write(header.Bytes().data(), header.Bytes().size())) return false;
    for (const auto& piece : pieces) {
        if (piece.second != 0 && !write(piece.first, piece.second)) return false;
    }
    return true;
}

bool HelpLookupIndex::Load(const std::string& bytes, std::uint64_t catalogKey) {
    *this = HelpLookupIndex();
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kFileMagic, 8) != 0) return false;
    Reader header(bytes.data() + 8, kHeaderSize - 8);
    const std::uint64_t key = header.U64(), checksum = header.U64(), size = header.U64();
    const char* payload = bytes.data() + kHeaderSize;
    if (key != catalogKey || size != bytes.size() - kHeaderSize ||
        checksum != Checksum(payload, bytes.size() - kHeaderSize))
        return false;

    Reader in(payload, bytes.size() - kHeaderSize);
    const std::uint32_t docs = in.Count(25);
    m_Docs.reserve(docs);
    for (std::uint32_t i = 0; i < docs && !in.Failed(); ++i) {
        Doc d{};
        const std::uint8_t kind = in.U8();
        if (kind > static_cast<std::uint8_t>(LookupKind::Chapter)) in.Fail();
        d.kind = static_cast<LookupKind>(kind);
        d.type = static_cast<int>(in.U32());
        d.name = in.Text();
        d.synopsis = in.Text();
        const std::uint32_t parameters = in.Count(4);
        for (std::uint32_t k = 0; k < parameters; ++k) d.parameters.push_back(in.Text());
        d.length = in.U32();
        d.linkedFrom = in.U32();
        RegisterDoc(d, i);
        m_Docs.push_back(std::move(d));
    }
    const std::uint32_t aliases = in.Count(8);
    for (std::uint32_t i = 0; i < aliases && !in.Failed(); ++i) {
        std::vector<std::uint32_t>& list = m_Aliases[in.Text()];
        const std::uint32_t n = in.Count(4);
        for (std::uint32_t k = 0; k < n; ++k) list.push_back(in.U32());
    }
    const std::uint32_t tokens = in.Count(1 + 2 * sizeof(std::uint32_t));
    String text = in.Text();
    std::vector<std::uint32_t> starts(tokens + 1u, 0);
    in.Array(starts.data(), starts.size() * sizeof(std::uint32_t));
    m_WordIsNamePart.assign(tokens, 0);
    in.Array(m_WordIsNamePart.data(), tokens);
    const std::uint32_t postings = in.Count(sizeof(Posting));
    m_PostingStart.assign(tokens + 1u, 0);
    in.Array(m_PostingStart.data(), m_PostingStart.size() * sizeof(std::uint32_t));
    m_PostingList.resize(postings);
    in.Array(m_PostingList.data(), m_PostingList.size() * sizeof(Posting));

    bool valid = !in.Failed() && in.AtEnd();
    for (const auto& entry : m_Aliases) {
        for (std::uint32_t doc : entry.second) valid = valid && doc < m_Docs.size();
    }
    // Every list a run of the postings, and the tokens distinct runs of their text.
    valid = valid && m_PostingStart[0] == 0 && m_PostingStart[tokens] == postings;
    for (std::uint32_t i = 0; valid && i < tokens; ++i)
        valid = m_PostingStart[i] <= m_PostingStart[i + 1];
    for (const Posting& p : m_PostingList) valid = valid && p.doc < m_Docs.size();
    valid = valid && m_Words.Assign(std::move(text), std::move(starts));
    if (!valid) {
        *this = HelpLookupIndex();
        return false;
    }
    IndexLengths();
    return true;
}

}  // namespace pshelp
