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
#include <string>

#include "platform/platform.h"
#include "pshelp/types.h"

namespace pshelp {

enum TextEncoding : std::int32_t {
    Ansi = 0,
    Utf16BigEndian = 1,
    Utf16LittleEndian = 2,
    Utf8 = 3,
    // Read only: the reader reports these for a file with a UTF-32 mark (00 00 FE FF,
    // FF FE 00 00); the writer writes the four above.
    Utf32BigEndian = 4,
    Utf32LittleEndian = 5,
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
    // Files are read and written in blocks of this size. Only the block boundaries depend
    // on it; the bytes read and written do not.
    static constexpr int kBufferSize = 64 * 1024;

    TextEncoding m_Encoding;
    platform::File* m_File;
    bool m_OwnsFile;
    bool m_EndOfFile;
    std::unique_ptr<unsigned char[]> m_Buffer;  // kBufferSize bytes
    std::int32_t m_Position;   // reader: index of the next unread byte; writer: bytes stored
    std::int32_t m_Fill;       // valid bytes in the buffer (reader)
    std::uint32_t m_CodePage;  // code page of Ansi text; always 0
    // A reader over bytes in memory (OpenMemory) instead of m_File: the bytes, their count
    // and the next one to hand out.
    const unsigned char* m_Memory = nullptr;
    std::size_t m_MemorySize = 0;
    std::size_t m_MemoryPosition = 0;
};

class CTextFileRead : public CTextFileBase {
  public:
    CTextFileRead();
    // Opens the file; when it cannot be opened the reader is simply not open.
    explicit CTextFileRead(const String& path);

    // True when the file was opened (other readers allowed, other writers denied).
    bool Open(const String& path);
    // Reads `size` bytes in memory as the content of a file named `name` (whose extension
    // counts where a file's does), with every rule of a file read. The bytes are not copied:
    // they must outlive the reading. Always true.
    bool OpenMemory(const void* data, std::size_t size, const String& name);
    // Open for a regular file of at most `maxBytes` bytes (platform::File::OpenRegular):
    // false, without blocking, for anything else. The reader takes at most `maxBytes` bytes;
    // PastBound tells afterwards whether the file held more.
    bool OpenRegular(const String& path, std::uint64_t maxBytes);
    // True when the file opened with OpenRegular grew past its bound while it was read.
    bool PastBound() const { return m_File && m_File->PastBound(); }
    // The next line without its line end; false (line untouched) at the end or when closed.
    // CR LF, a lone CR and a lone LF each end a line; a file ending with a line end gives a
    // last empty line, an empty file one empty line.
    bool ReadLine(String& line);
    // All remaining lines joined by `separator`; false (text untouched) when not open.
    bool ReadAll(String& text, const String& separator = u"\r\n");
    // The whole file, encoding and code page detected, every line end turned into LF.
    // False when the text cannot be loaded. The text ends at the first NUL. Afterwards the
    // reader is at its end.
    bool LoadScriptText(String& text);
    // How LoadScriptTextOrUtf8 hands over UTF-8 bytes: every line end turned into LF, or as
    // they are in the file, for callers that turn line ends into LF themselves.
    enum class Utf8LineEnds { Lf, AsInFile };
    // LoadScriptText for callers that work on UTF-8: when the file holds the text as
    // well-formed UTF-8 without a zero byte (marked, or unmarked and read as UTF-8), `utf8`
    // gets those bytes in a block of their own, `size` of them (not followed by a NUL), line
    // ends as `lineEnds` says, and `text` stays empty; otherwise `text` gets what
    // LoadScriptText gives (line ends LF), `utf8` is empty and `size` 0. False when the text
    // cannot be loaded. The block is allocated once and filled by the read itself.
    bool LoadScriptTextOrUtf8(String& text, std::unique_ptr<char[]>& utf8, std::size_t& size,
                              Utf8LineEnds lineEnds = Utf8LineEnds::Lf);
    // The whole file: byte order mark, else unmarked UTF-16, else the ANSI code page; line
    // ends kept. False when the text cannot be loaded. The text ends at the first NUL.
    // Afterwards the reader is at its end.
    bool LoadWholeText(String& text);

    const String& GetFileName() const { return m_FileName; }

  protected:
    String m_FileName;
    bool m_HasPushedBack;
    char16_t m_PushedBack;
    bool m_FirstLine;

  private:
    // The source's bytes, from the file or from memory.
    std::size_t SourceRead(void* buffer, std::size_t size);
    bool SourceSeekToStart();
    std::uint64_t SourceLength() const;
    // SourceLength for the whole-file loaders, taken from the open when the first block holds
    // the whole file.
    std::uint64_t WholeReadLength() const;
    // True when the block read at the open holds the whole file as it was then.
    bool FirstBlockIsWholeFile() const;
    // Closes what was open and sets up the reading of a new source named `name`.
    void StartReading(const String& name);
    bool OpenFile(const String& path, bool regularOnly, std::uint64_t maxBytes);
    void DetectEncoding();
    // Makes the byte at m_Position available; false (end of file set) when there is none.
    bool FillBuffer();
    unsigned char ReadByte();
    // One character: a code unit, or a code point above 0xFFFF from a 4-byte UTF-8 sequence.
    char32_t ReadChar();
    // Appends the next line at out[length], growing out as needed; `length` is advanced.
    void ReadLineInto(String& out, std::size_t& length);
    void ReadAnsiLineInto(String& out, std::size_t& length);
    // How a whole-file read starts: from the first block, which the buffer still holds from
    // opening; after the mark, where the file has been put; at the end, the file ending
    // inside its mark; or not at all, the file not positioned.
    enum class ReadStart { FromBuffer, FromFile, AtEnd, Failed };
    ReadStart StartWholeRead();
    // Reads the bytes after the byte order mark, at most `limit` of them.
    bool ReadRawBytes(std::uint64_t limit, std::string& bytes);
    // The bytes after the mark for the script-text loaders, reader left at its end.
    bool ReadScriptBytes(std::string& bytes);
    // The script text of those bytes: encoding and code page detected, line ends made LF.
    void DecodeScriptBytes(const std::string& bytes, String& text);
    enum class Utf8Read { Utf8, NotUtf8, NoMemory };
    // Reads the bytes after the mark into `bytes`, a block allocated with room for the
    // longest text (none when the file ends inside its mark), line ends turned into LF when
    // `lineEndsToLf`. True when they are zero-free well-formed UTF-8, `size` of them
    // (`longSequence` set when they hold a 3- or 4-byte sequence); false otherwise, the block
    // then of no use.
    bool ReadUtf8Text(std::unique_ptr<char[]>& bytes, std::size_t& size, bool& longSequence,
                      bool lineEndsToLf);
    // ReadUtf8Text and the choice whether the text counts as UTF-8; reader left at its end.
    Utf8Read LoadUtf8(std::unique_ptr<char[]>& bytes, std::size_t& size, Utf8LineEnds lineEnds);
    // LoadScriptText after LoadUtf8 found no UTF-8: the file is read again from its start.
    bool LoadScriptTextAgain(String& text);
    // The streaming path of LoadWholeText for 8-bit and UTF-8 text; false when it met a zero
    // byte in unmarked text, which needs the whole-buffer path.
    bool StreamWholeText(std::uint64_t limit, String& text);

    std::string m_LineBytes;  // bytes of an Ansi line that is not plain ASCII
    String m_LineStaging;     // ReadLine gathers each line here
    // The buffer holds the file's first block and the file is positioned right after it.
    bool m_BufferHoldsStart = false;
};

class CTextFileWrite : public CTextFileBase {
  public:
    CTextFileWrite();
    // Creates (or truncates) the file and writes the byte order mark for UTF-16. With a
    // UTF-32 encoding nothing is created and the writer is not open.
    CTextFileWrite(const String& path, TextEncoding encoding);
    ~CTextFileWrite() override;

    // Creates the file for UTF-16LE text and writes the mark FF FE; false when it fails.
    // An open file is closed first.
    bool Open(const String& path);
    // Appends the text up to its first NUL in the writer's encoding; line ends are written
    // as they stand. Nothing happens when the writer is not open.
    void Write(const String& text);
    void Write(const char16_t* text);
    // Opens a new version of the file (platform::File::Mode::WriteReplace) in `encoding`,
    // with the mark for UTF-16: Close puts it in place of the old file when every write
    // succeeded (synced to the disk first with `sync`), else removes it and leaves the old
    // file as it was. False when the new version cannot be created.
    bool OpenReplacement(const String& path, TextEncoding encoding, bool sync);
    // Flushes the buffer, then closes; a replacement is put in place (or given up).
    void Close() override;
    // True when a write to the file failed since it was opened: what was written is
    // incomplete; for a replacement, also when it could not be put in place (the old file
    // stays). platform::LastFileFailure() tells why. Cleared by the next Open.
    bool WriteFailed() const { return m_WriteFailed; }

  private:
    bool Create(const String& path);
    void PutByte(unsigned char byte);
    void PutBytes(const unsigned char* bytes, std::size_t size);
    void Flush();
    void WriteUnits(const char16_t* text, std::size_t size);
    // WriteUnits for the units before the first NUL.
    void WriteUntilNul(const char16_t* text, std::size_t size);

    bool m_WriteFailed = false;
    bool m_Replace = false;      // opened with OpenReplacement
    bool m_SyncReplace = false;  // sync the replacement before it is put in place
    char16_t m_PendingHigh = 0;  // UTF-8: a high surrogate waiting for its low half
};

// The tests of the script-text loader, exposed for tests and the benchmarks.
// True at the first well-formed 3- or 4-byte UTF-8 sequence before the first zero byte.
bool LooksLikeUtf8(const char* bytes, std::size_t size);
// The code page named by "%ForceCodePage%" ... "=" digits, or 0.
std::uint32_t FindForcedCodePage(const char* bytes, std::size_t size);

}  // namespace pshelp
