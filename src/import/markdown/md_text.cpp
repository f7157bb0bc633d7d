// md_text.cpp: placeholders, alert markers, addresses, raw HTML and escaping.
#include "import/markdown/md_text.h"

#include "import/markdown/front_matter.h"

namespace pshelp {
namespace markdown {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsPlaceholder(std::string_view plain) {
    const std::string_view text = TrimBlanks(plain);
    return text.size() >= 4 && text.substr(0, 2) == "{{" && text.substr(text.size() - 2) == "}}";
}

bool IsBlankOrPlaceholder(const std::vector<Span>& spans) {
    const std::string plain = PlainText(spans);
    return TrimBlanks(plain).empty() || IsPlaceholder(plain);
}

std::string TakeAlertMarker(std::vector<Span>& spans) {
    if (spans.empty() || spans.front().kind != Span::kText) return {};
    std::string_view& first = spans.front().text;
    if (first.size() < 4 || first[0] != '[' || first[1] != '!') return {};
    std::size_t end = 2;
    while (end < first.size() && IsAsciiLetter(first[end])) ++end;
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
    return i > 1 && address.substr(i, 3) == "://";
}

std::string WithoutHtmlComments(std::string_view html) {
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = html.find("<!--", from);
        if (open == std::string_view::npos) break;
        out.append(html, from, open - from);
        const std::size_t close = html.find("-->", open + 4);
        if (close == std::string_view::npos) return out;
        from = close + 3;
    }
    out.append(html, from, std::string_view::npos);
    return out;
}

std::string HtmlTextOf(std::string_view html) {
    const std::string plain = WithoutHtmlComments(html);
    std::string out;
    bool inTag = false;
    for (const char c : plain) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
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
    if (!inner.empty() && inner.back() == '/') inner.remove_suffix(1);
    return SameAsciiNoCase(TrimBlanks(inner), "br");
}

void AppendEscapedHtml(std::string_view utf8, std::string& out) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
        if (!entity) continue;
        out.append(utf8, from, i - from);
        out += entity;
        from = i + 1;
    }
    out.append(utf8, from, std::string_view::npos);
}

std::string HeadingText(const Block& heading) {
    return std::string(TrimBlanks(PlainText(heading.spans)));
}

}  // namespace markdown
}  // namespace pshelp
