// tallowgate: writes PSHelp.idx for the HTML topic pages (*.htm, *.html) of a folder and its
// sub-folders, one line per page: title "@@#@@" keyword "@@#@@" file, CR LF at the end.
//
//   tallowgate /path/to/VBScript
//
// title: the page's TITLE text, else the file name without extension; keyword: the file name
// without extension; file: the path relative to the folder, with backslashes. The text is
// written in the ANSI code page through the text-mode stream, as the index readers expect
// (this build's ANSI code page is UTF-8, so nothing is lost). A field never holds a line
// break or the separator: those become blanks. The index is written to a temporary file
// and renamed over PSHelp.idx, so a reader never sees half an index; one run at a time
// writes in a folder (a lock file there), and it removes what a run that died left behind.
//
// Exit status: 0 written, 1 the folder cannot be listed or the index cannot be written,
// 2 usage error.
#include <cstdio>
#include <string>

#include "engine/store/store_names.h"
#include "htmlpage/html_file.h"
#include "platform/platform.h"
#include "text/case.h"
#include "text/utf8.h"
#include "textio/file_info_array.h"
#include "textio/stdio_text_file.h"

namespace {

using pshelp::kVBScriptIndexFileName;
using pshelp::kVBScriptIndexLockFileName;
using pshelp::kVBScriptIndexSeparator;
using pshelp::String;
namespace platform = pshelp::platform;
namespace text = pshelp::text;

bool IsTopicPage(const String& path) {
    const String name = platform::PathFileName(path);
    const std::size_t dot = name.rfind(u'.');
    if (dot == String::npos) return false;
    const String extension = name.substr(dot);
    return text::EqualsNoCase(extension, u".htm") || text::EqualsNoCase(extension, u".html");
}

// The field with every line break and tab turned into a blank and every separator into
// one blank, so the line keeps its three fields.
String CleanField(String field) {
    for (char16_t& c : field) {
        if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
    }
    const String separator = kVBScriptIndexSeparator;
    for (std::size_t at = field.find(separator); at != String::npos;
         at = field.find(separator, at)) {
        field.replace(at, separator.size(), u" ");
    }
    return field;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tallowgate: %s\n", message.c_str());
    return 1;
}

// Writes the index of `argument`, the folder as given on the command line.
int Run(const String& argument) {
    const std::string shown = text::Utf16ToUtf8(argument);
    String folder = argument;
    while (folder.size() > 1 && platform::IsPathSeparator(folder.back())) folder.pop_back();
    if (!platform::IsDirectory(folder)) return Fail("not a folder: " + shown);

    String listed = folder;
    listed += platform::kPathSeparator;
    pshelp::CFileInfoArray files;
    files.AddDir(listed, u"*", true, 0, false);

    platform::FileLock lock;
    if (lock.Acquire(platform::JoinPath(folder, kVBScriptIndexLockFileName)))
        platform::RemoveLeftoverTemporaryFiles(folder);
    pshelp::CStdioTextFile index;
    if (!index.Open(platform::JoinPath(folder, kVBScriptIndexFileName),
                    pshelp::CStdioTextFile::Mode::WriteReplace)) {
        return Fail("cannot write in " + shown + ": " +
                    platform::DescribeFileFailure(platform::LastFileFailure()));
    }
    bool written = true;
    for (int i = 0; i < files.GetSize(); ++i) {
        const pshelp::CFileInfo& file = files[i];
        if (file.IsDirectory() || !IsTopicPage(file.GetFilePath())) continue;
        const String& path = file.GetFilePath();
        String relative = path.substr(listed.size());
        for (char16_t& c : relative) {
            if (platform::IsPathSeparator(c)) c = u'\\';
        }
        const String keyword = platform::PathTitle(path);
        pshelp::CHTMLFile page(path);
        String title = page.GetTitle();
        if (title.empty()) title = keyword;
        const String line = CleanField(title) + kVBScriptIndexSeparator + CleanField(keyword) +
                            kVBScriptIndexSeparator + CleanField(relative) + u"\n";
        written = index.WriteString(line) && written;
    }
    if (!written || !index.Commit()) {
        index.Close();
        return Fail("cannot write the index in " + shown + ": " +
                    platform::DescribeFileFailure(platform::LastFileFailure()));
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tallowgate FOLDER\n"
                 "writes FOLDER/%s for the .htm and .html pages below FOLDER\n",
                 text::Utf16ToUtf8(kVBScriptIndexFileName).c_str());
    return 2;
}

}  // namespace

// Wide arguments on Windows: a folder named outside the ANSI code page arrives whole.
#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
    if (argc != 2 || argv[1][0] == L'\0') return Usage();
    return Run(String(argv[1], argv[1] + std::char_traits<wchar_t>::length(argv[1])));
}
#else
int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') return Usage();
    return Run(text::Utf8ToUtf16(argv[1]));
}
#endif
