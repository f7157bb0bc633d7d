// about_linking_reference.cpp: the link helpers shared by both linkers, and the reference
// sequence: each name and form searched over the whole page, links inserted in place.
#include <algorithm>

#include "htmlpage/help_page.h"
#include "import/about_linking.h"
#include "text/case.h"
#include "text/find.h"
#include "text/replace.h"

namespace pshelp {

namespace {

// Turns topic names and web addresses found in a page into links, editing the page string in
// place. LinkAboutPageReference runs two passes for each known name, then two prefix passes, and
// hands the same AboutLinkSpans to them all. Each pass asks the spans before it replaces text and
// records its link afterwards, so text inside an earlier link is left alone and the order of the
// passes decides which link wins.
const char16_t kAboutPrefix[] = u"about_";
const char16_t kAboutShownPrefix[] = u"About_";
const char16_t kHttpPrefix[] = u"http://";

}  // namespace

String AboutShownName(const String& name) {
    String shown = name;
    if (text::StartsWith(shown, kAboutPrefix))
        text::ReplaceAll(shown, kAboutPrefix, kAboutShownPrefix);
    return shown;
}

String AboutHelpLink(const String& target) {
    String link = kLinkOpen;
    link += kHelpLinkScheme;
    link += target;
    link += kLinkTextOpen;
    link += target;
    link += kLinkClose;
    return link;
}

String AboutWordLink(const String& word) {
    // A web address is its own target; any other word gets the help link scheme before its target.
    if (text::StartsWith(word, kHttpPrefix))
        return kLinkOpen + word + kLinkTextOpen + word + kLinkClose;
    return AboutHelpLink(word);
}

bool AboutLinkSpans::Overlaps(std::size_t start, std::size_t length) const {
    // The first link that ends after `start` is the only one that can overlap.
    auto span =
        std::upper_bound(m_Spans.begin(), m_Spans.end(), start,
                         [](std::size_t position, const std::pair<std::size_t, std::size_t>& s) {
                             return position < s.second;
                         });
    // Spans are half-open, so touching is no overlap: beside a link from 10 to 30, a match at 5 of
    // length 5 is free, one of length 6 overlaps, and a match at 30 is free.
    return span != m_Spans.end() && span->first < start + length;
}

void AboutLinkSpans::Insert(std::size_t start, std::size_t oldLength, std::size_t newLength) {
    auto later = std::lower_bound(m_Spans.begin(), m_Spans.end(), start,
                                  [](const std::pair<std::size_t, std::size_t>& s,
                                     std::size_t position) { return s.first < position; });
    for (auto span = later; span != m_Spans.end(); ++span) {
        // Replacing 8 units at 5 by 40 moves a link at 20..50 to 52..82, and the new link takes
        // 5..45. The caller has ruled out overlap, so taking off the old length first cannot go
        // below zero.
        span->first = span->first - oldLength + newLength;
        span->second = span->second - oldLength + newLength;
    }
    m_Spans.insert(later, {start, start + newLength});
}

void LinkKnownName(const String& name, const String& link, String& page, AboutLinkSpans& spans) {
    if (name.empty()) return;  // an empty name would match everywhere and never advance
    std::size_t from = 0;
    for (;;) {
        const std::size_t found = page.find(name, from);
        if (found == String::npos) return;
        const std::size_t after = found + name.size();
        if (spans.Overlaps(found, name.size())) {
            from = after;  // inside an inserted link: left, as one without a delimiter
            continue;
        }
        // A name that ends the page has no delimiter after it and stays plain text.
        if (after < page.size() && IsAboutLinkDelimiter(page[after])) {
            page.replace(found, name.size(), link);
            spans.Insert(found, name.size(), link.size());
            from = found + link.size();
        } else {
            from = after;
        }
    }
}

void LinkPrefixedWords(const String& prefix, String& page, const String& excludedWord,
                       AboutLinkSpans& spans) {
    if (prefix.empty()) return;
    std::size_t from = 0;
    for (;;) {
        const std::size_t found = page.find(prefix, from);
        if (found == String::npos) return;
        if (spans.Overlaps(found, prefix.size())) {
            from = found + prefix.size();
            continue;
        }
        std::size_t end = found + prefix.size();
        while (end < page.size() && !IsAboutLinkDelimiter(page[end])) ++end;
        // One closing full stop is left out of the word. The prefix is not empty, so end - 1 never
        // lies before found.
        if (page[end - 1] == u'.') --end;
        const String word = page.substr(found, end - found);
        // Only the word is lowered here, so excludedWord must already be in lower case.
        if (!excludedWord.empty() && text::ToLower(word) == excludedWord) {
            from = end;
            continue;
        }
        const String link = AboutWordLink(word);
        page.replace(found, word.size(), link);
        spans.Insert(found, word.size(), link.size());
        from = found + link.size();
    }
}

void LinkAboutPageReference(String& page, const StringArray& knownNames,
                            const String& excludedTopic) {
    AboutLinkSpans spans;
    for (const String& name : knownNames) {
        if (name.empty()) continue;
        const String lower = text::ToLower(name);
        if (lower == excludedTopic) continue;  // a page does not link to itself
        const String link = AboutHelpLink(AboutShownName(name));
        LinkKnownName(name, link, page, spans);
        LinkKnownName(lower, link, page, spans);
    }
    // Runs after the known names, so it only picks up about_ words that they left unlinked.
    LinkPrefixedWords(kAboutPrefix, page, excludedTopic, spans);
    LinkPrefixedWords(kHttpPrefix, page, String(), spans);
}

}  // namespace pshelp
