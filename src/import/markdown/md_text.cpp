// md_text.cpp: placeholders, alert markers, addresses, raw HTML and escaping.
#include "import/markdown/md_text.h"

#include <cstdint>
#include <cstring>

#include "import/markdown/front_matter.h"

namespace pshelp {
namespace markdown {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Only the two ends of the trimmed text are compared, so "{{}}" is the shortest text that passes.
bool IsPlaceholder(std::string_view plain) {
    const std::string_view text = TrimBlanks(plain);
    return text.size() >= 4 && text.substr(0, 2) == "{{" && text.substr(text.size() - 2) == "}}";
}

bool IsBlankOrPlaceholder(const std::vector<Span>& spans) {
    // Most spans start with visible text that is no "{{": they are told at their first
    // character, without their plain text.
    for (const Span& span : spans) {
        // A reference such as "&#32;" or "&#123;" may stand for a blank or a brace, which only
        // PlainText can tell.
        if (span.kind == Span::kEntity) break;  // its decoded text decides
        if (span.kind != Span::kText && span.kind != Span::kCode) continue;
        const std::string_view text = TrimBlanks(span.text);
        if (text.empty()) continue;
        // One brace is enough to go on to the full test, as the second may sit in the next span.
        if (text.front() != '{') return false;
        break;
    }
    // Also reached when the loop finds no visible text; an empty list of spans therefore counts as
    // blank.
    const std::string plain = PlainText(spans);
    return TrimBlanks(plain).empty() || IsPlaceholder(plain);
}

// For "[!NOTE] Read this" `end` stops at 6, the label becomes "Note", seven characters are dropped
// and the span keeps "Read this". All tests come before the first change, so a paragraph without a
// marker keeps its spans.
std::string TakeAlertMarker(std::vector<Span>& spans) {
    if (spans.empty() || spans.front().kind != Span::kText) return {};
    std::string_view& first = spans.front().text;
    if (first.size() < 4 || first[0] != '[' || first[1] != '!') return {};
    std::size_t end = 2;
    while (end < first.size() && IsAsciiLetter(first[end])) ++end;
    // Turns away "[!]", which has no word, and "[!NOTE", which has no closing bracket.
    if (end == 2 || end >= first.size() || first[end] != ']') return {};
    std::string label(first.substr(2, end - 2));
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (i == 0 && c >= 'a' && c <= 'z') label[i] = static_cast<char>(c - 'a' + 'A');
        if (i > 0 && c >= 'A' && c <= 'Z') label[i] = static_cast<char>(c - 'A' + 'a');
    }
    first.remove_prefix(end + 1);
    const std::string_view rest = TrimBlanks(first);
    if (rest.empty()) {
        // The marker was the whole span. `first` refers into the vector, so it must not be used
        // after this erase.
        spans.erase(spans.begin());
        if (!spans.empty() &&
            (spans.front().kind == Span::kSoftBreak || spans.front().kind == Span::kHardBreak))
            spans.erase(spans.begin());
    } else {
        first = rest;
    }
    return label;
}

bool IsWebAddress(std::string_view address) {
    if (StartsWithAsciiNoCase(address, "mailto:")) return true;
    std::size_t i = 0;
    while (i < address.size() &&
           (IsAsciiLetter(address[i]) ||
            (i > 0 && (address[i] == '+' || address[i] == '-' || address[i] == '.' ||
                       (address[i] >= '0' && address[i] <= '9'))))) {
        ++i;
    }
    // `i > 1` keeps a single letter, as in a drive path "C:/x", from passing as a scheme.
    return i > 1 && address.substr(i, 3) == "://";
}

std::string WithoutHtmlComments(std::string_view html) {
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = html.find("<!--", from);
        if (open == std::string_view::npos) break;
        out.append(html, from, open - from);
        // The search starts behind the opener, so the dashes of "<!-->" cannot also close the
        // comment.
        const std::size_t close = html.find("-->", open + 4);
        // A comment that is never closed swallows the rest of the text.
        if (close == std::string_view::npos) return out;
        from = close + 3;
    }
    out.append(html, from, std::string_view::npos);
    return out;
}

std::string HtmlTextOf(std::string_view html) {
    // Comments go first: a ">" inside one would otherwise end the tag early and let the comment's
    // remainder through as text.
    const std::string plain = WithoutHtmlComments(html);
    std::string out;
    bool inTag = false;
    for (const char c : plain) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
            // A ">" outside a tag falls to the next branch and is kept as text.
            inTag = false;
        } else if (!inTag) {
            out += c;
        }
    }
    return out;
}

bool IsBreakTag(std::string_view html) {
    const std::string_view tag = TrimBlanks(html);
    if (tag.size() < 4 || tag.front() != '<' || tag.back() != '>') return false;
    std::string_view inner = tag.substr(1, tag.size() - 2);
    // "<br />" leaves "br /" here, then "br " without the slash, which the trim below makes "br".
    if (!inner.empty() && inner.back() == '/') inner.remove_suffix(1);
    return SameAsciiNoCase(TrimBlanks(inner), "br");
}

namespace {

// True when one of the eight bytes of `word` is '&', '<' or '>' (each compared by the
// classic test for a zero byte in a word; a byte may be flagged falsely only after a true
// one, so the answer for the word is right).
bool WordHasEscaped(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    // Subtracting one from a zero byte sets its high bit; `~v` drops bytes whose high bit was
    // already set, such as those of non-ASCII UTF-8.
    const auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    // The product repeats the character in all eight bytes, so the XOR turns each matching byte
    // into zero.
    return (hasZero(word ^ (kOnes * '&')) | hasZero(word ^ (kOnes * '<')) |
            hasZero(word ^ (kOnes * '>'))) != 0;
}

bool IsEscaped(char c) { return c == '&' || c == '<' || c == '>'; }

}  // namespace

std::size_t FirstEscaped(std::string_view utf8, std::size_t from) {
    const char* const data = utf8.data();
    const std::size_t size = utf8.size();
    std::size_t i = from;
    // Most text holds none: it is looked at a word at a time.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // Copied because `data + i` need not be aligned for a 64-bit read.
        std::memcpy(&word, data + i, sizeof word);
        // `i` stays at the start of the word, and the byte loop below finds the exact place; it
        // also covers the last bytes that fill no word.
        if (WordHasEscaped(word)) break;
    }
    for (; i < size; ++i) {
        if (IsEscaped(data[i])) return i;
    }
    return std::string_view::npos;
}

// Every "&" is escaped, even one that begins a reference: "&amp;" becomes "&amp;amp;". `utf8` must
// not be a view into `out`, whose storage may move as it grows.
void AppendEscapedHtml(std::string_view utf8, std::string& out) {
    std::size_t from = 0;
    for (std::size_t i = FirstEscaped(utf8, 0); i != std::string_view::npos;
         i = FirstEscaped(utf8, from)) {
        out.append(utf8.data() + from, i - from);
        out += utf8[i] == '&' ? "&amp;" : utf8[i] == '<' ? "&lt;" : "&gt;";
        from = i + 1;
    }
    out.append(utf8.data() + from, utf8.size() - from);
}

std::string HeadingText(const Block& heading) {
    // TrimBlanks returns a view into the temporary string, so the copy has to be made within this
    // same expression.
    return std::string(TrimBlanks(PlainText(heading.spans)));
}

}  // namespace markdown
}  // namespace pshelp
