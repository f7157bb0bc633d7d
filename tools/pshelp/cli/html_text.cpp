// html_text.cpp: help page HTML to terminal text.
#include "html_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "htmlpage/html_entities.h"
#include "htmlpage/html_tokenizer.h"
#include "text/utf8.h"

namespace cli {
namespace {

using pshelp::HtmlToken;
using pshelp::String;
using View = std::u16string_view;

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

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool EqualsIgnoreCase(View a, View b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Position of `needle` in `text` from `from` without regard to ASCII case, or npos.
std::size_t FindIgnoreCase(View text, View needle, std::size_t from) {
    if (needle.size() > text.size()) return View::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (EqualsIgnoreCase(text.substr(i, needle.size()), needle)) return i;
    }
    return View::npos;
}

// The tag's class attribute holds `name` (in any case).
bool HasClass(const HtmlToken& tag, View name) {
    View value;
    return pshelp::FindAttribute(tag, "class", value) &&
           FindIgnoreCase(value, name, 0) != View::npos;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Text with its character references decoded.
std::u32string DecodeText(View text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code == u'&') {
            std::size_t used = 0;
            String decoded;
            if (pshelp::DecodeCharacterReference(text.data() + i, text.size() - i, used, decoded)) {
                out += DecodeText(decoded);
                i += used - 1;
                continue;
            }
        } else if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() &&
                   text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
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

    std::string Render(View html) {
        pshelp::HtmlTokenizer tokenizer(html);
        HtmlToken token;
        while (tokenizer.Next(token)) {
            switch (token.kind) {
                case HtmlToken::kText:
                    Text(token.text);
                    break;
                case HtmlToken::kStartTag:
                    OpenTag(token);
                    break;
                case HtmlToken::kEndTag:
                    CloseTag(token.name);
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
        std::string name;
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

    void OpenTag(const HtmlToken& tag) {
        const std::string name = tag.name;
        if (name == "head") {
            m_InHead = true;
        } else if (name == "body") {
            m_InHead = false;
        } else if (name == "br") {
            LineBreak();
        } else if (name == "strong" || name == "b") {
            if (m_BoldDepth++ == 0 && m_Bold) Put(kBoldOn);
        } else if (name == "a") {
            OpenLink(tag);
        } else if (name == "p") {
            const bool indented = HasClass(tag, u"indented");
            OpenBlock(name, indented ? kIndentStep : 0, !InCell());
        } else if (name == "div" || name == "h1" || name == "h2" || name == "h3" || name == "h4" ||
                   name == "h5" || name == "h6") {
            // A heading always stands apart, also right after an empty section.
            m_AfterHeading = false;
            OpenBlock(name, 0, true);
            m_HeadingDepth++;
        } else if (name == "table") {
            const bool indented = HasClass(tag, u"indented");
            OpenBlock(name, indented ? kIndentStep : 0, true);
        } else if (name == "tr") {
            OpenBlock(name, 0, true);
        } else if (name == "td" || name == "th") {
            OpenBlock(name, 0, false);
            m_CellDepth++;
        } else if (name == "pre") {
            OpenBlock(name, kIndentStep, false);
            m_PreDepth++;
        } else if (name == "blockquote" || name == "ul" || name == "ol") {
            OpenBlock(name, kIndentStep, true);
        } else if (name == "dl") {
            OpenBlock(name, 0, true);
        } else if (name == "dt") {
            OpenBlock(name, 0, false);
        } else if (name == "dd") {
            OpenBlock(name, kIndentStep, false);
        } else if (name == "li") {
            OpenBlock(name, 0, false);
            PutText(U"* ");
        } else if (name == "hr") {
            FlushLine();
            BlankLine();
        }
    }

    void CloseTag(const std::string& name) {
        if (name == "head") {
            m_InHead = false;
        } else if (name == "strong" || name == "b") {
            if (m_BoldDepth > 0 && --m_BoldDepth == 0 && m_Bold) Put(kBoldOff);
        } else if (name == "a") {
            CloseLink();
        } else {
            CloseBlock(name);
        }
    }

    void OpenBlock(const std::string& name, int indent, bool spaced) {
        FlushLine();
        if (spaced && !m_AfterHeading) BlankLine();
        m_Blocks.push_back({name, indent});
    }

    void CloseBlock(const std::string& name) {
        auto found = std::find_if(m_Blocks.rbegin(), m_Blocks.rend(),
                                  [&](const Block& block) { return block.name == name; });
        if (found == m_Blocks.rend()) return;
        FlushLine();
        const std::size_t keep = static_cast<std::size_t>(m_Blocks.rend() - found) - 1;
        for (std::size_t k = keep; k < m_Blocks.size(); ++k) {
            const std::string& closed = m_Blocks[k].name;
            if (closed == "td" || closed == "th") m_CellDepth--;
            if (closed == "pre") m_PreDepth--;
            if (closed == "div" || (closed.size() == 2 && closed[0] == 'h' && closed[1] != 'r')) {
                if (--m_HeadingDepth == 0) m_AfterHeading = true;
            }
        }
        m_Blocks.resize(keep);
    }

    void OpenLink(const HtmlToken& tag) {
        CloseLink();
        View href;
        if (!pshelp::FindAttribute(tag, "href", href)) return;
        std::u32string target = DecodeText(href);
        static const std::u32string kScheme = U"quendrahelp://";
        bool help = target.size() >= kScheme.size();
        for (std::size_t k = 0; help && k < kScheme.size(); ++k) {
            const char32_t c = target[k];
            help = (c >= U'A' && c <= U'Z' ? c + 32 : c) == kScheme[k];
        }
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
        m_LinkTarget = help ? target.substr(kScheme.size()) : target;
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

    // Character data between tags.
    void Text(View raw) {
        if (m_InHead) return;
        const std::u32string text = DecodeText(raw);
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
        for (const char32_t c : text) {
            if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\f') {
                if (!m_Line.empty()) m_PendingSpace = true;
                // A blank line in the source text is a paragraph break.
                if (c == U'\n' && ++m_RunLineFeeds == 2 && HasVisible() && !InCell()) {
                    FlushLine();
                    BlankLine();
                }
            } else {
                m_RunLineFeeds = 0;
                Put(IsMark(c) ? 0xFFFD : c);  // the marks are the renderer's own
            }
        }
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
            } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
                out += ' ';  // control characters (C0, DEL, C1) would act on the terminal
            } else {
                pshelp::text::AppendCodePointAsUtf8(out, c);
            }
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (m_BoldDepth > 0 && m_Bold) out += "\x1b[0m";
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
    bool m_InHead = false;
    int m_BoldDepth = 0;
    int m_HeadingDepth = 0;
    int m_CellDepth = 0;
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
    return renderer.Render(html);
}

bool LooksLikeHtml(const pshelp::String& text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == 0xFEFF) ++i;
    while (i < text.size() && IsSpace(text[i])) ++i;
    return i < text.size() && text[i] == u'<';
}

}  // namespace cli
