// text_file_write.cpp: CTextFileWrite: creating a file with its byte order mark and writing
// wide text in one of the four encodings through a write-behind buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "text/simd.h"
#include "textio/byte_scan.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// Encodes wide text into a byte buffer and hands the buffer to the file when it is full and again
// at close. The opening calls set the encoding and the replace flags, then Create opens the file
// and puts the byte order mark through the same path as later text. Text already in the host's
// byte order is copied as bytes, and everything else is converted unit by unit or by code page. A
// failed write is remembered in m_WriteFailed until the next Create, and Close uses it to decide
// whether a replacement is committed.
inline bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The first NUL unit in [p, end), or end: sixteen units at a time where SSE2 is at hand,
// else four at a time.
const char16_t* FindNul(const char16_t* p, const char16_t* end) {
#if PSHELP_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m128i nul = _mm_or_si128(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        if (_mm_movemask_epi8(nul) != 0) break;
    }
#endif
    // Subtracting 1 from each unit and masking with its complement leaves a top bit set when one
    // of the four units is zero: 0x0000 becomes 0xFFFF and keeps its bit, while 0x8001 loses it to
    // the complement. A borrow can mark a higher unit falsely, so this tells that a NUL is there,
    // not where.
    for (; end - p >= 4; p += 4) {
        std::uint64_t units;
        std::memcpy(&units, p, sizeof units);
        if ((units - 0x0001000100010001ull) & ~units & 0x8000800080008000ull) break;
    }
    // Finds the exact place of the NUL in the block a loop above stopped at, and handles the last
    // units too few for a block.
    for (; p < end; ++p) {
        if (*p == 0) return p;
    }
    return end;
}

}  // namespace

CTextFileWrite::CTextFileWrite() { m_Encoding = Utf16LittleEndian; }

CTextFileWrite::CTextFileWrite(const String& path, TextEncoding encoding) {
    m_Encoding = encoding;
    Create(path);
}

// Close also writes out what is still buffered and commits a replacement, so destruction completes
// the file.
CTextFileWrite::~CTextFileWrite() { Close(); }

bool CTextFileWrite::Open(const String& path) {
    Close();
    m_Encoding = Utf16LittleEndian;
    return Create(path);
}

bool CTextFileWrite::OpenReplacement(const String& path, TextEncoding encoding, bool sync) {
    // Close clears both replace flags, so it has to run before they are set.
    Close();
    m_Encoding = encoding;
    m_Replace = true;
    m_SyncReplace = sync;
    const bool created = Create(path);
    // Without this, a later Create through another path would still open in replace mode.
    if (!created) m_Replace = false;
    return created;
}

bool CTextFileWrite::Create(const String& path) {
    m_WriteFailed = false;
    m_PendingHigh = 0;
    m_Position = 0;
    // UTF-32 is read, never written: no file is made in it.
    if (m_Encoding == Utf32BigEndian || m_Encoding == Utf32LittleEndian) return false;
    m_File = new platform::File();
    m_OwnsFile = true;
    if (!m_File->Open(path, m_Replace ? platform::File::Mode::WriteReplace
                                      : platform::File::Mode::WriteCreateExclusive)) {
        delete m_File;
        m_File = nullptr;
        m_OwnsFile = false;
        return false;
    }
    if (m_Encoding == Utf16BigEndian || m_Encoding == Utf16LittleEndian) {
        const char16_t mark = 0xFEFF;
        WriteUnits(&mark, 1);
    }
    return true;
}

void CTextFileWrite::Write(const String& text) { WriteUntilNul(text.data(), text.size()); }

void CTextFileWrite::Write(const char16_t* text) {
    if (text) WriteUnits(text, std::char_traits<char16_t>::length(text));
}

void CTextFileWrite::WriteUntilNul(const char16_t* text, std::size_t size) {
    if (!IsOpen()) return;
    // Other encodings need converting, but the text is still cut at its first NUL.
    if (m_Encoding != (textio::HostIsLittleEndian() ? Utf16LittleEndian : Utf16BigEndian)) {
        WriteUnits(text, static_cast<std::size_t>(FindNul(text, text + size) - text));
        return;
    }
    // The host's own byte order: the units before the first NUL are the file's bytes.
    const std::size_t units = static_cast<std::size_t>(FindNul(text, text + size) - text);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    PutBytes(bytes, units * sizeof(char16_t));
}

void CTextFileWrite::Close() {
    if (IsOpen()) {
        if (m_PendingHigh) {
            // A high surrogate at the very end, without its low half: three bytes as is.
            const char16_t high = m_PendingHigh;
            m_PendingHigh = 0;
            PutByte(static_cast<unsigned char>(0xE0 | (high >> 12)));
            PutByte(static_cast<unsigned char>(0x80 | ((high >> 6) & 0x3F)));
            PutByte(static_cast<unsigned char>(0x80 | (high & 0x3F)));
        }
        // Has to come before the commit: it delivers the last bytes, and its failure must be known
        // when the commit is decided.
        Flush();
        if (m_Replace && m_OwnsFile) {
            // A replacement with a failed write is given up by the close below.
            if (!m_WriteFailed && !m_File->Commit(m_SyncReplace)) m_WriteFailed = true;
        }
    }
    // Cleared even when no file was open, so the next Open creates a new file exclusively.
    m_Replace = false;
    m_SyncReplace = false;
    CTextFileBase::Close();
}

void CTextFileWrite::Flush() {
    if (m_Position > 0 && IsOpen() &&
        !m_File->Write(m_Buffer.get(), static_cast<std::size_t>(m_Position)))
        m_WriteFailed = true;
    // Emptied even after a failed write. The writing loops rely on Flush making room and would
    // otherwise spin or run past the buffer.
    m_Position = 0;
}

inline void CTextFileWrite::PutByte(unsigned char byte) {
    if (m_Position == kBufferSize) Flush();
    m_Buffer[m_Position++] = byte;
}

void CTextFileWrite::PutBytes(const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        if (m_Position == kBufferSize) Flush();
        // Takes what fits. With 10 bytes free and 25 to write, 10 go in now and the rest after a
        // flush, so a unit may be split between two writes without changing the file's bytes.
        const std::size_t n = std::min<std::size_t>(size, kBufferSize - m_Position);
        std::copy(bytes, bytes + n, m_Buffer.get() + m_Position);
        m_Position += static_cast<std::int32_t>(n);
        bytes += n;
        size -= n;
    }
}

void CTextFileWrite::WriteUnits(const char16_t* text, std::size_t size) {
    if (!IsOpen()) return;
    switch (m_Encoding) {
        case Utf16BigEndian:
        case Utf16LittleEndian: {
            const bool bigEndian = m_Encoding == Utf16BigEndian;
            while (size > 0) {
                // Room for a whole unit is needed: with one byte free, n would be 0 and the loop
                // would not end.
                if (kBufferSize - m_Position < 2) Flush();
                const std::size_t n = std::min<std::size_t>(size, (kBufferSize - m_Position) / 2);
                unsigned char* d = m_Buffer.get() + m_Position;
                for (std::size_t i = 0; i < n; ++i) {
                    const char16_t u = text[i];
                    // U+20AC becomes 20 AC in big-endian order and AC 20 in little-endian order.
                    d[2 * i] = static_cast<unsigned char>(bigEndian ? u >> 8 : u & 0xFF);
                    d[2 * i + 1] = static_cast<unsigned char>(bigEndian ? u & 0xFF : u >> 8);
                }
                m_Position += static_cast<std::int32_t>(2 * n);
                text += n;
                size -= n;
            }
            break;
        }
        case Utf8:
            for (std::size_t i = 0; i < size; ++i) {
                const char16_t u = text[i];
                if (m_PendingHigh) {
                    const char16_t high = m_PendingHigh;
                    m_PendingHigh = 0;
                    if (IsLowSurrogate(u)) {
                        // A surrogate pair is one character: one 4-byte sequence.
                        const char32_t code =
                            0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(u) - 0xDC00);
                        // For D83D DE00 the code is 0x10000 + 0xF400 + 0x200 = 0x1F600, written as
                        // F0 9F 98 80.
                        PutByte(static_cast<unsigned char>(0xF0 | (code >> 18)));
                        PutByte(static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F)));
                        PutByte(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)));
                        PutByte(static_cast<unsigned char>(0x80 | (code & 0x3F)));
                        continue;
                    }
                    // The held unit has no partner, so it goes out alone before the current one,
                    // which is then handled as usual and may itself be held. D83D followed by "A"
                    // gives ED A0 BD 41.
                    PutByte(static_cast<unsigned char>(0xE0 | (high >> 12)));
                    PutByte(static_cast<unsigned char>(0x80 | ((high >> 6) & 0x3F)));
                    PutByte(static_cast<unsigned char>(0x80 | (high & 0x3F)));
                }
                if (u < 0x80) {
                    PutByte(static_cast<unsigned char>(u));
                } else if (u <= 0x7FF) {
                    // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
                    PutByte(static_cast<unsigned char>(0xC0 | (u >> 6)));
                    PutByte(static_cast<unsigned char>(0x80 | (u & 0x3F)));
                } else if (IsHighSurrogate(u)) {
                    // Held until the next unit shows whether it completes a pair, also
                    // across calls.
                    m_PendingHigh = u;
                } else {
                    // Other units, a lone low surrogate included: three bytes.
                    PutByte(static_cast<unsigned char>(0xE0 | (u >> 12)));
                    PutByte(static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F)));
                    PutByte(static_cast<unsigned char>(0x80 | (u & 0x3F)));
                }
            }
            break;
        default: {
            // Ansi: the whole text in one conversion; characters the code page lacks become
            // its default character.
            std::string bytes;
            if (size == 0 || !platform::WideToMultiByte(m_CodePage, String(text, size), bytes))
                break;
            PutBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            break;
        }
    }
}

}  // namespace pshelp
