// html_text.cpp: help page HTML to terminal text.
#include "html_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "htmlpage/html_entities.h"
#include "text/utf8.h"

namespace cli {
namespace {

using pshelp::String;
using View = std::u16string_view;

// Inside a rendered line, before it is wrapped: a non-breaking space, and the two marks
// of terminal bold, kept as private-use characters so that they take no column.
constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr char32_t kBoldOn = 0xE000;
constexpr char32_t kBoldOff = 0xE001;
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

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_' || c == u':' || c == u'.';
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
            // `used` is the length of the whole reference. One less is added to `i` because the
            // loop steps once more.
            if (pshelp::DecodeCharacterReference(text.data() + i, text.size() - i, used, decoded)) {
                // The decoded text is UTF-16, so a second pass joins its surrogate pairs. Only
                // that piece goes in, without the text behind it, so "&amp;lt;" shows as "&lt;"
                // and not as "<".
                out += DecodeText(decoded);
                i += used - 1;
                continue;
            }
        } else if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() &&
                   text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The second unit is then skipped.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // A surrogate without its partner is no character and has no UTF-8 form, so U+FFFD
            // stands in for it.
            code = 0xFFFD;
        }
        out.push_back(code);
    }
    return out;
}

struct Tag {
    String name;  // lower case
    bool closing = false;
    std::vector<std::pair<String, String>> attributes;  // names lower case, values raw

    const String* Attribute(View attribute) const {
        // Searches from the front, so the first of two attributes with the same name wins.
        // `attribute` must be given in lower case.
        for (const auto& entry : attributes) {
            if (entry.first == attribute) return &entry.second;
        }
        return nullptr;
    }
};

// Parses the tag that starts at html[i] ('<'); returns the position after it, or npos
// when the '<' does not open a tag.
std::size_t ParseTag(View html, std::size_t i, Tag& tag) {
    std::size_t p = i + 1;
    if (p < html.size() && html[p] == u'/') {
        tag.closing = true;
        ++p;
    }
    const std::size_t nameStart = p;
    while (p < html.size() && IsNameChar(html[p])) ++p;
    // No name follows, as in "a < b". Markup then prints the '<' as text and goes on behind it.
    if (p == nameStart) return View::npos;
    for (std::size_t k = nameStart; k < p; ++k) tag.name.push_back(Lower(html[k]));
    while (p < html.size() && html[p] != u'>') {
        // Skipping the slash lets "<br/>" parse as a plain "br" without attributes.
        if (IsSpace(html[p]) || html[p] == u'/') {
            ++p;
            continue;
        }
        const std::size_t attrStart = p;
        while (p < html.size() && !IsSpace(html[p]) && html[p] != u'=' && html[p] != u'>') ++p;
        String name;
        for (std::size_t k = attrStart; k < p; ++k) name.push_back(Lower(html[k]));
        while (p < html.size() && IsSpace(html[p])) ++p;
        String value;
        if (p < html.size() && html[p] == u'=') {
            ++p;
            while (p < html.size() && IsSpace(html[p])) ++p;
            if (p < html.size() && (html[p] == u'"' || html[p] == u'\'')) {
                const char16_t quote = html[p++];
                // A quoted value runs to its matching quote, so a '>' inside it does not end the
                // tag. If the quote is never closed, the value takes the rest of the page.
                const std::size_t end = html.find(quote, p);
                const std::size_t stop = end == View::npos ? html.size() : end;
                value.assign(html.substr(p, stop - p));
                p = end == View::npos ? html.size() : end + 1;
            } else {
                const std::size_t valueStart = p;
                while (p < html.size() && !IsSpace(html[p]) && html[p] != u'>') ++p;
                value.assign(html.substr(valueStart, p - valueStart));
            }
        }
        // A stray '=' without a name still has its value read, which keeps the loop moving, but
        // nothing is stored.
        if (!name.empty()) tag.attributes.emplace_back(std::move(name), std::move(value));
    }
    return p < html.size() ? p + 1 : html.size();
}

// Turns one page into lines. Render splits the page at each '<' and passes text to Text and tags
// to OpenTag or CloseTag. Both build m_Line through Put, and EndLine wraps that line into m_Out.
// The open blocks and depth counters decide indent, wrapping and blank lines. The state is not
// reset between pages, so each page needs a new renderer.
class TextRenderer {
  public:
    explicit TextRenderer(const TextStyle& style)
        : m_Width(std::max(style.width, 20)), m_Bold(style.bold) {}

    std::string Render(View html) {
        std::size_t i = 0;
        while (i < html.size()) {
            const std::size_t lt = html.find(u'<', i);
            const std::size_t textEnd = lt == View::npos ? html.size() : lt;
            if (textEnd > i) Text(html.substr(i, textEnd - i));
            if (lt == View::npos) break;
            i = Markup(html, lt);
        }
        // Text after the last block tag is still in m_Line and would be lost without this flush.
        // Blank lines at the end are dropped afterwards.
        FlushLine();
        while (!m_Out.empty() && m_Out.back().empty()) m_Out.pop_back();
        std::string result;
        for (const std::string& line : m_Out) {
            result += line;
            result += '\n';
        }
        return result;
    }

  private:
    struct Block {
        String name;
        int indent;
    };

    // Handles the markup at html[lt] ('<'); returns the position after it.
    std::size_t Markup(View html, std::size_t lt) {
        // Comments are tested before other "<!" markup because they may hold '>' characters and
        // end only at "-->".
        if (html.compare(lt, 4, u"<!--") == 0) {
            const std::size_t end = html.find(u"-->", lt + 4);
            return end == View::npos ? html.size() : end + 3;
        }
        if (lt + 1 < html.size() && (html[lt + 1] == u'!' || html[lt + 1] == u'?')) {
            const std::size_t end = html.find(u'>', lt);
            return end == View::npos ? html.size() : end + 1;
        }
        Tag tag;
        const std::size_t after = ParseTag(html, lt, tag);
        if (after == View::npos) {
            // Only the '<' itself is printed. Scanning resumes right after it, so the characters
            // that follow are handled as ordinary text.
            Text(html.substr(lt, 1));
            return lt + 1;
        }
        if (!tag.closing &&
            (tag.name == u"style" || tag.name == u"script" || tag.name == u"title")) {
            // Raw text up to the closing tag: style sheets hold "<!--" and braces.
            const String closing = u"</" + tag.name;
            // The search leaves out the '>', so "</style >" matches too. The returned position
            // lies behind the closing tag, so neither OpenTag nor CloseTag sees these elements.
            const std::size_t end = FindIgnoreCase(html, closing, after);
            if (end == View::npos) return html.size();
            const std::size_t close = html.find(u'>', end);
            return close == View::npos ? html.size() : close + 1;
        }
        if (tag.closing) {
            CloseTag(tag.name);
        } else {
            OpenTag(tag);
        }
        return after;
    }

    // Tags without a branch here, such as span, change nothing, and their text flows on in the
    // current line.
    void OpenTag(const Tag& tag) {
        const String& name = tag.name;
        if (name == u"head") {
            m_InHead = true;
        } else if (name == u"body") {
            m_InHead = false;
        } else if (name == u"br") {
            LineBreak();
        } else if (name == u"strong" || name == u"b") {
            // Only the outermost bold tag places a mark, so "<b><strong>x</strong></b>" yields one
            // pair. The depth is counted even when bold output is off.
            if (m_BoldDepth++ == 0 && m_Bold) Put(kBoldOn);
        } else if (name == u"a") {
            OpenLink(tag);
        } else if (name == u"p") {
            const String* cls = tag.Attribute(u"class");
            const bool indented =
                cls != nullptr && FindIgnoreCase(*cls, u"indented", 0) != View::npos;
            // A paragraph inside a table cell gets no blank line before it, which keeps rows
            // compact.
            OpenBlock(name, indented ? kIndentStep : 0, !InCell());
        } else if (name == u"div" || name == u"h1" || name == u"h2" || name == u"h3" ||
                   name == u"h4" || name == u"h5" || name == u"h6") {
            // A heading always stands apart, also right after an empty section.
            m_AfterHeading = false;
            OpenBlock(name, 0, true);
            // Div counts as a heading too. The counter rises for each nested one, and CloseBlock
            // acts only when the outermost closes.
            m_HeadingDepth++;
        } else if (name == u"table") {
            const String* cls = tag.Attribute(u"class");
            const bool indented =
                cls != nullptr && FindIgnoreCase(*cls, u"indented", 0) != View::npos;
            OpenBlock(name, indented ? kIndentStep : 0, true);
        } else if (name == u"tr") {
            OpenBlock(name, 0, true);
        } else if (name == u"td" || name == u"th") {
            OpenBlock(name, 0, false);
            m_CellDepth++;
        } else if (name == u"pre") {
            OpenBlock(name, kIndentStep, false);
            // Raised only after OpenBlock, whose flush must still wrap the preceding text as
            // prose.
            m_PreDepth++;
        } else if (name == u"blockquote" || name == u"ul" || name == u"ol") {
            OpenBlock(name, kIndentStep, true);
        } else if (name == u"dl") {
            OpenBlock(name, 0, true);
        } else if (name == u"dt") {
            OpenBlock(name, 0, false);
        } else if (name == u"dd") {
            OpenBlock(name, kIndentStep, false);
        } else if (name == u"li") {
            OpenBlock(name, 0, false);
            PutText(U"* ");
        } else if (name == u"hr") {
            FlushLine();
            BlankLine();
        }
    }

    void CloseTag(const String& name) {
        if (name == u"head") {
            m_InHead = false;
        } else if (name == u"strong" || name == u"b") {
            if (m_BoldDepth > 0 && --m_BoldDepth == 0 && m_Bold) Put(kBoldOff);
        } else if (name == u"a") {
            CloseLink();
        } else {
            CloseBlock(name);
        }
    }

    // The flush comes first because BlankLine looks at the last emitted line. The block is pushed
    // last, so its indent applies only to text that follows. Directly after a heading the blank
    // line is left out, so the first block sits close under it.
    void OpenBlock(const String& name, int indent, bool spaced) {
        FlushLine();
        if (spaced && !m_AfterHeading) BlankLine();
        m_Blocks.push_back({name, indent});
    }

    void CloseBlock(const String& name) {
        // Searches from the innermost block outwards. A closing tag that matches no open block is
        // ignored.
        auto found = std::find_if(m_Blocks.rbegin(), m_Blocks.rend(),
                                  [&](const Block& block) { return block.name == name; });
        if (found == m_Blocks.rend()) return;
        FlushLine();
        // Index of the matched block. Blocks left open inside it are closed with it: for table,
        // tr, td and a closing table, `keep` is 0 and all three go.
        const std::size_t keep = static_cast<std::size_t>(m_Blocks.rend() - found) - 1;
        for (std::size_t k = keep; k < m_Blocks.size(); ++k) {
            const String& closed = m_Blocks[k].name;
            if (closed == u"td" || closed == u"th") m_CellDepth--;
            // Lowered only after the flush above, so the last line of a code block is still
            // emitted unwrapped.
            if (closed == u"pre") m_PreDepth--;
            if (closed == u"div" ||
                (closed.size() == 2 && closed[0] == u'h' && closed[1] != u'r')) {
                if (--m_HeadingDepth == 0) m_AfterHeading = true;
            }
        }
        m_Blocks.resize(keep);
    }

    void OpenLink(const Tag& tag) {
        // Links do not nest, so a new one first ends the one still open.
        CloseLink();
        const String* href = tag.Attribute(u"href");
        // An anchor without href is no link, so its text is printed without any marks.
        if (href == nullptr) return;
        std::u32string target = DecodeText(*href);
        static const std::u32string kScheme = U"quendrahelp://";
        bool help = target.size() >= kScheme.size();
        for (std::size_t k = 0; help && k < kScheme.size(); ++k) {
            const char32_t c = target[k];
            help = (c >= U'A' && c <= U'Z' ? c + 32 : c) == kScheme[k];
        }
        // The bracket is put before m_LinkOpen is set, or it would be collected into m_LinkText
        // and spoil the comparison in CloseLink.
        if (help) PutText(U"[");
        m_LinkOpen = true;
        m_LinkHelp = help;
        m_LinkTarget = help ? target.substr(kScheme.size()) : target;
        m_LinkText.clear();
    }

    void CloseLink() {
        if (!m_LinkOpen) return;
        // Cleared before the target is printed, so that Put does not add the target to the link
        // text.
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
        if (m_LinkHelp) {
            // The target is shown only when it tells more than the text. With target Copy-Item,
            // the text "here" gives "[here -> Copy-Item]", while "copy-item" gives "[copy-item]".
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
                // Dropping the carriage return makes CR LF end a code line once.
                if (c == U'\r') continue;
                if (c == U'\n') {
                    EndLine(true);
                } else {
                    Put(c == U'\t' ? U' ' : c);
                }
            }
            return;
        }
        for (const char32_t c : text) {
            if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\f') {
                // A run of whitespace becomes one pending space, written only when something more
                // is put on the line. Whitespace at the start of an empty line is dropped.
                if (!m_Line.empty()) m_PendingSpace = true;
            } else {
                Put(c);
            }
        }
    }

    void PutText(const std::u32string& text) {
        // Spaces in inserted text become non-breaking, so a list marker or a link's target is not
        // split when EndLine wraps.
        for (const char32_t c : text) Put(c == U' ' ? kNoBreakSpace : c);
    }

    // Appends one visible character (or a bold mark) to the current line.
    void Put(char32_t c) {
        if (m_Line.empty() && !m_LineStarted) {
            // The indent is fixed when the line begins, and EndLine uses this value for all its
            // wrapped pieces.
            m_LineIndent = CurrentIndent();
            m_LineStarted = true;
        }
        if (m_PendingSpace) {
            m_Line.push_back(U' ');
            m_PendingSpace = false;
        }
        m_Line.push_back(c);
        // Leaves out the bold marks and turns non-breaking spaces back into plain ones, so the
        // text can be compared with the target.
        if (m_LinkOpen && c != kBoldOn && c != kBoldOff)
            m_LinkText.push_back(c == kNoBreakSpace ? U' ' : c);
        // A visible character outside a heading ends the state after a heading, so the next spaced
        // block gets its blank line again.
        if (c != kBoldOn && c != kBoldOff) m_AfterHeading = m_HeadingDepth > 0 && m_AfterHeading;
    }

    void LineBreak() {
        // The first break ends the line and a second leaves a blank line: "a<br><br>b" gives "a",
        // an empty line and "b". Further breaks add nothing, as BlankLine does not add two in a
        // row.
        if (HasVisible()) {
            EndLine(m_PreDepth > 0);
        } else {
            m_Line.clear();
            m_LineStarted = false;
            BlankLine();
        }
    }

    void FlushLine() {
        if (HasVisible()) EndLine(m_PreDepth > 0);
        m_Line.clear();
        m_LineStarted = false;
        m_PendingSpace = false;
    }

    // Bold marks alone do not make a line, so an empty bold element prints no row of its own.
    bool HasVisible() const {
        return std::any_of(m_Line.begin(), m_Line.end(),
                           [](char32_t c) { return c != kBoldOn && c != kBoldOff; });
    }

    // Emits the current line, wrapped to the width unless `keep` (code blocks). An empty
    // line in a code block stays as an empty line.
    void EndLine(bool keep) {
        // An empty code line has no started line and takes the current indent. Compose then trims
        // it to an empty string.
        const int indent = m_LineStarted ? m_LineIndent : CurrentIndent();
        if (keep) {
            m_Out.push_back(Compose(indent, m_Line));
        } else {
            // Width 80 and indent 8 leave 72 columns. Under deep nesting the room stays at 20, and
            // a line may then pass the width.
            const std::size_t room = static_cast<std::size_t>(std::max(m_Width - indent, 20));
            std::u32string rest = m_Line;
            while (Columns(rest) > room) {
                std::size_t cut = std::u32string::npos;
                std::size_t columns = 0;
                for (std::size_t k = 0; k < rest.size(); ++k) {
                    // A value type stays with its parameter: "-Name <String>".
                    const bool breakable =
                        rest[k] == U' ' && (k + 1 >= rest.size() || rest[k + 1] != U'<');
                    // `columns` counts the characters before this space, so with room 20 a space
                    // right after 20 characters is still a valid cut. Later cuts replace earlier
                    // ones, which fills each line as far as possible.
                    if (breakable && columns <= room) cut = k;
                    if (rest[k] != kBoldOn && rest[k] != kBoldOff) ++columns;
                    if (columns > room && cut != std::u32string::npos) break;
                }
                if (cut == std::u32string::npos)
                    cut = rest.find(U' ');  // a word longer than the room
                // Without a usable space the rest goes out whole and overlong. A cut at 0 would
                // only emit an empty piece.
                if (cut == std::u32string::npos || cut == 0) break;
                m_Out.push_back(Compose(indent, rest.substr(0, cut)));
                // The space at the cut is removed too, so the next piece does not start with it.
                rest.erase(0, cut + 1);
            }
            m_Out.push_back(Compose(indent, rest));
        }
        m_Line.clear();
        m_LineStarted = false;
        m_PendingSpace = false;
    }

    static std::size_t Columns(const std::u32string& line) {
        return static_cast<std::size_t>(std::count_if(
            line.begin(), line.end(), [](char32_t c) { return c != kBoldOn && c != kBoldOff; }));
    }

    std::string Compose(int indent, const std::u32string& line) const {
        std::string out(static_cast<std::size_t>(indent), ' ');
        for (const char32_t c : line) {
            if (c == kBoldOn) {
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
        // If bold is still open when the line is emitted, a reset closes it so that it does not
        // run on past the line. It is added after the trimming, which looks only at spaces.
        if (m_BoldDepth > 0 && m_Bold) out += "\x1b[0m";
        return out;
    }

    void BlankLine() {
        // Adds no blank line at the top of the page and none after another.
        if (!m_Out.empty() && !m_Out.back().empty()) m_Out.emplace_back();
    }

    int m_Width;
    bool m_Bold;
    std::vector<std::string> m_Out;
    std::u32string m_Line;
    int m_LineIndent = 0;
    bool m_LineStarted = false;
    bool m_PendingSpace = false;
    // Open blocks, outermost first. The sum of their indents is the current indent.
    std::vector<Block> m_Blocks;
    bool m_InHead = false;
    int m_BoldDepth = 0;
    int m_HeadingDepth = 0;
    int m_CellDepth = 0;
    int m_PreDepth = 0;
    // Set when the outermost heading closes. While it holds, a spaced block gets no blank line.
    bool m_AfterHeading = false;
    bool m_LinkOpen = false;
    bool m_LinkHelp = false;
    // For help links this is the part after the scheme, otherwise the whole decoded href.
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
    // Skips a byte order mark and then whitespace. Only the first character after them decides,
    // and empty text gives false.
    if (i < text.size() && text[i] == 0xFEFF) ++i;
    while (i < text.size() && IsSpace(text[i])) ++i;
    return i < text.size() && text[i] == u'<';
}

}  // namespace cli
