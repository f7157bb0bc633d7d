// script_text.cpp: the whole-file loaders of CTextFileRead. LoadScriptText detects UTF-8
// and UTF-16 without a mark, a forced code page and batch files, and turns every line end
// into LF; LoadWholeText takes the mark, unmarked UTF-16 or the ANSI code page and keeps
// line ends. Both read UTF-32 text by its mark.
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "text/case.h"
#include "text/find.h"
#include "text/utf8.h"
#include "textio/byte_scan.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// Loaders read at least this many bytes, also from a file that reports a smaller length.
constexpr std::uint64_t kMinimumLoad = 1024;
// From this size on, text is stored past the processor's caches.
constexpr std::uint64_t kStreamingLoad = 4u << 20;
// UTF-8 text is read in pieces of this size, each checked while it is in the processor's
// cache.
constexpr std::size_t kUtf8Piece = 128u << 10;

std::size_t MarkLength(TextEncoding encoding) {
    switch (encoding) {
        case Utf8:
            return 3;
        case Utf16BigEndian:
        case Utf16LittleEndian:
            return 2;
        case Utf32BigEndian:
        case Utf32LittleEndian:
            return 4;
        default:
            return 0;
    }
}

// Bytes up to the first zero byte.
std::size_t TextLength(const std::string& bytes) {
    const std::size_t zero = bytes.find('\0');
    return zero == std::string::npos ? bytes.size() : zero;
}

bool IsLittleEndianHost() {
    const std::uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// The bytes as UTF-16 code units, up to the first zero unit. An odd last byte is a unit
// whose high byte is zero, as in a zero-filled buffer read as little-endian units; only
// whole units are swapped for big-endian text.
void AppendUnits(const std::string& bytes, bool bigEndian, String& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    out.reserve(out.size() + units + 1);
    if (!bigEndian && IsLittleEndianHost()) {
        // The units are the bytes as they are: copied whole, then cut at the first zero unit.
        const std::size_t at = out.size();
        out.resize(at + units);
        if (units) std::memcpy(&out[at], p, units * 2);
        const char16_t* const first = out.data() + at;
        const char16_t* const zero = text::FindUnit(first, first + units, u'\0');
        if (zero != first + units) {
            out.resize(static_cast<std::size_t>(zero - out.data()));
            return;
        }
        p += units * 2;
    } else {
        for (std::size_t i = 0; i < units; ++i, p += 2) {
            const char16_t unit = bigEndian ? static_cast<char16_t>((p[0] << 8) | p[1])
                                            : static_cast<char16_t>((p[1] << 8) | p[0]);
            if (unit == 0) return;
            out += unit;
        }
    }
    if (bytes.size() % 2 && p[0] != 0) out += static_cast<char16_t>(p[0]);
}

// The bytes as UTF-32 units, each appended as one UTF-16 unit or a surrogate pair (U+FFFD
// for a unit that is no character), up to the first zero unit. A last unit cut short is
// completed with zero bytes, as AppendUnits completes an odd last byte.
void AppendUtf32Units(const std::string& bytes, bool bigEndian, String& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = (bytes.size() + 3) / 4;
    out.reserve(out.size() + units + 1);
    for (std::size_t i = 0; i < units; ++i, p += 4) {
        const std::size_t have = std::min<std::size_t>(4, bytes.size() - 4 * i);
        unsigned char b[4] = {0, 0, 0, 0};
        std::memcpy(b, p, have);
        const char32_t code = bigEndian
                                  ? (char32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]
                                  : (char32_t(b[3]) << 24) | (b[2] << 16) | (b[1] << 8) | b[0];
        if (code == 0) return;
        char16_t pair[2];
        out.append(pair, text::WriteCodePointAsUtf16(textio::ValidCodePoint(code), pair));
    }
}

// A CR before LF or before another CR is dropped; every other CR becomes LF. The runs
// between CRs are found a vector at a time and moved whole.
void NormaliseLineEnds(String& text) {
    char16_t* const data = &text[0];
    const char16_t* const end = data + text.size();
    const char16_t* cr = text::FindUnit(data, end, u'\r');
    if (cr == end) return;
    char16_t* out = data + (cr - data);
    for (;;) {
        // *cr is a CR.
        const char16_t* next = cr + 1;
        if (next == end || (*next != u'\n' && *next != u'\r')) *out++ = u'\n';
        if (next == end) break;
        cr = text::FindUnit(next, end, u'\r');
        const std::size_t run = static_cast<std::size_t>(cr - next);
        if (out != next) std::memmove(out, next, run * sizeof(char16_t));
        out += run;
        if (cr == end) break;
    }
    text.resize(static_cast<std::size_t>(out - data));
}

void CutAtNul(String& text) {
    const char16_t* const data = text.data();
    const char16_t* const nul = text::FindUnit(data, data + text.size(), u'\0');
    text.resize(static_cast<std::size_t>(nul - data));
}

// Batch files are 8-bit text in the OEM code page.
bool NamesBatchFile(const String& path) {
    const String lower = text::ToLower(path);
    return lower.find(u".bat") != String::npos || lower.find(u".cmd") != String::npos;
}

inline bool InRange(unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; }

}  // namespace

bool LooksLikeUtf8(const char* bytes, std::size_t size) {
    if (!bytes) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t n = static_cast<std::size_t>(textio::FindZeroByte(p, p + size) - p);
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            i = static_cast<std::size_t>(textio::FindNonAscii(p + i, p + n) - p);
            continue;
        }
        const auto at = [&](std::size_t k) -> unsigned char { return i + k < n ? p[i + k] : 0; };
        if (lead >= 0xE0 && lead <= 0xEF) {
            const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = lead == 0xED ? 0x9F : 0xBF;
            if (InRange(at(1), lo, hi) && InRange(at(2), 0x80, 0xBF)) return true;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
            if (InRange(at(1), lo, hi) && InRange(at(2), 0x80, 0xBF) && InRange(at(3), 0x80, 0xBF))
                return true;
        } else if (lead >= 0xC2 && lead <= 0xDF && InRange(at(1), 0x80, 0xBF)) {
            i += 2;  // a two-byte sequence is stepped over whole but does not count
            continue;
        }
        ++i;
    }
    return false;
}

std::uint32_t FindForcedCodePage(const char* bytes, std::size_t size) {
    static const char kMarker[] = "%ForceCodePage%";
    const std::size_t markerLength = sizeof kMarker - 1;
    if (!bytes) return 0;
    const void* zero = std::memchr(bytes, 0, size);
    const char* end = zero ? static_cast<const char*>(zero) : bytes + size;
    // The first '%' that starts the marker; memchr finds each candidate.
    const char* marker = end;
    for (const char* p = bytes; static_cast<std::size_t>(end - p) >= markerLength;) {
        const void* percent = std::memchr(p, '%', static_cast<std::size_t>(end - p));
        if (!percent) break;
        p = static_cast<const char*>(percent);
        if (static_cast<std::size_t>(end - p) < markerLength) break;
        if (std::memcmp(p, kMarker, markerLength) == 0) {
            marker = p;
            break;
        }
        ++p;
    }
    if (marker == end) return 0;
    const char* p = std::find(marker + markerLength, end, '=');
    if (p == end) return 0;
    while (p < end && !(*p >= '0' && *p <= '9')) ++p;
    std::uint64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        // A number too large for a code page stays too large (and unusable).
        value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(*p - '0'), 0xFFFFFFFFu);
    }
    return static_cast<std::uint32_t>(value);
}

CTextFileRead::ReadStart CTextFileRead::StartWholeRead() {
    const std::size_t markLength = MarkLength(m_Encoding);
    // The first block read when the file was opened is taken from the buffer, not read again.
    const bool fromBuffer = m_BufferHoldsStart && static_cast<std::size_t>(m_Fill) >= markLength;
    m_BufferHoldsStart = false;
    if (fromBuffer) return ReadStart::FromBuffer;
    if (!SourceSeekToStart()) return ReadStart::Failed;
    unsigned char mark[4];
    if (markLength && SourceRead(mark, markLength) < markLength) return ReadStart::AtEnd;
    return ReadStart::FromFile;
}

bool CTextFileRead::ReadRawBytes(std::uint64_t limit, std::string& bytes) {
    bytes.clear();
    if (!IsOpen()) return false;
    const std::size_t markLength = MarkLength(m_Encoding);
    const ReadStart start = StartWholeRead();
    if (start == ReadStart::Failed) return false;
    if (start == ReadStart::AtEnd) return true;
    const bool fromBuffer = start == ReadStart::FromBuffer;
    try {
        bytes.resize(static_cast<std::size_t>(limit));
    } catch (const std::length_error&) {
        throw std::bad_alloc();
    }
    std::size_t got = 0;
    if (fromBuffer) {
        got = std::min(static_cast<std::size_t>(m_Fill) - markLength, bytes.size());
        std::memcpy(&bytes[0], m_Buffer.get() + markLength, got);
        // Bytes of the block past the limit are not the caller's; the rest is not read. A
        // block that held the whole file leaves nothing to read.
        if (got < static_cast<std::size_t>(m_Fill) - markLength || FirstBlockIsWholeFile()) {
            bytes.resize(got);
            return true;
        }
    }
    while (got < bytes.size()) {
        const std::size_t n = SourceRead(&bytes[got], bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return true;
}

bool CTextFileRead::FirstBlockIsWholeFile() const {
    // A first block shorter than the buffer that holds as many bytes as the file had at the
    // open is the whole file.
    return !m_Memory && m_File && m_Fill < kBufferSize &&
           m_File->LengthAtOpen() == static_cast<std::uint64_t>(m_Fill);
}

std::uint64_t CTextFileRead::WholeReadLength() const {
    if (m_BufferHoldsStart && FirstBlockIsWholeFile()) return static_cast<std::uint64_t>(m_Fill);
    return SourceLength();
}

bool CTextFileRead::ReadScriptBytes(std::string& bytes) {
    if (!IsOpen()) return false;
    const std::uint64_t limit = std::max(WholeReadLength(), kMinimumLoad);
    try {
        ReadRawBytes(limit, bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_EndOfFile = true;
    m_HasPushedBack = false;
    m_Position = m_Fill = 0;
    return true;
}

void CTextFileRead::DecodeScriptBytes(const std::string& bytes, String& text) {
    const char* raw = bytes.data();
    const std::size_t n = bytes.size();
    const std::size_t textBytes = TextLength(bytes);
    text.clear();
    if (m_Encoding == Ansi && LooksLikeUtf8(raw, n)) m_Encoding = Utf8;
    if (m_Encoding == Ansi) {
        if (platform::LooksLikeUtf16(raw, n)) {
            m_Encoding = raw[0] != 0 ? Utf16LittleEndian : Utf16BigEndian;
        } else {
            std::uint32_t codePage = FindForcedCodePage(raw, n);
            if (codePage == 0)
                codePage = NamesBatchFile(m_FileName) ? platform::kCodePageOem : m_CodePage;
            if (!platform::MultiByteToWide(codePage, raw, textBytes, text)) {
                // An unusable code page: the bytes are read as UTF-8.
                platform::MultiByteToWide(platform::kCodePageUtf8, raw, textBytes, text);
                m_Encoding = Utf8;
            }
        }
    } else if (m_Encoding == Utf8) {
        platform::MultiByteToWide(platform::kCodePageUtf8, raw, textBytes, text);
    }
    if (m_Encoding == Utf16LittleEndian || m_Encoding == Utf16BigEndian)
        AppendUnits(bytes, m_Encoding == Utf16BigEndian, text);
    if (m_Encoding == Utf32LittleEndian || m_Encoding == Utf32BigEndian)
        AppendUtf32Units(bytes, m_Encoding == Utf32BigEndian, text);
    CutAtNul(text);
    NormaliseLineEnds(text);
}

bool CTextFileRead::LoadScriptText(String& text) {
    std::string bytes;
    if (!ReadScriptBytes(bytes)) return false;
    DecodeScriptBytes(bytes, text);
    return true;
}

bool CTextFileRead::ReadUtf8Text(std::unique_ptr<char[]>& bytes, std::size_t& size,
                                 bool& longSequence, bool lineEndsToLf) {
    size = 0;
    const std::uint64_t limit = std::max(WholeReadLength(), kMinimumLoad);
    const std::size_t markLength = MarkLength(m_Encoding);
    const ReadStart start = StartWholeRead();
    if (start == ReadStart::Failed) return false;
    if (start == ReadStart::AtEnd) return true;
    const bool fromBuffer = start == ReadStart::FromBuffer;
    // One allocation for the longest text; nothing is written before the read.
    bytes.reset(new char[static_cast<std::size_t>(limit)]);
    unsigned char* const data = reinterpret_cast<unsigned char*>(bytes.get());
    // The bytes are read in pieces straight into the output and each piece is checked (and
    // its line ends turned into LF, moving it down over the CRs dropped so far) while it is
    // in the processor's cache. Of the bytes read, [0, out) are done, [done, checked) are
    // checked and wait for the byte after a CR at their end, and [checked, fill) hold the
    // start of a sequence that the next piece completes.
    std::size_t fill = 0, checked = 0, done = 0, out = 0;
    bool last = false;
    bool sawLong = false;
    if (fromBuffer) {
        const std::size_t buffered = static_cast<std::size_t>(m_Fill) - markLength;
        fill = static_cast<std::size_t>(std::min<std::uint64_t>(buffered, limit));
        std::memcpy(data, m_Buffer.get() + markLength, fill);
        // Bytes of the block past the limit are not the caller's; the rest is not read.
        last = fill < buffered || fill == limit;
    }
    for (;;) {
        if (!last) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kUtf8Piece, limit - fill));
            const std::size_t got = want ? SourceRead(data + fill, want) : 0;
            fill += got;
            // A read fills what it is given unless the file ends first.
            last = got < want || fill == limit;
        }
        if (fill == 0) break;
        const unsigned char* const whole =
            last ? data + fill : textio::EndOfWholeSequences(data + checked, data + fill);
        bool pieceLong = false;
        if (!textio::IsZeroFreeUtf8(data + checked, whole, pieceLong)) return false;
        sawLong |= pieceLong;
        checked = static_cast<std::size_t>(whole - data);
        if (lineEndsToLf) {
            // A CR that ends what is read waits for the byte after it; the byte after any
            // other CR is read.
            std::size_t end = checked;
            if (!last && end == fill && end > done && data[end - 1] == '\r') --end;
            out = textio::NormaliseLineEndBytes(data, done, end, fill, out);
            done = end;
        } else {
            out = done = checked;
        }
        if (last) break;
    }
    size = out;
    longSequence = sawLong;
    return true;
}

CTextFileRead::Utf8Read CTextFileRead::LoadUtf8(std::unique_ptr<char[]>& bytes, std::size_t& size,
                                                Utf8LineEnds lineEnds) {
    // Unmarked text that is read as UTF-8 only with a long sequence, and UTF-16, are decided
    // on the whole bytes by the decoding path.
    const bool maybeUtf8 =
        m_Encoding == Utf8 || (m_Encoding == Ansi && m_CodePage == platform::kCodePageAnsi &&
                               !NamesBatchFile(m_FileName));
    if (!maybeUtf8) return Utf8Read::NotUtf8;
    bool utf8 = false;
    bool longSequence = false;
    try {
        utf8 = ReadUtf8Text(bytes, size, longSequence, lineEnds == Utf8LineEnds::Lf);
    } catch (const std::bad_alloc&) {
        return Utf8Read::NoMemory;
    }
    m_EndOfFile = true;
    m_HasPushedBack = false;
    m_Position = m_Fill = 0;
    // Empty text is left to the decoding path, which decides the encoding it reports.
    if (!utf8 || size == 0) return Utf8Read::NotUtf8;
    // Unmarked text without a long sequence reads as UTF-8 unless a code page is forced.
    // Turning line ends into LF does not change what FindForcedCodePage finds: CR is none of
    // the bytes it looks for, and a run of line ends keeps at least one LF, so no two other
    // bytes become neighbours.
    if (m_Encoding == Ansi && !longSequence && FindForcedCodePage(bytes.get(), size) != 0)
        return Utf8Read::NotUtf8;
    if (longSequence) m_Encoding = Utf8;
    return Utf8Read::Utf8;
}

bool CTextFileRead::LoadScriptTextOrUtf8(String& text, std::unique_ptr<char[]>& utf8,
                                         std::size_t& size, Utf8LineEnds lineEnds) {
    text.clear();
    utf8.reset();
    size = 0;
    if (!IsOpen()) return false;
    std::unique_ptr<char[]> bytes;
    switch (LoadUtf8(bytes, size, lineEnds)) {
        case Utf8Read::Utf8:
            utf8 = std::move(bytes);
            return true;
        case Utf8Read::NoMemory:
            size = 0;
            return false;
        case Utf8Read::NotUtf8:
            size = 0;
            break;
    }
    return LoadScriptTextAgain(text);
}

bool CTextFileRead::LoadScriptTextAgain(String& text) {
    // The bytes as they are in the file: what was read may have been changed in place.
    m_BufferHoldsStart = false;
    std::string bytes;
    if (!ReadScriptBytes(bytes)) return false;
    DecodeScriptBytes(bytes, text);
    return true;
}

bool CTextFileRead::StreamWholeText(std::uint64_t limit, String& text) {
    m_BufferHoldsStart = false;
    if (!SourceSeekToStart()) return false;
    const std::uint32_t codePage = m_Encoding == Utf8 ? platform::kCodePageUtf8 : m_CodePage;
    std::size_t skip = MarkLength(m_Encoding);
    std::uint64_t left = limit;
    std::size_t length = 0;
    bool ascii = true;
    std::string rest;  // the bytes from the first non-ASCII byte on
    bool sawZero = false;
    const bool large = limit >= kStreamingLoad;
    while (left > 0 && !sawZero) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(left + skip, static_cast<std::uint64_t>(kBufferSize)));
        std::size_t got = SourceRead(m_Buffer.get(), want);
        if (got == 0) break;
        const unsigned char* p = m_Buffer.get();
        const std::size_t skipped = std::min(skip, got);
        p += skipped;
        got -= skipped;
        skip -= skipped;
        got = static_cast<std::size_t>(std::min<std::uint64_t>(got, left));
        left -= got;
        const unsigned char* end = p + got;
        if (ascii) {
            char16_t* out = textio::Room(text, length, got);
            const std::size_t n = textio::WidenUntilZero(p, got, out, large, ascii);
            sawZero = n != got;
            if (ascii) {
                length += n;
                continue;
            }
            // The code page decides from here on.
            const unsigned char* high = textio::FindNonAscii(p, p + n);
            length += static_cast<std::size_t>(high - p);
            rest.append(reinterpret_cast<const char*>(high),
                        static_cast<std::size_t>(p + n - high));
            continue;
        }
        const unsigned char* zero = textio::FindZeroByte(p, end);
        sawZero = zero != end;
        rest.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(zero - p));
    }
    // Unmarked text without a zero byte is never UTF-16 (the platform's test wants zero
    // bytes); with one it may be, which only the whole bytes can tell.
    if (sawZero && m_Encoding == Ansi) return false;
    text.resize(length);
    if (!rest.empty()) {
        // ASCII reads the same in every code page taken here, and the code page's choice
        // between UTF-8 and Windows-1252 depends on the non-ASCII bytes only.
        String wide;
        if (platform::MultiByteToWide(codePage, rest.data(), rest.size(), wide))
            text += wide;
        else
            text.clear();
    }
    return true;
}

bool CTextFileRead::LoadWholeText(String& text) {
    if (!IsOpen()) return false;
    const std::uint64_t limit = std::max(SourceLength(), kMinimumLoad);
    const bool wide = m_Encoding == Utf16LittleEndian || m_Encoding == Utf16BigEndian ||
                      m_Encoding == Utf32LittleEndian || m_Encoding == Utf32BigEndian;
    bool loaded = false;
    try {
        // The caller's string is the output buffer; storage it already has is reused.
        if (!wide) {
            if (text.size() < limit) text.resize(static_cast<std::size_t>(limit));
            loaded = StreamWholeText(limit, text);
        }
        if (!loaded) {
            std::string bytes;
            ReadRawBytes(limit, bytes);
            text.clear();
            if (m_Encoding == Ansi) {
                if (platform::LooksLikeUtf16(bytes.data(), bytes.size())) {
                    m_Encoding = bytes[0] != 0 ? Utf16LittleEndian : Utf16BigEndian;
                } else {
                    platform::MultiByteToWide(m_CodePage, bytes.data(), TextLength(bytes), text);
                }
            } else if (m_Encoding == Utf8) {
                platform::MultiByteToWide(platform::kCodePageUtf8, bytes.data(), TextLength(bytes),
                                          text);
            }
            if (m_Encoding == Utf16LittleEndian || m_Encoding == Utf16BigEndian)
                AppendUnits(bytes, m_Encoding == Utf16BigEndian, text);
            if (m_Encoding == Utf32LittleEndian || m_Encoding == Utf32BigEndian)
                AppendUtf32Units(bytes, m_Encoding == Utf32BigEndian, text);
        }
    } catch (const std::bad_alloc&) {
        text.clear();
        return false;
    } catch (const std::length_error&) {
        text.clear();
        return false;
    }
    m_EndOfFile = true;
    m_HasPushedBack = false;
    m_Position = m_Fill = 0;
    // Every path above stops at the first zero byte or unit, so the text holds no NUL.
    return true;
}

}  // namespace pshelp
