// help_source_kind.cpp: telling MAML, markdown and scripts apart by the start of their text.
#include "import/help_source_kind.h"

#include "platform/platform.h"
#include "text/case.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// Enough of the text to find a script's param() block or a page's second heading.
constexpr std::size_t kHeadLines = 200;
constexpr std::size_t kHeadCharacters = 16384;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool IsNameStart(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c > 0x7F;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// True when `text` starts with the ASCII `prefix` in any case.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (text::ToLower(text[i]) != text::ToLower(prefix[i])) return false;
    }
    return true;
}

std::u16string_view TrimmedLeft(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::u16string_view Trimmed(std::u16string_view text) {
    text = TrimmedLeft(text);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() &&
           StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The form the file's extension names, Unknown for any other.
HelpSourceKind KindOfExtension(std::u16string_view fileName) {
    for (const char16_t* extension : {u".md", u".markdown"}) {
        if (EndsWithNoCase(fileName, extension)) return HelpSourceKind::Markdown;
    }
    for (const char16_t* extension : {u".ps1", u".psm1"}) {
        if (EndsWithNoCase(fileName, extension)) return HelpSourceKind::Script;
    }
    for (const char16_t* extension : {u".xml", u".maml"}) {
        if (EndsWithNoCase(fileName, extension)) return HelpSourceKind::Maml;
    }
    for (const char16_t* extension : {u".cab", u".zip"}) {
        if (EndsWithNoCase(fileName, extension)) return HelpSourceKind::Archive;
    }
    return HelpSourceKind::Unknown;
}

// The form the start of the text alone decides, Unknown when it does not; `element` tells
// whether it opens with an element ("<name"), which XML and markdown (as HTML) share.
HelpSourceKind KindOfOpening(std::u16string_view text, bool& element) {
    element = false;
    for (;;) {
        // A front matter's "---" must be the first line.
        const std::size_t lineEnd = text.find_first_of(u"\r\n");
        if (Trimmed(text.substr(0, lineEnd)) == u"---") return HelpSourceKind::Markdown;
        text = TrimmedLeft(text);
        if (StartsWith(text, u"<#")) return HelpSourceKind::Script;
        if (StartsWith(text, u"<?")) return HelpSourceKind::Maml;
        if (text.size() > 1 && text[0] == u'<' && IsNameStart(text[1])) {
            element = true;
            return HelpSourceKind::Unknown;
        }
        if (!StartsWith(text, u"<!--")) return HelpSourceKind::Unknown;
        // A comment opens XML and markdown alike: what follows it decides.
        const std::size_t close = text.find(u"-->");
        if (close == std::u16string_view::npos) return HelpSourceKind::Unknown;
        text.remove_prefix(close + 3);
        // The rest of the comment's line goes too, when it is blank: the next line is the
        // first.
        std::size_t next = text.find_first_not_of(u" \t");
        if (next != std::u16string_view::npos && (text[next] == u'\r' || text[next] == u'\n')) {
            next +=
                text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1;
            text.remove_prefix(next);
        }
    }
}

// A line only a script has at its margin (after blanks).
bool IsScriptLine(std::u16string_view line) {
    for (const char16_t* start : {u"function ", u"filter ", u"workflow ", u"param(", u"param (",
                                  u"[cmdletbinding", u"#requires", u"<#", u"set-strictmode"}) {
        if (StartsWithNoCase(line, start)) return true;
    }
    // Comment help in a line comment: "# .SYNOPSIS".
    if (line.empty() || line.front() != u'#') return false;
    const std::u16string_view rest = TrimmedLeft(line.substr(1));
    return StartsWithNoCase(rest, u".synopsis") || StartsWithNoCase(rest, u".description");
}

// The form the lines tell when the opening does not: a script's statements, else markdown's
// fences and headings.
HelpSourceKind KindOfLines(std::u16string_view text) {
    bool titleFirst = false;
    bool sectionHeading = false;
    bool fence = false;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find(u'\n');
        const std::u16string_view line =
            Trimmed(text.substr(0, end == std::u16string_view::npos ? text.size() : end));
        text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        if (IsScriptLine(line)) return HelpSourceKind::Script;
        if (first) titleFirst = StartsWith(line, u"# ");
        first = false;
        sectionHeading |= StartsWith(line, u"## ");
        fence |= StartsWith(line, u"```") || StartsWith(line, u"~~~");
    }
    return fence || (titleFirst && sectionHeading) ? HelpSourceKind::Markdown
                                                   : HelpSourceKind::Unknown;
}

}  // namespace

HelpSourceKind HelpSourceKindOf(std::u16string_view fileName, std::u16string_view head) {
    // An archive is binary: its name says what it is, its reader whether it is one.
    if (KindOfExtension(fileName) == HelpSourceKind::Archive) return HelpSourceKind::Archive;
    // Unmarked UTF-16 reads as single bytes with NULs between the characters of ASCII text.
    String text;
    text.reserve(head.size());
    for (const char16_t c : head) {
        if (c != 0 && c != 0xFEFF) text += c;
    }
    bool element = false;
    const HelpSourceKind opening = KindOfOpening(text, element);
    if (opening != HelpSourceKind::Unknown) return opening;
    const HelpSourceKind named = KindOfExtension(fileName);
    if (named != HelpSourceKind::Unknown) return named;
    if (element) return HelpSourceKind::Maml;
    // Empty text has nothing to tell: the MAML import says it is empty.
    if (Trimmed(text).empty()) return HelpSourceKind::Maml;
    return KindOfLines(text);
}

HelpSourceKind ReadHelpSourceKind(const String& path) {
    const String fileName = platform::PathFileName(path);
    if (KindOfExtension(fileName) == HelpSourceKind::Archive) return HelpSourceKind::Archive;
    if (!platform::IsRegularFile(path)) {
        const HelpSourceKind named = KindOfExtension(fileName);
        return named == HelpSourceKind::Unknown ? HelpSourceKind::Maml : named;
    }
    String head;
    CTextFileRead reader;
    if (reader.Open(path)) {
        String line;
        for (std::size_t lines = 0;
             lines < kHeadLines && head.size() < kHeadCharacters && reader.ReadLine(line);
             ++lines) {
            head += line;
            head += u'\n';
        }
    }
    return HelpSourceKindOf(fileName, head);
}

}  // namespace pshelp
