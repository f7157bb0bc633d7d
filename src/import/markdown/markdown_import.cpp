// markdown_import.cpp: loading a markdown file, and the page, bundle and file names of what
// it holds.
#include "import/markdown/markdown_import.h"

#include <memory>

#include "import/maml_sections.h"
#include "import/markdown/maml_tree.h"
#include "platform/platform.h"
#include "text/utf8.h"
#include "textio/text_file.h"

namespace pshelp {
namespace markdown {

FileRead ReadHelpFile(const String& path, HelpPage& page, SourceProblem& problem) {
    CTextFileRead reader;
    // Both unreadable returns leave `page` and `problem` untouched, so `problem` has a meaning
    // only after kProblem.
    if (!reader.Open(path)) return FileRead::kUnreadable;
    String wide;
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    const bool loaded = reader.LoadScriptTextOrUtf8(wide, bytes, size);
    // Closed before the result is looked at, so a failed load does not leave the file open.
    reader.Close();
    if (!loaded) return FileRead::kUnreadable;
    // Text that is not UTF-8 (an 8-bit code page, UTF-16) came as UTF-16; md4c reads UTF-8.
    std::string converted;
    if (!bytes) converted = text::Utf16ToUtf8(wide);
    // A view of either buffer, so both are declared at function level to outlive the call that
    // reads the page.
    const std::string_view text =
        bytes ? std::string_view(bytes.get(), size) : std::string_view(converted);
    const std::string fileName = text::Utf16ToUtf8(platform::PathFileName(path));
    return ReadHelpPage(text, fileName, page, problem) ? FileRead::kRead : FileRead::kProblem;
}

void WriteCommandPage(String& page, const CHelpImporter& importer, const CommandPage& command) {
    COXParser parser;
    // The element lives in the local parser's document, so the page has to be written completely
    // before this function returns.
    WriteHelpPage(page, importer, BuildCommandElement(command, parser));
}

String BundleTitle(const CommandPage& command, const String& path) {
    const String helpFile = platform::PathTitle(text::Utf8ToUtf16(command.helpFile));
    return helpFile.empty() ? platform::PathTitle(path) : helpFile;
}

String AboutPageFileName(const AboutPage& about) {
    String name = text::Utf8ToUtf16(about.topic);
    // Each character is replaced by one "_", control characters included, so the length stays the
    // same: "a/b:c" gives "a_b_c.help.html".
    for (char16_t& c : name) {
        switch (c) {
            case u'/':
            case u'\\':
            case u':':
            case u'*':
            case u'?':
            case u'"':
            case u'<':
            case u'>':
            case u'|':
                c = u'_';
                break;
            default:
                if (c < 0x20) c = u'_';
                break;
        }
    }
    return name + u".help.html";
}

StringArray AboutTopicsIn(const String& folder) {
    StringArray topics;
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder, u"about_*.md")) {
        // The pattern matches folders too, and one named like a topic file is no topic.
        if (entry.attributes & platform::kAttributeDirectory) continue;
        topics.push_back(platform::PathTitle(entry.name));
    }
    return topics;
}

}  // namespace markdown
}  // namespace pshelp
