// html_text.cpp: help page HTML to terminal text: the page as help_page reads it, laid out
// in lines of the width, with terminal bold and links when asked for.
#include "html_text.h"

#include <algorithm>
#include <vector>

#include "safe_text.h"
#include "text/utf8.h"

namespace cli {
namespace {

using pshelp::PageBlockKind;
using pshelp::PageItem;
using pshelp::String;

// Inside a rendered line, before it is wrapped: a non-breaking space, and the two marks
// of terminal bold, kept as private-use characters so that they take no column.
constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr char32_t kBoldOn = 0xE000;
constexpr char32_t kBoldOff = 0xE001;
// The start and end of a web link that the terminal can open (OSC 8).
constexpr char32_t kLinkOn = 0xE002;
constexpr char32_t kLinkOff = 0xE003;

// A mark that takes no column.
bool IsMark(char32_t c) { return c >= kBoldOn && c <= kLinkOff; }
constexpr int kIndentStep = 4;

// UTF-16 text as code points (the reader pairs every surrogate or replaces it).
std::u32string CodePoints(const String& text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        out.push_back(code);
    }
    return out;
}

class TextRenderer {
  public:
    explicit TextRenderer(const TextStyle& style)
        : m_Width(std::max(style.width, 20)), m_Bold(style.bold), m_Links(style.links) {}

    std::string Render(const std::vector<PageItem>& items) {
        for (const PageItem& item : items) {
            switch (item.kind) {
                case PageItem::kBlockStart:
                    OpenBlock(item);
                    break;
                case PageItem::kBlockEnd:
                    CloseBlock();
                    break;
                case PageItem::kText:
                    Text(CodePoints(item.text));
                    break;
                case PageItem::kLineBreak:
                    LineBreak();
                    break;
                case PageItem::kRule:
                    FlushLine();
                    BlankLine();
                    break;
                case PageItem::kBoldStart:
                    m_InBold = true;
                    if (m_Bold) Put(kBoldOn);
                    break;
                case PageItem::kBoldEnd:
                    m_InBold = false;
                    if (m_Bold) Put(kBoldOff);
                    break;
                case PageItem::kLinkStart:
                    OpenLink(item);
                    break;
                case PageItem::kLinkEnd:
                    CloseLink();
                    break;
            }
        }
        FlushLine();
        DropEmptySections();
        while (!m_Out.empty() && m_Out.back().empty()) m_Out.pop_back();
        std::string result;
        for (std::size_t i = 0; i < m_Out.size(); ++i) {
            if (m_Out[i].empty() && (i == 0 || m_Out[i - 1].empty())) continue;
            result += m_Out[i];
            result += '\n';
        }
        return result;
    }

  private:
    struct Block {
        PageBlockKind kind;
        int indent;
    };

    // Leaves out each heading that only blank lines follow up to the next heading.
    void DropEmptySections() {
        std::vector<bool> drop(m_Out.size(), false);
        for (std::size_t h = 0; h < m_Headings.size(); ++h) {
            const std::size_t start = m_Headings[h];
            const std::size_t end = h + 1 < m_Headings.size() ? m_Headings[h + 1] : m_Out.size();
            bool empty = true;
            for (std::size_t i = start + 1; i < end && empty; ++i) empty = m_Out[i].empty();
            if (empty) drop[start] = true;
        }
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < m_Out.size(); ++i) {
            if (!drop[i]) kept.push_back(std::move(m_Out[i]));
        }
        m_Out.swap(kept);
    }

    // A block starts on a line of its own; most stand apart by a blank line, except right
    // after a heading, where the section's first block follows it directly.
    void OpenBlock(const PageItem& item) {
        bool spaced = true;
        switch (item.block) {
            case PageBlockKind::kHeading:
                // A heading always stands apart, also right after an empty section.
                m_AfterHeading = false;
                break;
            case PageBlockKind::kParagraph:
                // In a table cell (a parameter: its name, then its description paragraphs)
                // the first two paragraphs stay together and the others stand apart.
                spaced = !InCell() || ++m_CellParagraphs > 2;
                break;
            case PageBlockKind::kCell:
            case PageBlockKind::kPreformatted:
            case PageBlockKind::kTerm:
            case PageBlockKind::kDefinition:
            case PageBlockKind::kListItem:
                spaced = false;
                break;
            default:
                break;
        }
        FlushLine();
        if (spaced && !m_AfterHeading) BlankLine();
        m_Blocks.push_back({item.block, item.indented ? kIndentStep : 0});
        switch (item.block) {
            case PageBlockKind::kHeading:
                m_HeadingDepth++;
                break;
            case PageBlockKind::kCell:
                m_CellDepth++;
                m_CellParagraphs = 0;
                break;
            case PageBlockKind::kPreformatted:
                m_PreDepth++;
                break;
            case PageBlockKind::kListItem:
                PutText(U"* ");
                break;
            default:
                break;
        }
    }

    void CloseBlock() {
        if (m_Blocks.empty()) return;
        FlushLine();
        switch (m_Blocks.back().kind) {
            case PageBlockKind::kCell:
                m_CellDepth--;
                break;
            case PageBlockKind::kPreformatted:
                m_PreDepth--;
                break;
            case PageBlockKind::kHeading:
                if (--m_HeadingDepth == 0) m_AfterHeading = true;
                break;
            default:
                break;
        }
        m_Blocks.pop_back();
    }

    // A help link reads [NAME], or [TEXT -> NAME] when its text is another; a web link reads
    // TEXT <ADDRESS> unless its text is the address.
    void OpenLink(const PageItem& item) {
        const bool help = item.helpLink;
        std::u32string target = CodePoints(item.text);
        if (help) PutText(U"[");
        // Only an address of printable ASCII goes into the terminal's link sequence.
        m_LinkMarked = m_Links && !help && !target.empty() &&
                       std::all_of(target.begin(), target.end(),
                                   [](char32_t c) { return c >= 0x21 && c <= 0x7E; });
        if (m_LinkMarked) {
            m_LinkAddresses.emplace_back(target.begin(), target.end());
            Put(kLinkOn);
        }
        m_LinkOpen = true;
        m_LinkHelp = help;
        m_LinkTarget = std::move(target);
        m_LinkText.clear();
    }

    void CloseLink() {
        if (!m_LinkOpen) return;
        m_LinkOpen = false;
        const auto same = [](const std::u32string& a, const std::u32string& b) {
            if (a.size() != b.size()) return false;
            for (std::size_t k = 0; k < a.size(); ++k) {
                const char32_t x = a[k] >= U'A' && a[k] <= U'Z' ? a[k] + 32 : a[k];
                const char32_t y = b[k] >= U'A' && b[k] <= U'Z' ? b[k] + 32 : b[k];
                if (x != y) return false;
            }
            return true;
        };
        if (m_LinkMarked) Put(kLinkOff);
        m_LinkMarked = false;
        if (m_LinkHelp) {
            if (!same(m_LinkText, m_LinkTarget)) PutText(U" -> " + m_LinkTarget);
            PutText(U"]");
        } else if (!m_LinkTarget.empty() && m_LinkText != m_LinkTarget) {
            PutText(U" <" + m_LinkTarget + U">");
        }
    }

    bool InCell() const { return m_CellDepth > 0; }

    int CurrentIndent() const {
        int indent = 0;
        for (const Block& block : m_Blocks) indent += block.indent;
        return indent;
    }

    // Character data between tags: kept line by line in a code block, else its blanks
    // collapsed, and a blank line in it a paragraph break.
    void Text(const std::u32string& text) {
        if (m_PreDepth > 0) {
            for (const char32_t c : text) {
                if (c == U'\r') continue;
                if (c == U'\n') {
                    EndLine(true);
                } else {
                    Put(c == U'\t' ? U' ' : IsMark(c) ? 0xFFFD : c);
                }
            }
            return;
        }
        bool lineBreak = false;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char32_t c = text[k];
            if (IsBlank(c)) {
                if (!m_Line.empty()) m_PendingSpace = true;
                if (c != U'\n') continue;
                if (++m_RunLineFeeds == 2 && HasVisible() && !InCell()) {
                    FlushLine();
                    BlankLine();
                    lineBreak = false;
                } else if (HasVisible() && (m_ListLine || ListMarkerAt(text, k + 1))) {
                    // A line of a list, or the line after one, keeps its line break.
                    lineBreak = true;
                }
            } else {
                if (lineBreak) FlushLine();
                lineBreak = false;
                m_RunLineFeeds = 0;
                if (!HasVisible()) m_ListLine = ListMarkerAt(text, k);
                Put(IsMark(c) ? 0xFFFD : c);  // the marks are the renderer's own
            }
        }
    }

    static bool IsBlank(char32_t c) {
        return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\f';
    }

    // Whether the text from `at`, after blanks, begins as a list item does: "-", "--", "*"
    // or a bullet, or a number and "." or ")", then a blank.
    static bool ListMarkerAt(const std::u32string& text, std::size_t at) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        std::size_t end = at;
        if (end < text.size() && (text[end] == U'-' || text[end] == U'*' || text[end] == 0x2022)) {
            ++end;
            if (end < text.size() && text[end] == U'-') ++end;
        } else {
            while (end < text.size() && text[end] >= U'0' && text[end] <= U'9') ++end;
            if (end == at || end >= text.size() || (text[end] != U'.' && text[end] != U')'))
                return false;
            ++end;
        }
        return end < text.size() && (text[end] == U' ' || text[end] == U'\t');
    }

    void PutText(const std::u32string& text) {
        for (const char32_t c : text) Put(c == U' ' ? kNoBreakSpace : c);
    }

    // Appends one visible character (or a bold mark) to the current line.
    void Put(char32_t c) {
        if (m_Line.empty() && !m_LineStarted) {
            m_LineIndent = CurrentIndent();
            m_LineStarted = true;
        }
        if (m_PendingSpace) {
            m_Line.push_back(U' ');
            if (m_LinkOpen && !m_LinkText.empty()) m_LinkText.push_back(U' ');
            m_PendingSpace = false;
        }
        m_Line.push_back(c);
        if (m_LinkOpen && !IsMark(c)) m_LinkText.push_back(c == kNoBreakSpace ? U' ' : c);
        if (!IsMark(c)) m_AfterHeading = m_HeadingDepth > 0 && m_AfterHeading;
    }

    void LineBreak() {
        if (HasVisible()) {
            EndLine(m_PreDepth > 0);
        } else {
            m_Line.clear();
            m_LineStarted = false;
            BlankLine();
        }
    }

    void FlushLine() {
        m_RunLineFeeds = 0;
        m_ListLine = false;
        if (HasVisible()) EndLine(m_PreDepth > 0);
        m_Line.clear();
        m_LineStarted = false;
        m_PendingSpace = false;
    }

    bool HasVisible() const {
        return std::any_of(m_Line.begin(), m_Line.end(), [](char32_t c) { return !IsMark(c); });
    }

    // Emits the current line, wrapped to the width unless `keep` (code blocks). An empty
    // line in a code block stays as an empty line.
    void EndLine(bool keep) {
        const int indent = m_LineStarted ? m_LineIndent : CurrentIndent();
        if (m_HeadingDepth > 0) m_Headings.push_back(m_Out.size());
        if (keep) {
            m_Out.push_back(Compose(indent, m_Line));
        } else {
            // A line that the page indents with blanks keeps that indent when it wraps.
            int hanging = 0;
            for (const char32_t c : m_Line) {
                if (c == kNoBreakSpace) {
                    ++hanging;
                } else if (!IsMark(c)) {
                    break;
                }
            }
            int lineIndent = indent;
            std::u32string rest = m_Line;
            for (;;) {
                const std::size_t room =
                    static_cast<std::size_t>(std::max(m_Width - lineIndent, 20));
                if (Columns(rest) <= room) break;
                // Prefer a break outside <...> and [...], so that a syntax line breaks
                // between parameters; else any blank not before a value type.
                std::size_t cut = BreakPoint(rest, room, true);
                if (cut == std::u32string::npos) cut = BreakPoint(rest, room, false);
                if (cut == std::u32string::npos)
                    cut = rest.find(U' ');  // a word longer than the room
                if (cut == std::u32string::npos || cut == 0) break;
                m_Out.push_back(Compose(lineIndent, rest.substr(0, cut)));
                rest.erase(0, cut + 1);
                lineIndent = indent + hanging;
                while (!rest.empty() && rest[0] == kNoBreakSpace) rest.erase(0, 1);
            }
            m_Out.push_back(Compose(lineIndent, rest));
        }
        m_Line.clear();
        m_LineStarted = false;
        m_PendingSpace = false;
    }

    // The last blank at which `line` can break within `room` columns, or npos. A value type
    // stays with its parameter ("-Name <String>"); with `outsideBrackets`, a blank inside
    // <...> or [...] is no break either.
    static std::size_t BreakPoint(const std::u32string& line, std::size_t room,
                                  bool outsideBrackets) {
        std::size_t cut = std::u32string::npos;
        std::size_t columns = 0;
        int depth = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            const char32_t c = line[k];
            if (c == U'<' || c == U'[') ++depth;
            if ((c == U'>' || c == U']') && depth > 0) --depth;
            const bool breakable = c == U' ' && (k + 1 >= line.size() || line[k + 1] != U'<') &&
                                   (!outsideBrackets || depth == 0);
            if (breakable && columns <= room) cut = k;
            if (!IsMark(c)) ++columns;
            if (columns > room && cut != std::u32string::npos) break;
        }
        return cut;
    }

    static std::size_t Columns(const std::u32string& line) {
        return static_cast<std::size_t>(
            std::count_if(line.begin(), line.end(), [](char32_t c) { return !IsMark(c); }));
    }

    std::string Compose(int indent, const std::u32string& line) const {
        std::string out(static_cast<std::size_t>(indent), ' ');
        for (const char32_t c : line) {
            if (c == kLinkOn) {
                const std::size_t at = m_NextAddress++;
                if (at < m_LinkAddresses.size()) out += "\x1b]8;;" + m_LinkAddresses[at] + "\x1b\\";
            } else if (c == kLinkOff) {
                out += "\x1b]8;;\x1b\\";
            } else if (c == kBoldOn) {
                out += "\x1b[1m";
            } else if (c == kBoldOff) {
                out += "\x1b[0m";
            } else if (c == kNoBreakSpace) {
                out += ' ';
            } else if (c == U'\t' || c == U'\n') {
                out += ' ';
            } else if (IsSteering(c)) {
                AppendStandIn(out, c);  // it would act on the terminal or reorder the line
            } else {
                pshelp::text::AppendCodePointAsUtf8(out, c);
            }
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (m_InBold && m_Bold) out += "\x1b[0m";
        return out;
    }

    void BlankLine() {
        if (!m_Out.empty() && !m_Out.back().empty()) m_Out.emplace_back();
    }

    int m_Width;
    bool m_Bold;
    std::vector<std::string> m_Out;
    std::u32string m_Line;
    int m_LineIndent = 0;
    bool m_LineStarted = false;
    bool m_PendingSpace = false;
    int m_RunLineFeeds = 0;  // line feeds in the current run of blanks of the source
    std::vector<Block> m_Blocks;
    std::vector<std::size_t> m_Headings;  // the lines of m_Out that are section headings
    bool m_InBold = false;                // between a bold start and its end
    int m_HeadingDepth = 0;
    int m_CellDepth = 0;
    int m_CellParagraphs = 0;  // paragraphs opened in the innermost cell so far
    bool m_ListLine = false;   // the line being filled begins as a list item does
    int m_PreDepth = 0;
    bool m_AfterHeading = false;
    bool m_LinkOpen = false;
    bool m_Links;
    bool m_LinkMarked = false;                 // the open link is marked for the terminal
    std::vector<std::string> m_LinkAddresses;  // of the marked links, in page order
    mutable std::size_t m_NextAddress = 0;     // the next one Compose writes
    bool m_LinkHelp = false;
    std::u32string m_LinkTarget;
    std::u32string m_LinkText;
};

}  // namespace

std::string RenderHtmlAsText(const pshelp::String& html, const TextStyle& style) {
    TextRenderer renderer(style);
    return renderer.Render(pshelp::ReadPageItems(html));
}

}  // namespace cli
