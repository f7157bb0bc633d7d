// about_newer_text.cpp: telling the newer about text layout from the classic one, and the
// rewrite of a newer topic into the classic layout.
#include "import/about_newer_text.h"

#include <vector>

#include "platform/platform.h"
#include "text/case.h"

namespace pshelp {

namespace {

const char16_t kTopicHeading[] = u"TOPIC";
const char16_t kBodyIndent[] = u"    ";

bool IsIndent(char16_t c) { return c == u' ' || c == u'\t'; }

// One line of the text: where its text starts after the indentation, and where it ends.
struct Line {
    std::size_t start;  // first character
    std::size_t text;   // first character after the leading spaces and tabs
    std::size_t end;    // the line end (or the end of the text)
    bool Blank() const { return text == end; }
    bool FlushLeft() const { return text == start && !Blank(); }
};

// The lines of the text: LF, CR LF and a lone CR each end one.
std::vector<Line> SplitLines(const String& text) {
    std::vector<Line> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        Line line{i, i, i};
        while (line.text < text.size() && IsIndent(text[line.text])) ++line.text;
        line.end = line.text;
        while (line.end < text.size() && text[line.end] != u'\n' && text[line.end] != u'\r')
            ++line.end;
        // Trailing blanks do not count as text.
        std::size_t last = line.end;
        while (last > line.text && IsIndent(text[last - 1])) --last;
        if (last == line.text) line.text = line.end;
        lines.push_back(line);
        i = line.end;
        if (i < text.size() && text[i] == u'\r') ++i;
        if (i < text.size() && text[i] == u'\n' && (i == line.end || text[i - 1] == u'\r')) ++i;
    }
    return lines;
}

// The line's text without its trailing blanks.
String LineText(const String& text, const Line& line) {
    std::size_t last = line.end;
    while (last > line.text && IsIndent(text[last - 1])) --last;
    return text.substr(line.text, last - line.text);
}

bool IsDescriptionHeading(const String& line) {
    return line == u"SHORT DESCRIPTION" || line == u"LONG DESCRIPTION";
}

// A heading of the newer layout: capitals (some letter, none in lower case).
bool InCapitals(const String& line) {
    bool letter = false;
    for (const char16_t c : line) {
        if (text::ToLower(c) != c) letter = true;
        if (text::ToUpper(c) != c) return false;
    }
    return letter;
}

bool IsNewerLayout(const String& text, const std::vector<Line>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].FlushLeft() || !IsDescriptionHeading(LineText(text, lines[i]))) continue;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (!lines[j].Blank()) return lines[j].FlushLeft();
        }
        return false;
    }
    return false;
}

}  // namespace

bool IsNewerAboutText(const String& text) { return IsNewerLayout(text, SplitLines(text)); }

bool RewriteNewerAboutText(String& text, const String& topicName) {
    const std::vector<Line> lines = SplitLines(text);
    if (!IsNewerLayout(text, lines)) return false;

    const auto blankAt = [&lines](std::size_t i) { return i >= lines.size() || lines[i].Blank(); };
    std::vector<bool> heading(lines.size(), false);
    bool hasTopic = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].FlushLeft()) continue;
        const String line = LineText(text, lines[i]);
        // The headings every topic has stand alone even without blank lines around them.
        const bool known = line == kTopicHeading || IsDescriptionHeading(line);
        heading[i] = known || ((i == 0 || blankAt(i - 1)) && blankAt(i + 1) && InCapitals(line));
        if (line == kTopicHeading) hasTopic = true;
    }

    String out;
    out.reserve(text.size() + text.size() / 8 + topicName.size() + 16);
    if (!hasTopic) {
        out += kTopicHeading;
        out += u'\n';
        out += kBodyIndent;
        out += topicName;
        out += u"\n\n";
    }
    // A blank line is written only between two lines with text, and never after a heading.
    bool blankPending = false;
    bool afterHeading = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.Blank()) {
            blankPending = !afterHeading;
            continue;
        }
        if (blankPending) out += u'\n';
        blankPending = false;
        if (!heading[i]) out += kBodyIndent;
        out.append(text, line.start, line.end - line.start);
        out += u'\n';
        afterHeading = heading[i];
    }
    text.swap(out);
    return true;
}

String AboutTopicName(const String& path) {
    const String title = platform::PathTitle(path);
    return title.substr(0, title.find(u".help"));
}

}  // namespace pshelp
