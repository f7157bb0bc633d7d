// stdio_text_file.h: the text-mode stream of the item list files: 8-bit text in the ANSI
// code page, LF written as CR LF, CR LF read as LF.
#pragma once

#include "platform/platform.h"
#include "pshelp/types.h"

namespace pshelp {

class CStdioTextFile {
public:
    enum class Mode { Read, Write };

    CStdioTextFile() = default;
    ~CStdioTextFile();
    CStdioTextFile(const CStdioTextFile&) = delete;
    CStdioTextFile& operator=(const CStdioTextFile&) = delete;

    // Opens for reading, or creates/truncates for writing. False when it cannot.
    bool Open(const String& path, Mode mode);
    bool IsOpen() const;
    // The next line without its line end ("\n", "\r\n"; a lone CR stays in the line as the
    // runtime's text mode leaves it); false at the end. Throws FileError on a read error.
    bool ReadString(String& line);
    // Writes the text converted to the ANSI code page, each LF as CR LF.
    bool WriteString(const String& text);
    void Close();

private:
    platform::File m_File;
    std::string m_Buffer;
    std::size_t m_Next = 0;
    bool m_Eof = false;
    bool m_Writing = false;
    std::string m_Pending;
};

}  // namespace pshelp
