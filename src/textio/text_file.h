// text_file.h: reading and writing text files in their encodings. Every text file the
// engine reads or writes goes through these classes.
//
//   CTextFileRead reader(path);
//   String line;
//   while (reader.ReadLine(line)) use(line);
//
//   CTextFileWrite writer;
//   if (writer.Open(path)) writer.Write(u"text\n");  // UTF-16LE with mark FF FE
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "pshelp/types.h"

namespace pshelp {

enum TextEncoding : std::int32_t {
    Ansi = 0,
    Utf16BigEndian = 1,
    Utf16LittleEndian = 2,
    Utf8 = 3,
};

class CTextFileBase {
public:
    CTextFileBase();
    virtual ~CTextFileBase();
    CTextFileBase(const CTextFileBase&) = delete;
    CTextFileBase& operator=(const CTextFileBase&) = delete;

    // Closes the file when this object owns it. Nothing happens when it is not open.
    virtual void Close();
    bool IsOpen() const;
    TextEncoding GetEncoding() const { return m_Encoding; }

protected:
    static constexpr int kBufferSize = 1024;

    TextEncoding m_Encoding;
    platform::File* m_File;
    bool m_OwnsFile;
    bool m_EndOfFile;
    unsigned char m_Buffer[kBufferSize];
    std::int32_t m_Position;  // last byte consumed (reader) or stored (writer); -1: none
    std::int32_t m_Fill;      // valid bytes in the buffer (reader)
    std::uint32_t m_CodePage; // code page of Ansi text; always 0
};

class CTextFileRead : public CTextFileBase {
public:
    CTextFileRead();
    // Opens the file; when it cannot be opened the reader is simply not open.
    explicit CTextFileRead(const String& path);

    // True when the file was opened (other readers allowed, other writers denied).
    bool Open(const String& path);
    // The next line without its line end; false (line untouched) at the end or when closed.
    bool ReadLine(String& line);
    // All remaining lines joined by `separator`; false (text untouched) when not open.
    bool ReadAll(String& text, const String& separator = u"\r\n");
    // The whole file, encoding and code page detected, every line end turned into LF.
    // False when the text cannot be loaded. The text ends at the first NUL.
    bool LoadScriptText(String& text);
    // The whole file: byte order mark, else unmarked UTF-16, else the ANSI code page; line
    // ends kept. False when the text cannot be loaded. The text ends at the first NUL.
    bool LoadWholeText(String& text);

    const String& GetFileName() const { return m_FileName; }

protected:
    String m_FileName;
    bool m_HasPushedBack;
    char16_t m_PushedBack;
    bool m_FirstLine;
};

class CTextFileWrite : public CTextFileBase {
public:
    CTextFileWrite();
    // Creates (or truncates) the file and writes the byte order mark for UTF-16.
    CTextFileWrite(const String& path, TextEncoding encoding);
    ~CTextFileWrite() override;

    // Creates the file for UTF-16LE text and writes the mark FF FE; false when it fails.
    bool Open(const String& path);
    // Appends the text in the writer's encoding; line ends are written as they stand.
    void Write(const String& text);
    void Write(const char16_t* text);
    // Flushes the buffer, then closes.
    void Close() override;
};

// The tests of the script-text loader, exposed for tests and the benchmarks.
// True at the first well-formed 3- or 4-byte UTF-8 sequence before the first zero byte.
bool LooksLikeUtf8(const char* bytes, std::size_t size);
// The code page named by "%ForceCodePage%" ... "=" digits, or 0.
std::uint32_t FindForcedCodePage(const char* bytes, std::size_t size);

}  // namespace pshelp
