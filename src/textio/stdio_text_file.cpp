// stdio_text_file.cpp: CStdioTextFile, the item list files' text-mode stream.
#include "textio/stdio_text_file.h"

#include "pshelp/errors.h"

namespace pshelp {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

CStdioTextFile::~CStdioTextFile() { Close(); }

bool CStdioTextFile::Open(const String& path, Mode mode) {
    // Closing comes first because it clears m_Writing, which the next line sets, and gives up a
    // replacement still uncommitted from an earlier Open.
    Close();
    m_Writing = mode != Mode::Read;
    return m_File.Open(path, mode == Mode::WriteReplace ? platform::File::Mode::WriteReplace
                             : m_Writing                ? platform::File::Mode::WriteCreateExclusive
                                                        : platform::File::Mode::ReadShareRead);
}

bool CStdioTextFile::OpenRegular(const String& path, std::uint64_t maxBytes) {
    Close();
    m_Writing = false;
    return m_File.OpenRegular(path, maxBytes);
}

bool CStdioTextFile::Commit() {
    // A stream opened for reading stops at m_Writing and returns false. The commit has to precede
    // Close, which would give up the new version.
    const bool committed = m_Writing && m_File.Commit(false);
    Close();
    return committed;
}

bool CStdioTextFile::IsOpen() const { return m_File.IsOpen(); }

void CStdioTextFile::Close() {
    m_File.Close();
    m_Buffer.clear();
    m_Pending.clear();
    m_Next = 0;
    m_Eof = false;
    m_Writing = false;
    m_BytesRead = 0;
}

bool CStdioTextFile::FillBuffer() {
    if (m_Eof) return false;
    m_Buffer.resize(kBlock);
    const std::size_t n = m_File.Read(&m_Buffer[0], kBlock);
    m_Buffer.resize(n);
    m_Next = 0;
    m_BytesRead += n;
    if (n == 0) {
        m_Eof = true;
        // The platform reports a failing read as the end; a file that ends before its
        // length was not read to its end.
        if (m_BytesRead < m_File.Length()) throw FileError("reading a text file failed");
        if (m_File.PastBound()) throw FileError("a text file grew past its bound");
        return false;
    }
    return true;
}

bool CStdioTextFile::ReadString(String& line) {
    if (!IsOpen() || m_Writing) return false;
    m_Pending.clear();
    bool any = false;
    bool lineFeed = false;
    while (!lineFeed) {
        if (m_Next >= m_Buffer.size() && !FillBuffer()) break;
        const std::size_t lf = m_Buffer.find('\n', m_Next);
        const std::size_t end = lf == std::string::npos ? m_Buffer.size() : lf;
        m_Pending.append(m_Buffer, m_Next, end - m_Next);
        // Set even when no bytes were appended, so an empty line returns true. "a\n" gives one
        // line, then false.
        any = true;
        if (lf != std::string::npos) {
            lineFeed = true;
            m_Next = lf + 1;
        } else {
            m_Next = m_Buffer.size();
        }
    }
    if (!any) return false;
    // Tested on the gathered line, not the buffer, so a CR LF split across two blocks is still
    // recognised. Only one CR goes: "a\r\r\n" gives "a\r".
    if (lineFeed && !m_Pending.empty() && m_Pending.back() == '\r') m_Pending.pop_back();
    line.clear();
    platform::MultiByteToWide(platform::kCodePageAnsi, m_Pending.data(), m_Pending.size(), line);
    return true;
}

bool CStdioTextFile::WriteString(const String& text) {
    if (!IsOpen() || !m_Writing) return false;
    const std::size_t nul = text.find(u'\0');
    std::string bytes;
    if (!platform::WideToMultiByte(platform::kCodePageAnsi,
                                   nul == String::npos ? text : text.substr(0, nul), bytes))
        return false;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    for (const char b : bytes) {
        // A CR already in the text is kept, so "a\r\n" is written as "a\r\r\n".
        if (b == '\n') out += '\r';
        out += b;
    }
    // Empty text succeeds without calling Write.
    return out.empty() || m_File.Write(out.data(), out.size());
}

}  // namespace pshelp
