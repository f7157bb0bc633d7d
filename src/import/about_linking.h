// about_linking.h: linking the names of known commands and topics, "about_" words and web
// addresses on an about page. The sequence that defines the result:
//   1. for each known name in list order (skipping the page's own topic): its exact form,
//      then its lower-case form, is linked wherever it is followed by a delimiter;
//   2. every word beginning with "about_" (except the page's own topic) is linked;
//   3. every word beginning with "http://" is linked.
// Text inside a link made by these steps is never linked again. LinkAboutPageReference does
// exactly that, one search of the page per name and form; CAboutLinker gives the same page
// from one scan for all names.
//
//   CAboutLinker linker(knownNames);         // once per import
//   linker.LinkPage(page, u"about_aliases");  // per page
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "import/about_pattern_matcher.h"
#include "pshelp/types.h"

namespace pshelp {

// The characters that end a linkable name or word: tab, LF, CR, space, "(", ")", "<", ">".
inline bool IsAboutLinkDelimiter(char16_t c) {
    switch (c) {
        case u'\t':
        case u'\n':
        case u'\r':
        case u' ':
        case u'(':
        case u')':
        case u'<':
        case u'>':
            return true;
        default:
            return false;
    }
}

// The form a link shows for a known name: a name beginning with "about_" has every "about_"
// in it written "About_"; any other name is shown as it is.
String AboutShownName(const String& name);
// "<a href=\"QuendraHelp://" target "\">" target "</a>".
String AboutHelpLink(const String& target);
// The link of a prefixed word: "<a href=\"" word "\">" word "</a>" for a word beginning with
// "http://", else the help link.
String AboutWordLink(const String& word);

// The inserted links of a page being linked in place: sorted, disjoint [start, end) ranges.
class AboutLinkSpans {
  public:
    // True when [start, start + length) shares a character with an inserted link.
    bool Overlaps(std::size_t start, std::size_t length) const;
    // Records that [start, start + oldLength), which overlaps no link, was replaced by a link
    // of newLength characters: later links move by the difference.
    void Insert(std::size_t start, std::size_t oldLength, std::size_t newLength);
    std::size_t Count() const { return m_Spans.size(); }

  private:
    std::vector<std::pair<std::size_t, std::size_t>> m_Spans;
};

// Links every whole-word occurrence of `name` (exact case) that is followed by a delimiter,
// searching from the start of the page. An occurrence followed by another character, or one
// that overlaps an inserted link, is left, and the search goes on right after that
// occurrence (its start plus the name's length); after a link the search goes on after the
// inserted link. The character before an occurrence is not looked at. An empty name links
// nothing.
void LinkKnownName(const String& name, const String& link, String& page, AboutLinkSpans& spans);

// Links the words that begin with `prefix` (exact case). A word runs from the prefix to the
// first delimiter after it, without one final "."; a word whose lower case equals
// `excludedWord` (when that is not empty) is left and the search goes on after the word. An
// occurrence of the prefix that overlaps an inserted link is left and the search goes on
// right after that occurrence. After a link the search goes on after the inserted link.
void LinkPrefixedWords(const String& prefix, String& page, const String& excludedWord,
                       AboutLinkSpans& spans);

// The reference sequence, as plainly as it can be written: every name searched twice over
// the whole page, links inserted in place. `excludedTopic` is the page's topic in lower case
// (empty: none). Empty names are skipped.
void LinkAboutPageReference(String& page, const StringArray& knownNames,
                            const String& excludedTopic);

// The production linker: built once for a known-names list, it links each page from one
// scan of the page for all names and their lower-case forms. The result equals
// LinkAboutPageReference's, character for character. A page for which a name that takes
// part holds "<" or ">" (which can match across the edge of an inserted link) is linked by
// the reference sequence instead.
class CAboutLinker {
  public:
    explicit CAboutLinker(const StringArray& knownNames);

    void LinkPage(String& page, const String& excludedTopic) const;
    // True when LinkPage hands a page with this excluded topic to the reference sequence.
    bool UsesReference(const String& excludedTopic) const;

  private:
    struct Name {
        int exact;         // pattern id of the name as it is; -1 for an empty name
        int lower;         // pattern id of its lower case form
        String lowerForm;  // compared with the excluded topic
        String link;       // the link both forms are replaced by
        bool markup;       // holds "<" or ">"
    };

    StringArray m_KnownNames;
    std::vector<Name> m_Names;
    AboutPatternMatcher m_Matcher;
};

}  // namespace pshelp
