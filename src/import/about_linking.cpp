// about_linking.cpp: the production linker. One scan of the page finds every occurrence of
// every known name and lower-case form; the occurrences are then settled name by name in
// list order, with the rules of the in-place sequence restated in the coordinates of the
// unlinked page:
//  - an occurrence that overlaps text already claimed by a link does not exist in the linked
//    page, so it is passed over without moving the search on;
//  - an occurrence is followed by a delimiter when the next character is one, or when a
//    claimed range begins right after it (the linked page has "<" there);
//  - otherwise the search goes on after the occurrence, linked or not.
// This equals the in-place sequence for names without "<" and ">": such a name can only
// meet a link by lying wholly inside it, and an occurrence inside a link ends before the
// link does, so skipping it never hides an occurrence outside.
#include "import/about_linking.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "text/case.h"

namespace pshelp {

namespace {

const char16_t kAboutPrefix[] = u"about_";
const char16_t kHttpPrefix[] = u"http://";

struct Claim {
    std::size_t start;
    std::size_t end;
    const String* link;  // a known name's link, or one of `wordLinks`
};

// The claimed ranges of the unlinked page, one flag per character.
class ClaimMap {
  public:
    explicit ClaimMap(std::size_t size) : m_Claimed(size, 0) {}

    bool Overlaps(std::size_t start, std::size_t length) const {
        const std::uint8_t* first = m_Claimed.data() + start;
        return std::find(first, first + length, std::uint8_t{1}) != first + length;
    }
    bool IsClaimed(std::size_t position) const { return m_Claimed[position] != 0; }
    void Claim(std::size_t start, std::size_t end) {
        std::fill(m_Claimed.begin() + static_cast<std::ptrdiff_t>(start),
                  m_Claimed.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{1});
    }

  private:
    std::vector<std::uint8_t> m_Claimed;
};

}  // namespace

CAboutLinker::CAboutLinker(const StringArray& knownNames) : m_KnownNames(knownNames) {
    m_Names.reserve(knownNames.size());
    for (const String& name : knownNames) {
        Name entry;
        entry.lowerForm = text::ToLower(name);
        entry.exact = m_Matcher.Add(name);
        entry.lower = m_Matcher.Add(entry.lowerForm);
        entry.markup = name.find_first_of(u"<>") != String::npos;
        if (entry.exact >= 0) entry.link = AboutHelpLink(AboutShownName(name));
        m_Names.push_back(std::move(entry));
    }
    m_Matcher.Build();
}

bool CAboutLinker::UsesReference(const String& excludedTopic) const {
    for (const Name& name : m_Names) {
        if (name.markup && name.lowerForm != excludedTopic) return true;
    }
    return false;
}

void CAboutLinker::LinkPage(String& page, const String& excludedTopic) const {
    const std::size_t size = page.size();
    if (size >= std::numeric_limits<std::uint32_t>::max() || UsesReference(excludedTopic)) {
        LinkAboutPageReference(page, m_KnownNames, excludedTopic);
        return;
    }

    AboutPatternMatcher::Occurrences occurrences;
    m_Matcher.FindAll(page, occurrences);
    ClaimMap claims(size);
    std::vector<Claim> links;

    // A claimed range begins right after `end` when `end` is claimed: the occurrence before it
    // overlaps nothing, so `end` cannot lie inside a range.
    auto followedByDelimiter = [&](std::size_t end) {
        return end < size && (claims.IsClaimed(end) || IsAboutLinkDelimiter(page[end]));
    };

    for (const Name& name : m_Names) {
        if (name.exact < 0 || name.lowerForm == excludedTopic) continue;
        for (int pattern : {name.exact, name.lower}) {
            const std::size_t length = m_Matcher.PatternLength(pattern);
            std::size_t from = 0;
            for (const std::uint32_t* start = occurrences.begin(pattern);
                 start != occurrences.end(pattern); ++start) {
                if (*start < from || claims.Overlaps(*start, length)) continue;
                const std::size_t end = *start + length;
                if (followedByDelimiter(end)) {
                    claims.Claim(*start, end);
                    links.push_back({*start, end, &name.link});
                }
                from = end;
            }
        }
    }

    // The prefixed words, on the page as the names left it.
    std::vector<String> wordLinks;
    wordLinks.reserve(64);
    std::vector<std::pair<std::size_t, std::size_t>> wordRanges;
    auto linkWords = [&](const String& prefix, const String& excludedWord) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t found = page.find(prefix, from);
            if (found == String::npos) return;
            if (claims.Overlaps(found, prefix.size())) {
                from = found + 1;  // not in the linked page; a later start may be
                continue;
            }
            std::size_t end = found + prefix.size();
            while (end < size && !claims.IsClaimed(end) && !IsAboutLinkDelimiter(page[end])) {
                ++end;
            }
            if (page[end - 1] == u'.') --end;
            String word = page.substr(found, end - found);
            if (!excludedWord.empty() && text::ToLower(word) == excludedWord) {
                from = end;
                continue;
            }
            claims.Claim(found, end);
            wordRanges.emplace_back(found, end);
            wordLinks.push_back(AboutWordLink(word));
            from = end;
        }
    };
    linkWords(kAboutPrefix, excludedTopic);
    linkWords(kHttpPrefix, String());
    for (std::size_t w = 0; w < wordRanges.size(); ++w) {
        links.push_back({wordRanges[w].first, wordRanges[w].second, &wordLinks[w]});
    }
    if (links.empty()) return;

    std::sort(links.begin(), links.end(),
              [](const Claim& a, const Claim& b) { return a.start < b.start; });
    std::size_t linkedSize = size;
    for (const Claim& link : links) linkedSize += link.link->size() - (link.end - link.start);
    String linked;
    linked.reserve(linkedSize);
    std::size_t copied = 0;
    for (const Claim& link : links) {
        linked.append(page, copied, link.start - copied);
        linked += *link.link;
        copied = link.end;
    }
    linked.append(page, copied, String::npos);
    page.swap(linked);
}

}  // namespace pshelp
