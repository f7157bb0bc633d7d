// page_fields.cpp: the fields the lookup reads from a stored help page: its title, the
// synopsis and parameter names of a command page, and the plain text of a fragment.
#include <algorithm>
#include <string_view>

#include "htmlpage/html_entities.h"
#include "search/lookup/help_lookup.h"
#include "search/lookup/lookup_internal.h"
#include "text/char_class.h"
#include "text/find.h"

namespace pshelp {

namespace lookup_detail {

String PlainText(const String& html, std::size_t begin, std::size_t end) {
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
            if (d == u' ' || d == u'\t' || d == u'\r' || d == u'\n' || d == 0xA0) {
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

}  // namespace lookup_detail

using lookup_detail::FindNoCase;
using lookup_detail::PlainText;
using lookup_detail::ThreadsAtMost;

namespace {

// The first occurrence of needle in text at or after `from`, or npos.
std::size_t Find(const String& text, std::u16string_view needle, std::size_t from) {
    const std::size_t at =
        text::FindText(text.data(), text.size(), needle.data(), needle.size(), from);
    return at == text::kNotFound ? String::npos : at;
}

}  // namespace

String HelpLookupIndex::PageTitle(const String& html) {
    const std::size_t open = FindNoCase(html, u"<TITLE>", 0, html.size());
    if (open == String::npos) return {};
    const std::size_t begin = open + 7;
    const std::size_t close = FindNoCase(html, u"</TITLE>", begin, html.size());
    return PlainText(html, begin, close == String::npos ? html.size() : close);
}

StringArray HelpLookupIndex::PageTitles(const std::vector<const String*>& pages) {
    StringArray titles(pages.size());
    constexpr std::size_t kPagesPerThread = 256;
    const std::size_t threads =
        std::max<std::size_t>(1, std::min(ThreadsAtMost(), pages.size() / kPagesPerThread));
    RunParallel(threads, [&](std::size_t t) {
        for (std::size_t i = pages.size() * t / threads; i < pages.size() * (t + 1) / threads; ++i)
            titles[i] = PageTitle(*pages[i]);
    });
    return titles;
}

String HelpLookupIndex::PageSynopsis(const String& html) {
    const std::size_t heading = Find(html, u"<STRONG>Synopsis</STRONG>", 0);
    if (heading == String::npos) return {};
    constexpr std::u16string_view open = u"<P CLASS=\"indented\">";
    const std::size_t paragraph = Find(html, open, heading);
    if (paragraph == String::npos) return {};
    const std::size_t begin = paragraph + open.size();
    const std::size_t close = Find(html, u"</P>", begin);
    return PlainText(html, begin, close == String::npos ? html.size() : close);
}

StringArray HelpLookupIndex::PageParameters(const String& html) {
    StringArray names;
    const std::size_t heading = Find(html, u"<STRONG>Parameters</STRONG>", 0);
    if (heading == String::npos) return names;
    const std::size_t end = std::min(Find(html, u"<DIV><STRONG>", heading + 1), html.size());
    constexpr std::u16string_view row = u"<TR><TD><P>-";
    for (std::size_t at = Find(html, row, heading); at < end; at = Find(html, row, at)) {
        at += row.size();
        std::size_t stop = at;
        while (stop < end && (text::IsAlphaNumeric(html[stop]) || html[stop] == u'_')) ++stop;
        if (stop > at) names.push_back(html.substr(at, stop - at));
    }
    return names;
}

}  // namespace pshelp
