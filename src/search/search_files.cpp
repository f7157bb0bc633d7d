// search_files.cpp: the plain-text file search. Each listed file is read whole and searched
// for the first occurrence of the text, exactly or without regard to case, optionally as a
// whole word.
//
// The text a file is searched in is what CTextFileRead::ReadAll returns with "\r\n" between
// the lines. Decoding every file that way is slow, so most files take a shortcut that finds
// the same first occurrence: an ASCII text is looked for in the raw bytes of 8-bit files
// (every ASCII byte decodes to the same character, nothing else decodes to ASCII, and line
// ends only change where lines meet, which a text without CR and LF never spans), and
// UTF-16 files are searched in their code units. Whatever the shortcut cannot decide (a
// neighbour byte above 127 for the whole-word test, non-ASCII text in 8-bit files, a text
// holding CR or LF, UTF-32 files) goes the exact way through the reader.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/quick_access.h"
#include "pshelp/SearchFiles.h"
#include "pshelp/errors.h"
#include "text/case.h"
#include "text/find.h"
#include "text/wildcard.h"
#include "text/words.h"
#include "textio/file_info_array.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

bool HasHighByte(const char* bytes, std::size_t size) {
    // Eight bytes at a time: any byte above 127 sets one of the high bits.
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, bytes + i, sizeof w);
        if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) != 0) return true;
    }
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return true;
    }
    return false;
}

// Case-insensitive name order, ordinal among names that differ only in case: the order of
// the directory listing.
bool NameLess(const platform::EntryKind& a, const platform::EntryKind& b) {
    const int c = text::CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
}

// The files CFileInfoArray::AddDir(folder, mask, true, 0, false) lists, in its order: in
// each folder its sub-folders in name order (a link to a folder is not entered), each with
// its own files first, then the folder's files that match the mask, in name order. One
// listing per folder and no sizes or times, where AddDir lists every folder twice and reads
// the times of every entry; `folder` ends in a separator.
void WalkFolder(const String& folder, const String& mask, StringArray& files) {
    const String listed = folder.size() > 1 && folder[folder.size() - 2] != u':'
                              ? folder.substr(0, folder.size() - 1)
                              : folder;
    std::vector<platform::EntryKind> entries = platform::ListEntryKinds(listed);
    std::sort(entries.begin(), entries.end(), NameLess);
    for (const platform::EntryKind& entry : entries) {
        if ((entry.attributes & platform::kAttributeDirectory) &&
            !(entry.attributes & platform::kAttributeReparsePoint)) {
            WalkFolder(folder + entry.name + platform::kPathSeparator, mask, files);
        }
    }
    for (const platform::EntryKind& entry : entries) {
        if (!(entry.attributes & platform::kAttributeDirectory) &&
            text::MatchesMask(entry.name, mask)) {
            files.push_back(folder + entry.name);
        }
    }
}

bool HasSeparator(const String& text) {
    for (char16_t c : text) {
        if (platform::IsPathSeparator(c)) return true;
    }
    return false;
}

// The files to search: the quick walk, or the directory listing itself for the forms the
// walk does not take (no folder: the current one; a pattern holding a folder part).
void ListFiles(const String& folder, const String& pattern, StringArray& files) {
    if (!folder.empty() && !HasSeparator(pattern)) {
        WalkFolder(folder, pattern, files);
        return;
    }
    CFileInfoArray listing;
    listing.AddDir(folder, pattern, true, 0, false);
    for (int i = 0; i < listing.GetSize(); ++i) files.push_back(listing[i].GetFilePath());
}

// Decides for one file after another whether it holds the search text.
class FileMatcher {
  public:
    FileMatcher(const String& text, bool matchCase, bool wholeWord)
        : m_Text(text), m_MatchCase(matchCase), m_WholeWord(wholeWord) {
        m_Folded = matchCase ? text : text::ToUpper(text);
        for (char16_t c : text) {
            if (c == u'\r' || c == u'\n') m_HasLineBreak = true;
        }
        m_AsciiNeedle = true;
        for (char16_t c : m_Folded) {
            if (c >= 0x80) m_AsciiNeedle = false;
            if (!matchCase && text::HasNonAsciiFoldSource(c)) m_FoldFromHighBytes = true;
        }
        if (m_AsciiNeedle) {
            for (char16_t c : m_Folded) m_NeedleBytes.push_back(static_cast<char>(c));
        }
    }

    bool Matches(const String& path) {
        // An empty text never matches without regard to case (nothing to read for that).
        if (m_Text.empty() && !m_MatchCase) return false;
        // A file that does not open, or holds nothing (pipes and devices included), is
        // searched as an empty text.
        if (!Load(path) || m_Size == 0) return MatchesIn(String());
        // These cases are cheap or subtle: take the reader's text.
        if (m_Text.empty() || m_HasLineBreak) return MatchesExactly(path);
        const char* bytes = m_Bytes.data();
        const std::size_t size = m_Size;
        const unsigned char* u = reinterpret_cast<const unsigned char*>(bytes);
        // UTF-32 text, rare, goes through the reader, which knows its marks.
        if (size >= 4 && ((u[0] == 0xFF && u[1] == 0xFE && u[2] == 0 && u[3] == 0) ||
                          (u[0] == 0 && u[1] == 0 && u[2] == 0xFE && u[3] == 0xFF)))
            return MatchesExactly(path);
        if (size >= 2 && u[0] == 0xFF && u[1] == 0xFE)
            return MatchesUtf16(bytes + 2, size - 2, false);
        if (size >= 2 && u[0] == 0xFE && u[1] == 0xFF)
            return MatchesUtf16(bytes + 2, size - 2, true);
        if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
            if (HasHighByte(bytes + 3, size - 3)) return MatchesExactly(path);
            return MatchesBytes(path, bytes + 3, size - 3);
        }
        return MatchesBytes(path, bytes, size);
    }

  private:
    // Reads the whole file into the reused buffer; false when it cannot be opened.
    bool Load(const String& path) { return platform::ReadFileInto(path, m_Bytes, m_Size); }

    bool MatchesBytes(const String& path, const char* bytes, std::size_t size) {
        if (!m_AsciiNeedle) {
            // A text with a character above 127 (after folding) cannot occur in ASCII bytes.
            if (!HasHighByte(bytes, size)) return false;
            return MatchesExactly(path);
        }
        if (m_FoldFromHighBytes && HasHighByte(bytes, size)) return MatchesExactly(path);
        const std::size_t at = text::FindBytes(bytes, size, m_NeedleBytes.data(),
                                               m_NeedleBytes.size(), 0, !m_MatchCase);
        if (at == text::kNotFound) return false;
        if (!m_WholeWord) return true;
        const std::size_t after = at + m_NeedleBytes.size();
        const unsigned char before = at > 0 ? static_cast<unsigned char>(bytes[at - 1]) : 0;
        const unsigned char next = after < size ? static_cast<unsigned char>(bytes[after]) : 0;
        if (before >= 0x80 || next >= 0x80) return MatchesExactly(path);
        return !text::IsWordCharacter(before) && !text::IsWordCharacter(next);
    }

    bool MatchesUtf16(const char* bytes, std::size_t size, bool bigEndian) {
        // A unit cut off by the end of the file is not part of the text.
        const std::size_t units = size / 2;
        m_Units.resize(units);
        std::memcpy(m_Units.data(), bytes, units * 2);
        if (bigEndian) {
            for (char16_t& c : m_Units) c = static_cast<char16_t>((c << 8) | (c >> 8));
        }
        return MatchesIn(m_Units);
    }

    bool MatchesExactly(const String& path) {
        CTextFileRead reader(path);
        String text;
        if (!reader.ReadAll(text, u"\r\n")) text.clear();
        return MatchesIn(text);
    }

    // The rule itself: the first occurrence, and for whole words that one only.
    bool MatchesIn(const String& text) {
        std::size_t at;
        if (m_MatchCase) {
            at = text::FindText(text.data(), text.size(), m_Text.data(), m_Text.size(), 0);
        } else {
            // An empty text never matches without regard to case.
            if (m_Text.empty()) return false;
            m_FoldedUnits.assign(text);
            text::ToUpperInPlace(m_FoldedUnits.data(), m_FoldedUnits.size());
            at = text::FindText(m_FoldedUnits.data(), m_FoldedUnits.size(), m_Folded.data(),
                                m_Folded.size(), 0);
        }
        if (at == text::kNotFound) return false;
        return !m_WholeWord || text::IsWholeWordAt(text.data(), text.size(), at, m_Text.size());
    }

    const String& m_Text;
    const bool m_MatchCase;
    const bool m_WholeWord;
    String m_Folded;
    std::string m_NeedleBytes;
    bool m_HasLineBreak = false;
    bool m_AsciiNeedle = true;
    bool m_FoldFromHighBytes = false;
    std::string m_Bytes;
    std::size_t m_Size = 0;
    String m_Units;
    String m_FoldedUnits;
};

}  // namespace

CSearchFiles::CSearchFiles() = default;
CSearchFiles::~CSearchFiles() = default;

int CSearchFiles::Search(const String& text, const String& folder, const String& pattern,
                         int matchCase, int wholeWord) {
    m_Results.clear();
    String listed = folder;
    if (!listed.empty()) listed.push_back(u'\\');
    StringArray files;
    ListFiles(listed, pattern, files);
    FileMatcher matcher(text, matchCase != 0, wholeWord != 0);
    for (const String& path : files) {
        if (matcher.Matches(path)) m_Results.push_back(platform::NativePath(path));
    }
    return static_cast<int>(m_Results.size());
}

String CSearchFiles::GetSearchResultEntry(int index) {
    if (index < 0) throw InvalidArgument("CSearchFiles::GetSearchResultEntry: negative index");
    if (static_cast<std::size_t>(index) >= m_Results.size()) return String();
    return m_Results[static_cast<std::size_t>(index)];
}

char16_t* CSearchFiles::stristr(char16_t* haystack, const char16_t* needle) {
    if (haystack == nullptr || needle == nullptr) return nullptr;
    const char16_t first = text::ToUpper(needle[0]);
    const std::size_t length = std::char_traits<char16_t>::length(needle);
    for (char16_t* p = haystack; *p != u'\0'; ++p) {
        if (text::ToUpper(*p) != first) continue;
        std::size_t k = 1;
        while (k < length && p[k] != u'\0' && text::ToUpper(p[k]) == text::ToUpper(needle[k])) ++k;
        if (k == length) return p;
    }
    return nullptr;
}

}  // namespace pshelp
