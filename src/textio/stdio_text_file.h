// stdio_text_file.h: the text-mode stream of the item list files: 8-bit text in the ANSI
// code page, LF written as CR LF, CR LF read as LF.
//
//   CStdioTextFile list;
//   if (list.Open(path, CStdioTextFile::Mode::Read))
//       for (String line; list.ReadString(line);) use(line);
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "pshelp/types.h"

namespace pshelp {

class CStdioTextFile {
  public:
    // WriteReplace writes a new version of the file that Commit puts in place of the old
    // one (platform::File::Mode::WriteReplace); Close without Commit gives it up.
    enum class Mode { Read, Write, WriteReplace };

    CStdioTextFile() = default;
    ~CStdioTextFile();
    CStdioTextFile(const CStdioTextFile&) = delete;
    CStdioTextFile& operator=(const CStdioTextFile&) = delete;

    // Opens for reading, or creates/truncates for writing. False when it cannot.
    bool Open(const String& path, Mode mode);
    // Opens for reading a regular file of at most `maxBytes` bytes (as
    // platform::File::OpenRegular): false, without blocking, for anything else. A file that
    // grows past the bound while it is read makes ReadString throw FileError.
    bool OpenRegular(const String& path, std::uint64_t maxBytes);
    bool IsOpen() const;
    // The next line without its line end ("\n", "\r\n"; a lone CR stays in the line as the
    // runtime's text mode leaves it); false at the end, where a last line without a line
    // end is still returned. Throws FileError when a read fails (the file ends before its
    // length).
    bool ReadString(String& line);
    // Writes the text up to its first NUL converted to the ANSI code page, each LF as
    // CR LF. False when the file is not open for writing or the write failed.
    bool WriteString(const String& text);
    // WriteReplace: closes and puts the new version in place; false (the old file as it
    // was) when that fails.
    bool Commit();
    void Close();

  private:
    bool FillBuffer();

    platform::File m_File;
    std::string m_Buffer;
    std::size_t m_Next = 0;
    bool m_Eof = false;
    bool m_Writing = false;
    std::uint64_t m_BytesRead = 0;
    std::string m_Pending;  // the line's bytes so far
};

}  // namespace pshelp
