// text_file_read.cpp: CTextFileBase and the line reading of CTextFileRead: encoding
// detection from the byte order mark, the byte and character readers, ReadLine, ReadAll.
#include <algorithm>
#include <cstring>

#include "text/utf8.h"
#include "textio/byte_scan.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

using textio::Room;

constexpr char32_t kCr = u'\r';
constexpr char32_t kLf = u'\n';
// Line text is gathered in pieces of at most this many code units.
constexpr std::size_t kPieceUnits = 1024;
// From this file size on, ReadAll stores text past the processor's caches.
constexpr std::uint64_t kStreamingRead = 4u << 20;

// Appends one character, a surrogate pair beyond U+FFFF.
inline void AppendChar(String& out, std::size_t& length, char32_t c) {
    length += text::WriteCodePointAsUtf16(c, Room(out, length, 2));
}

}  // namespace

// ---- CTextFileBase ------------------------------------------------------------------------

CTextFileBase::CTextFileBase()
    : m_Encoding(Ansi),
      m_File(nullptr),
      m_OwnsFile(false),
      m_EndOfFile(false),
      m_Buffer(new unsigned char[kBufferSize]),
      m_Position(0),
      m_Fill(0),
      m_CodePage(platform::kCodePageAnsi) {}

CTextFileBase::~CTextFileBase() { CTextFileBase::Close(); }

void CTextFileBase::Close() {
    if (m_File && m_OwnsFile) {
        if (m_File->IsOpen()) m_File->Close();
        delete m_File;
        m_File = nullptr;
        m_OwnsFile = false;
    }
    m_Memory = nullptr;
    m_MemorySize = 0;
    m_MemoryPosition = 0;
}

bool CTextFileBase::IsOpen() const { return m_Memory || (m_File && m_File->IsOpen()); }

// ---- CTextFileRead: opening ---------------------------------------------------------------

CTextFileRead::CTextFileRead() : m_HasPushedBack(false), m_PushedBack(0), m_FirstLine(true) {
    m_EndOfFile = true;
}

CTextFileRead::CTextFileRead(const String& path) : CTextFileRead() { Open(path); }

bool CTextFileRead::Open(const String& path) { return OpenFile(path, false, 0); }

bool CTextFileRead::OpenRegular(const String& path, std::uint64_t maxBytes) {
    return OpenFile(path, true, maxBytes);
}

void CTextFileRead::StartReading(const String& name) {
    Close();
    m_FileName = name;
    m_Encoding = Ansi;
    m_FirstLine = true;
    m_HasPushedBack = false;
    m_Position = 0;
    m_Fill = 0;
    m_EndOfFile = false;
    m_BufferHoldsStart = false;
}

bool CTextFileRead::OpenFile(const String& path, bool regularOnly, std::uint64_t maxBytes) {
    StartReading(path);
    m_File = new platform::File();
    m_OwnsFile = true;
    const bool opened = regularOnly ? m_File->OpenRegular(path, maxBytes)
                                    : m_File->Open(path, platform::File::Mode::ReadShareRead);
    if (!opened) {
        delete m_File;
        m_File = nullptr;
        m_OwnsFile = false;
        m_EndOfFile = true;
        return false;
    }
    DetectEncoding();
    m_BufferHoldsStart = m_Fill > 0;
    return true;
}

bool CTextFileRead::OpenMemory(const void* data, std::size_t size, const String& name) {
    StartReading(name);
    // An empty block still counts as open: a non-null pointer stands for it.
    static const unsigned char kNoBytes = 0;
    m_Memory = size > 0 ? static_cast<const unsigned char*>(data) : &kNoBytes;
    m_MemorySize = size;
    m_MemoryPosition = 0;
    DetectEncoding();
    m_BufferHoldsStart = m_Fill > 0;
    return true;
}

std::size_t CTextFileRead::SourceRead(void* buffer, std::size_t size) {
    if (!m_Memory) return m_File ? m_File->Read(buffer, size) : 0;
    const std::size_t n = std::min(size, m_MemorySize - m_MemoryPosition);
    if (n > 0) std::memcpy(buffer, m_Memory + m_MemoryPosition, n);
    m_MemoryPosition += n;
    return n;
}

bool CTextFileRead::SourceSeekToStart() {
    if (!m_Memory) return m_File && m_File->SeekToStart();
    m_MemoryPosition = 0;
    return true;
}

std::uint64_t CTextFileRead::SourceLength() const {
    if (!m_Memory) return m_File ? m_File->Length() : 0;
    return m_MemorySize;
}

void CTextFileRead::DetectEncoding() {
    const unsigned char b0 = ReadByte();
    const unsigned char b1 = ReadByte();
    // The first block is in the buffer: the two bytes after these are looked at there.
    const bool twoZerosNext = m_Fill >= 4 && m_Buffer[2] == 0 && m_Buffer[3] == 0;
    const bool utf32BigEndianMark =
        m_Fill >= 4 && b0 == 0 && b1 == 0 && m_Buffer[2] == 0xFE && m_Buffer[3] == 0xFF;
    if (b0 == 0xFF && b1 == 0xFE && twoZerosNext) {
        // FF FE 00 00 is the UTF-32 mark, never UTF-16 text that starts with a NUL.
        m_Encoding = Utf32LittleEndian;
        m_Position = 4;
    } else if (utf32BigEndianMark) {
        m_Encoding = Utf32BigEndian;
        m_Position = 4;
    } else if (b0 == 0xFF && b1 == 0xFE) {
        m_Encoding = Utf16LittleEndian;
    } else if (b0 == 0xFE && b1 == 0xFF) {
        m_Encoding = Utf16BigEndian;
    } else if (b0 == 0xEF && b1 == 0xBB && ReadByte() == 0xBF) {
        m_Encoding = Utf8;
    } else {
        // No mark: start again at byte 0. The first block is still in the buffer, which
        // reads the same as seeking back and reading it again.
        m_Encoding = Ansi;
        m_Position = 0;
        m_EndOfFile = false;
        m_HasPushedBack = false;
        m_FirstLine = true;
    }
}

// ---- CTextFileRead: bytes and characters --------------------------------------------------

bool CTextFileRead::FillBuffer() {
    if (m_Position < m_Fill) return true;
    // A block shorter than the buffer was the last one.
    if (m_EndOfFile || !IsOpen() || (m_Fill > 0 && m_Fill < kBufferSize)) {
        m_EndOfFile = true;
        return false;
    }
    m_Fill = static_cast<std::int32_t>(SourceRead(m_Buffer.get(), kBufferSize));
    m_Position = 0;
    m_BufferHoldsStart = false;
    if (m_Fill == 0) {
        m_EndOfFile = true;
        return false;
    }
    return true;
}

// The next byte; 0 once the end of the file is reached.
inline unsigned char CTextFileRead::ReadByte() {
    if (m_Position < m_Fill || FillBuffer()) return m_Buffer[m_Position++];
    return 0;
}

char32_t CTextFileRead::ReadChar() {
    switch (m_Encoding) {
        case Utf16BigEndian: {
            const unsigned b0 = ReadByte();
            const unsigned b1 = ReadByte();
            return (b0 << 8) | b1;
        }
        case Utf16LittleEndian: {
            const unsigned b0 = ReadByte();
            const unsigned b1 = ReadByte();
            return (b1 << 8) | b0;
        }
        case Utf32BigEndian:
        case Utf32LittleEndian: {
            char32_t code = 0;
            for (int i = 0; i < 4; ++i) {
                const char32_t b = ReadByte();
                code = m_Encoding == Utf32BigEndian ? (code << 8) | b : code | (b << (8 * i));
            }
            return textio::ValidCodePoint(code);
        }
        default:
            break;
    }
    // UTF-8, read leniently: continuation bytes are taken as they come, unchecked.
    return text::ReadLenientUtf8(ReadByte(), [this] { return ReadByte(); });
}

// ---- CTextFileRead: lines -----------------------------------------------------------------

// The character that ended the previous line is pushed back and consumed by the next call:
// CR, LF or CR LF end one line, so LF CR is two line ends. The first line after opening
// skips nothing, so a file that begins with a line end begins with an empty line.
void CTextFileRead::ReadLineInto(String& out, std::size_t& length) {
    if (m_Encoding == Ansi) {
        ReadAnsiLineInto(out, length);
        return;
    }
    char32_t c = m_HasPushedBack ? m_PushedBack : ReadChar();
    m_HasPushedBack = false;
    if (m_FirstLine) {
        m_FirstLine = false;
    } else {
        if (c == kCr) c = ReadChar();
        if (c == kLf) c = ReadChar();
    }
    const bool utf16 = m_Encoding == Utf16LittleEndian || m_Encoding == Utf16BigEndian;
    const bool bigEndian = m_Encoding == Utf16BigEndian;
    while (c != kCr && c != kLf && !m_EndOfFile) {
        AppendChar(out, length, c);
        if (utf16) {
            // Whole units straight from the buffer, a piece at a time.
            bool stopped = false;
            while (!stopped && m_Fill - m_Position >= 2) {
                const std::size_t units =
                    std::min<std::size_t>((m_Fill - m_Position) / 2, kPieceUnits);
                char16_t* d = Room(out, length, units);
                const unsigned char* p = m_Buffer.get() + m_Position;
                std::size_t i = 0;
                for (; i < units; ++i, p += 2) {
                    const char16_t unit = bigEndian ? static_cast<char16_t>((p[0] << 8) | p[1])
                                                    : static_cast<char16_t>((p[1] << 8) | p[0]);
                    if (unit == kCr || unit == kLf) {
                        stopped = true;
                        break;
                    }
                    d[i] = unit;
                }
                length += i;
                m_Position += static_cast<std::int32_t>(2 * i);
            }
        }
        if (m_Encoding == Utf8 && m_Position < m_Fill) {
            // A run of plain ASCII straight from the buffer.
            const unsigned char* p = m_Buffer.get() + m_Position;
            const unsigned char* ascii =
                textio::FindNonAscii(p, textio::FindLineEnd(p, m_Buffer.get() + m_Fill));
            const std::size_t n = static_cast<std::size_t>(ascii - p);
            textio::WidenBytes(p, n, Room(out, length, n));
            length += n;
            m_Position += static_cast<std::int32_t>(n);
        }
        c = ReadChar();
    }
    m_PushedBack = static_cast<char16_t>(c);
    m_HasPushedBack = true;
}

// The same steps on bytes; the finished line is converted from the ANSI code page. A line
// of plain ASCII reads the same in every code page used as ANSI and is widened directly.
void CTextFileRead::ReadAnsiLineInto(String& out, std::size_t& length) {
    unsigned char c = m_HasPushedBack ? static_cast<unsigned char>(m_PushedBack) : ReadByte();
    m_HasPushedBack = false;
    if (m_FirstLine) {
        m_FirstLine = false;
    } else {
        if (c == '\r') c = ReadByte();
        if (c == '\n') c = ReadByte();
    }
    const std::size_t start = length;
    bool ascii = true;
    if (c != '\r' && c != '\n' && !m_EndOfFile) {
        // c is the byte just read from the buffer (a pushed-back byte is always a line end
        // or the end): step back and take the line in whole runs from there.
        --m_Position;
        for (;;) {
            if (!FillBuffer()) {
                c = 0;
                break;
            }
            const unsigned char* p = m_Buffer.get() + m_Position;
            const unsigned char* end = m_Buffer.get() + m_Fill;
            const unsigned char* stop = textio::FindLineEnd(p, end);
            const std::size_t n = static_cast<std::size_t>(stop - p);
            if (n) {
                ascii &= textio::WidenBytes(p, n, Room(out, length, n));
                length += n;
                m_Position += static_cast<std::int32_t>(n);
            }
            if (stop != end) {
                c = *stop;
                ++m_Position;
                break;
            }
        }
    }
    m_PushedBack = c;
    m_HasPushedBack = true;
    if (ascii) return;
    // The widened units are the line's bytes, one each.
    m_LineBytes.resize(length - start);
    for (std::size_t i = start; i < length; ++i) m_LineBytes[i - start] = static_cast<char>(out[i]);
    length = start;
    String wide;
    if (platform::MultiByteToWide(m_CodePage, m_LineBytes.data(), m_LineBytes.size(), wide)) {
        std::copy(wide.begin(), wide.end(), Room(out, length, wide.size()));
        length += wide.size();
    }
}

bool CTextFileRead::ReadLine(String& line) {
    if (!IsOpen() || m_EndOfFile) return false;
    // Gathered in the reader's own staging string, which keeps its size from line to line.
    std::size_t length = 0;
    ReadLineInto(m_LineStaging, length);
    line.assign(m_LineStaging.data(), length);
    return true;
}

bool CTextFileRead::ReadAll(String& text, const String& separator) {
    if (!IsOpen()) return false;
    const std::uint64_t fileLength = SourceLength();
    std::uint64_t room = fileLength;
    // Two bytes of UTF-16 give one unit, four of UTF-32 at most two.
    if (m_Encoding != Ansi && m_Encoding != Utf8) room /= 2;
    room += 2;
    // The caller's string is the staging area; storage it already has is reused.
    if (text.size() < room) text.resize(static_cast<std::size_t>(room));
    std::size_t length = 0;
    if (!m_EndOfFile) ReadLineInto(text, length);
    // With CR LF between lines, a run of whole ASCII lines that end in CR LF is its own
    // result, taken a block at a time; every other line goes through the line reader.
    const bool crLfRuns = m_Encoding == Ansi && separator == u"\r\n";
    const bool large = fileLength >= kStreamingRead;
    while (!m_EndOfFile) {
        std::copy(separator.begin(), separator.end(), Room(text, length, separator.size()));
        length += separator.size();
        if (crLfRuns) {
            // Consume the previous line's end as the line reader would.
            unsigned char c = static_cast<unsigned char>(m_PushedBack);
            m_HasPushedBack = false;
            if (c == '\r') c = ReadByte();
            if (c == '\n') c = ReadByte();
            if (c == '\r' || c == '\n' || m_EndOfFile) {
                // An empty line.
                m_PushedBack = c;
                m_HasPushedBack = true;
                continue;
            }
            --m_Position;
            for (;;) {
                const unsigned char* p = m_Buffer.get() + m_Position;
                const std::size_t run =
                    textio::CrLfAsciiPrefix(p, static_cast<std::size_t>(m_Fill - m_Position));
                if (run == 0) break;
                char16_t* out = Room(text, length, run);
                textio::WidenBytes(p, run, out, large);
                length += run;
                m_Position += static_cast<std::int32_t>(run);
                // Now at the start of a line again, maybe in the next block.
                if (!FillBuffer()) break;
            }
            if (m_EndOfFile) {
                // The run ended the file with its line end: a last, empty line.
                m_PushedBack = 0;
                m_HasPushedBack = true;
                break;
            }
            // The line starts at m_Position; the line reader takes it from its first byte.
            m_FirstLine = true;
            ReadAnsiLineInto(text, length);
            continue;
        }
        ReadLineInto(text, length);
    }
    text.resize(length);
    return true;
}

}  // namespace pshelp
