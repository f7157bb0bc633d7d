// html_index.cpp: reading PSHelp.idx, rebuilding it with the index tool, and finding topics
// by name.
//
// A line is "title@@#@@keyword@@#@@file". A line with only one separator names no page and
// is skipped like a line without a separator, so every topic has a file and the three lists
// stay parallel.
#include "search/html_index.h"

#include <atomic>

#include "engine/store/store_bounds.h"
#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "text/case.h"
#include "text/char_class.h"
#include "textio/stdio_text_file.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

constexpr std::size_t kSeparatorLength = sizeof(kVBScriptIndexSeparator) / sizeof(char16_t) - 1;

const char16_t kToolName[] = u"tallowgate";

std::atomic<int> g_ToolTimeoutSeconds{120};

// True when the occurrence [at, at + length) of text touches no letter or digit.
bool IsWholeWord(const String& text, std::size_t at, std::size_t length) {
    if (at > 0 && text::IsAlphaNumeric(text[at - 1])) return false;
    const std::size_t after = at + length;
    return after >= text.size() || !text::IsAlphaNumeric(text[after]);
}

}  // namespace

void CHTMLIndex::SetToolTimeoutSeconds(int seconds) {
    g_ToolTimeoutSeconds = seconds < 0 ? 0 : seconds;
}

int CHTMLIndex::ToolTimeoutSeconds() { return g_ToolTimeoutSeconds; }

namespace {

// True when the file begins with a byte order mark (UTF-8, UTF-16LE or UTF-16BE).
bool StartsWithByteOrderMark(const String& path) {
    platform::File file;
    unsigned char head[3] = {};
    if (!file.OpenRegular(path, kVBScriptIndexMaxBytes)) return false;
    const std::size_t got = file.Read(head, sizeof(head));
    return (got >= 2 &&
            ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF))) ||
           (got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF);
}

}  // namespace

bool CHTMLIndex::ReadIndex(const String& folder) {
    const String path = platform::JoinPath(folder, kVBScriptIndexFileName);
    const auto addLine = [this, &folder](const String& line) {
        const std::size_t first = line.find(kVBScriptIndexSeparator);
        if (first == String::npos) return;
        const std::size_t restBegin = first + kSeparatorLength;
        const std::size_t second = line.find(kVBScriptIndexSeparator, restBegin);
        if (second == String::npos) return;
        String page = line.substr(second + kSeparatorLength);
        if (!(page.size() >= 2 && page[1] == u':')) page = folder + u"\\" + page;
        m_Titles.push_back(line.substr(0, first));
        m_Keywords.push_back(line.substr(restBegin, second - restBegin));
        m_Files.push_back(std::move(page));
    };
    String line;
    // A file with a byte order mark is read as the VBScript listing reads it, so that both
    // see the same titles; any other through the text stream, whose read errors reach the
    // caller.
    if (StartsWithByteOrderMark(path)) {
        CTextFileRead file;
        if (!file.OpenRegular(path, kVBScriptIndexMaxBytes)) return false;
        while (file.ReadLine(line)) addLine(line);
        return !file.PastBound();
    }
    CStdioTextFile file;
    if (!file.OpenRegular(path, kVBScriptIndexMaxBytes)) return false;
    while (file.ReadString(line)) addLine(line);
    file.Close();
    return true;
}

bool CHTMLIndex::RebuildIndex(const String& folder) {
    // The tool is started only where the system can say what it is. POSIX has no elevation
    // verb, so the version only decides whether to start at all.
    // A folder that does not exist could only make the tool fail.
    if (!platform::IsDirectory(folder)) return false;
    if (platform::OsVersion().empty()) return false;
    const String programFolder = platform::HostExecutableFolder();
    if (programFolder.empty()) return false;
    const String program = platform::JoinPath(programFolder, platform::ProgramFileName(kToolName));
    return platform::RunAndWait(program, platform::NativePath(folder), ToolTimeoutSeconds());
}

int CHTMLIndex::FindItems(const String& name, StringArray& titles, StringArray& files) {
    titles.clear();
    files.clear();
    const String query = text::ToLower(name);
    for (std::size_t i = 0; i < m_Titles.size() && i < m_Keywords.size() && i < m_Files.size();
         ++i) {
        const String keyword = text::ToLower(m_Keywords[i]);
        std::size_t at = keyword.find(query);
        bool match;
        if (at != String::npos) {
            match = IsWholeWord(keyword, at, query.size());
        } else {
            const String title = text::ToLower(m_Titles[i]);
            at = title.find(query);
            match = at != String::npos && IsWholeWord(title, at, query.size());
        }
        if (match) {
            titles.push_back(m_Titles[i]);
            files.push_back(m_Files[i]);
        }
    }
    return static_cast<int>(titles.size());
}

}  // namespace pshelp
