// help_page.cpp: the readers of a stored help page: plain text, title, sections, synopsis,
// parameters, online address, and whether a text is HTML at all.
#include "htmlpage/help_page.h"

#include <algorithm>

#include "htmlpage/html_entities.h"
#include "text/case.h"
#include "text/char_class.h"
#include "text/find.h"

namespace pshelp {

namespace {

template <std::size_t N>
constexpr std::u16string_view Literal(const char16_t (&literal)[N]) {
    return std::u16string_view(literal, N - 1);
}

// The first occurrence of needle in text at or after `from`, or npos.
std::size_t Find(const String& text, std::u16string_view needle, std::size_t from) {
    const std::size_t at =
        text::FindText(text.data(), text.size(), needle.data(), needle.size(), from);
    return at == text::kNotFound ? String::npos : at;
}

bool IsPlainTextBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0;
}

// "<STRONG>" heading "</STRONG>".
String HeadingKey(std::u16string_view heading) {
    String key(Literal(kHeadingTextOpen));
    key.append(heading);
    key.append(Literal(kHeadingTextClose));
    return key;
}

bool HasAt(const String& html, std::size_t at, std::u16string_view what) {
    return html.size() >= at && html.size() - at >= what.size() &&
           html.compare(at, what.size(), what) == 0;
}

}  // namespace

std::size_t FindTagNoCase(const char16_t* text, std::u16string_view needle, std::size_t from,
                          std::size_t end) {
    const std::size_t size = needle.size();
    if (size == 0 || end < size) return String::npos;
    for (std::size_t i = from; i + size <= end; ++i) {
        if (text[i] != u'<') {
            // The next '<' by the vector search: pages are long between tags.
            const char16_t* last = text + end - size + 1;
            const char16_t* at = text::FindUnit(text + i, last, u'<');
            if (at == last) return String::npos;
            i = static_cast<std::size_t>(at - text);
        }
        std::size_t k = 0;
        while (k < size && text::SameNoCase(text[i + k], needle[k])) ++k;
        if (k == size) return i;
    }
    return String::npos;
}

String PlainText(const String& html, std::size_t begin, std::size_t end) {
    end = std::min(end, html.size());
    String out;
    bool blank = false;
    for (std::size_t i = begin; i < end;) {
        const char16_t c = html[i];
        if (c == u'<') {
            const std::size_t close = html.find(u'>', i);
            i = close == String::npos || close >= end ? end : close + 1;
            blank = true;
            continue;
        }
        String decoded;
        std::size_t used = 0;
        if (c == u'&' && DecodeCharacterReference(html.data() + i, end - i, used, decoded)) {
            i += used;
        } else {
            decoded.assign(1, c);
            ++i;
        }
        for (char16_t d : decoded) {
            if (IsPlainTextBlank(d)) {
                blank = true;
            } else {
                if (blank && !out.empty()) out += u' ';
                blank = false;
                out += d;
            }
        }
    }
    return out;
}

String PlainTextTagsRemoved(const String& markup) {
    String out;
    bool blank = false;
    for (std::size_t i = 0; i < markup.size();) {
        const char16_t c = markup[i];
        if (c == u'<') {
            const std::size_t close = markup.find(u'>', i);
            if (close == String::npos) break;
            i = close + 1;
            continue;
        }
        if (IsPlainTextBlank(c)) {
            blank = true;
            ++i;
            continue;
        }
        if (blank && !out.empty()) out += u' ';
        blank = false;
        std::size_t used = 0;
        if (c == u'&' &&
            DecodeCharacterReference(markup.data() + i, markup.size() - i, used, out)) {
            // A decoded no-break space is a blank like any other.
            if (!out.empty() && out.back() == 0xA0) {
                out.pop_back();
                blank = true;
            }
            i += used;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A pair stays as it is; a surrogate without its pair is U+FFFD.
            if (c <= 0xDBFF && i + 1 < markup.size() && markup[i + 1] >= 0xDC00 &&
                markup[i + 1] <= 0xDFFF) {
                out.append(markup, i, 2);
                i += 2;
            } else {
                out += u'\uFFFD';
                ++i;
            }
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

String PageTitle(const String& html) {
    const std::size_t open = FindTagNoCase(html.data(), Literal(kTitleOpen), 0, html.size());
    if (open == String::npos) return {};
    const std::size_t begin = open + Literal(kTitleOpen).size();
    const std::size_t close = FindTagNoCase(html.data(), Literal(kTitleClose), begin, html.size());
    return PlainText(html, begin, close == String::npos ? html.size() : close);
}

std::size_t PageBodyStart(const String& html) {
    const std::size_t body = FindTagNoCase(html.data(), u"<BODY", 0, html.size());
    if (body != String::npos) return body;
    const std::size_t head = FindTagNoCase(html.data(), u"</HEAD>", 0, html.size());
    return head == String::npos ? 0 : head;
}

PageRange FindSection(const String& html, std::u16string_view heading) {
    PageRange range;
    const std::size_t at = Find(html, HeadingKey(heading), 0);
    if (at == String::npos) return range;
    range.found = true;
    // Past the heading's markup: its STRONG, and the DIV (and BR) around it when it has them.
    const std::size_t text = at + Literal(kHeadingTextOpen).size() + heading.size();
    if (HasAt(html, text, Literal(kAboutHeadingClose))) {
        range.begin = text + Literal(kAboutHeadingClose).size();
    } else if (HasAt(html, text, Literal(kHeadingClose))) {
        range.begin = text + Literal(kHeadingClose).size();
    } else {
        range.begin = text + Literal(kHeadingTextClose).size();
    }
    // The page's end counts only before the next heading: looked for up to there, not
    // through the rest of the page.
    const std::size_t next = std::min(Find(html, Literal(kHeadingOpen), range.begin), html.size());
    constexpr std::u16string_view pageEnd = Literal(kPageEnd);
    const std::size_t within = std::min(html.size(), next + pageEnd.size() - 1);
    const std::size_t end =
        range.begin > within
            ? text::kNotFound
            : text::FindText(html.data(), within, pageEnd.data(), pageEnd.size(), range.begin);
    range.end = end == text::kNotFound ? next : std::min(end, next);
    return range;
}

String SectionContent(const String& html, std::u16string_view heading) {
    const PageRange range = FindSection(html, heading);
    if (!range.found) return {};
    return html.substr(range.begin, range.end - range.begin);
}

String PageSynopsis(const String& html) {
    static const String kKey = HeadingKey(kSynopsisHeading);
    const std::size_t heading = Find(html, kKey, 0);
    if (heading == String::npos) return {};
    constexpr std::u16string_view open = Literal(kIndentedParagraphOpen);
    const std::size_t paragraph = Find(html, open, heading);
    if (paragraph == String::npos) return {};
    const std::size_t begin = paragraph + open.size();
    const std::size_t close = Find(html, Literal(kParagraphClose), begin);
    return PlainText(html, begin, close == String::npos ? html.size() : close);
}

String PageSynopsisTagsRemoved(const String& html) {
    static const String kKey = HeadingKey(kSynopsisHeading);
    const std::size_t heading = html.find(kKey);
    if (heading == String::npos) return {};
    const std::size_t start = html.find(u"<P", heading);
    const std::size_t next = html.find(kHeadingTextOpen, heading + kKey.size());
    if (start == String::npos || (next != String::npos && start > next)) return {};
    const std::size_t end = html.find(kParagraphClose, start);
    if (end == String::npos) return {};
    return PlainTextTagsRemoved(html.substr(start, end - start));
}

StringArray PageParameters(const String& html) {
    static const String kKey = HeadingKey(kParametersHeading);
    StringArray names;
    const std::size_t heading = Find(html, kKey, 0);
    if (heading == String::npos) return names;
    const std::size_t end = std::min(Find(html, Literal(kHeadingOpen), heading + 1), html.size());
    // The row's markup and the "-" before the name.
    static const String kRow = String(kParameterRowOpen) + u'-';
    // Rows are looked for in the section only: past its last row the rest of the page is
    // not searched.
    const auto findRow = [&html, end](std::size_t from) {
        const std::size_t at =
            from < end ? text::FindText(html.data(), end, kRow.data(), kRow.size(), from)
                       : text::kNotFound;
        return at == text::kNotFound ? end : at;
    };
    for (std::size_t at = findRow(heading); at < end; at = findRow(at)) {
        at += kRow.size();
        std::size_t stop = at;
        while (stop < end && (text::IsAlphaNumeric(html[stop]) || html[stop] == u'_')) ++stop;
        if (stop > at) names.push_back(html.substr(at, stop - at));
    }
    return names;
}

namespace {

// The facts paragraph of a parameter row, html[begin, end): "label value<BR>" pieces.
void ReadParameterFacts(const String& html, std::size_t begin, std::size_t end,
                        PageParameter& parameter) {
    struct Fact {
        std::u16string_view label;
        String PageParameter::*value;
    };
    static const Fact kFacts[] = {
        {Literal(kRequiredLabel), &PageParameter::required},
        {Literal(kPositionLabel), &PageParameter::position},
        {Literal(kDefaultValueLabel), &PageParameter::defaultValue},
        {Literal(kPipelineInputLabel), &PageParameter::pipelineInput},
        {Literal(kWildcardsLabel), &PageParameter::wildcards},
    };
    constexpr std::u16string_view lineBreak = Literal(kLineBreak);
    while (begin < end) {
        const std::size_t stop = std::min(Find(html, lineBreak, begin), end);
        for (const Fact& fact : kFacts) {
            String& value = parameter.*fact.value;
            if (value.empty() && HasAt(html, begin, fact.label) &&
                begin + fact.label.size() <= stop) {
                value = PlainText(html, begin + fact.label.size(), stop);
                break;
            }
        }
        begin = stop + lineBreak.size();
    }
}

// The row html[begin, end), after its kParameterRowOpen.
PageParameter ReadParameterRow(const String& html, std::size_t begin, std::size_t end) {
    PageParameter parameter;
    constexpr std::u16string_view close = Literal(kParagraphClose);
    const std::size_t headEnd = std::min(Find(html, close, begin), end);
    std::size_t name = begin;
    if (name < headEnd && html[name] == u'-') ++name;
    const std::size_t type = std::min(Find(html, Literal(kValueTypeOpen), name), headEnd);
    parameter.name = PlainText(html, name, type);
    if (type < headEnd) {
        const std::size_t typeBegin = type + Literal(kValueTypeOpen).size();
        std::size_t typeEnd = headEnd;
        constexpr std::u16string_view typeClose = Literal(kValueTypeClose);
        if (typeEnd - typeBegin >= typeClose.size() &&
            html.compare(typeEnd - typeClose.size(), typeClose.size(), typeClose) == 0) {
            typeEnd -= typeClose.size();
        }
        parameter.valueType = PlainText(html, typeBegin, typeEnd);
    }

    // The indented paragraphs: the description, then the facts.
    constexpr std::u16string_view open = Literal(kIndentedParagraphOpen);
    std::vector<std::pair<std::size_t, std::size_t>> paragraphs;
    for (std::size_t at = Find(html, open, headEnd); at < end; at = Find(html, open, at)) {
        at += open.size();
        const std::size_t stop = std::min(Find(html, close, at), end);
        paragraphs.emplace_back(at, stop);
        at = stop;
    }
    if (paragraphs.empty()) return parameter;
    for (std::size_t p = 0; p + 1 < paragraphs.size(); ++p) {
        const String text = PlainText(html, paragraphs[p].first, paragraphs[p].second);
        if (text.empty()) continue;
        if (!parameter.description.empty()) parameter.description += u' ';
        parameter.description += text;
    }
    ReadParameterFacts(html, paragraphs.back().first, paragraphs.back().second, parameter);
    return parameter;
}

}  // namespace

std::vector<PageParameter> PageParameterRows(const String& html) {
    std::vector<PageParameter> rows;
    const PageRange section = FindSection(html, kParametersHeading);
    if (!section.found) return rows;
    constexpr std::u16string_view open = Literal(kParameterRowOpen);
    for (std::size_t at = Find(html, open, section.begin); at < section.end;
         at = Find(html, open, at)) {
        at += open.size();
        const std::size_t end = std::min(Find(html, Literal(kParameterRowClose), at), section.end);
        rows.push_back(ReadParameterRow(html, at, end));
        at = end;
    }
    return rows;
}

PageLayout StoredPageLayout(std::u16string_view page) {
    static const String kProviderRow = String(kHeadingOpen) + kProviderNameHeading + kHeadingClose;
    static const String kNameRow = String(kHeadingOpen) + kNameHeading + kHeadingClose;
    const std::u16string_view bodyRow = Literal(kBodyRow);
    const std::size_t body = page.substr(0, kPageHeadLimit).find(bodyRow);
    if (body == std::u16string_view::npos) return PageLayout::Other;
    const std::u16string_view rest = page.substr(body + bodyRow.size());
    if (rest.substr(0, kProviderRow.size()) == kProviderRow) return PageLayout::Provider;
    if (rest.substr(0, kNameRow.size()) == kNameRow) return PageLayout::Command;
    return PageLayout::Other;
}

String PageOnlineAddress(const String& html) {
    static const String kKey = HeadingKey(kRelatedLinksHeading);
    const std::size_t links = html.find(kKey);
    if (links == String::npos) return {};
    constexpr std::u16string_view href = u"href=\"";
    std::size_t at = links;
    while ((at = html.find(href.data(), at, href.size())) != String::npos) {
        at += href.size();
        const std::size_t end = html.find(u'"', at);
        if (end == String::npos) break;
        const std::u16string_view target(html.data() + at, end - at);
        if (text::StartsWith(target, u"http://") || text::StartsWith(target, u"https://"))
            return String(target);
        at = end;
    }
    return {};
}

bool LooksLikeHtml(const String& text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == 0xFEFF) ++i;
    while (i < text.size() && text::IsHtmlBlank(text[i])) ++i;
    return i < text.size() && text[i] == u'<';
}

bool HasHtmlDocumentStart(const std::string& bytes) {
    std::string head = bytes.substr(0, 1024);
    for (char& c : head) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return head.find("<html") != std::string::npos ||
           head.find("<!doctype html") != std::string::npos;
}

}  // namespace pshelp
