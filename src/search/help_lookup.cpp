// help_lookup.cpp: building the lookup's word index from catalog pages and ranking hits.
#include "search/help_lookup.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "htmlpage/html_entities.h"
#include "text/case.h"
#include "text/char_class.h"
#include "text/wildcard.h"

namespace pshelp {

namespace {

// Points, from the strongest: the whole query as a name, an alias, a name prefix, a near
// name; per query word a name part, a parameter, a synopsis word, a page word.
constexpr int kExactName = 10000000;
// The name tiers lie a million apart, while the words of a query add at most 84792 points (8 words
// at 10000 plus 599 each). Word points therefore only order pages inside a tier and never lift one
// into the next.
constexpr int kAliasName = 9000000;
constexpr int kNamePrefix = 8000000;
constexpr int kNearName = 7000000;
// Must stay above those 84792 word points, so that a name one edit away (6900000) always ranks
// before a name two edits away (6800000).
constexpr int kNearNameStep = 100000;  // per edit
// A word earns at most 599 points, so eight words sum to 4792, less than one step of this: a page
// with three of the words beats a page with two, whatever the fields.
constexpr int kPerWordFound = 10000;   // every word found outranks any mix of fields
// Kept below 50, because Points adds 50 to mark a word found as typed, and IsNearPoints reads that
// mark back from the last two digits.
constexpr int kMaxRepeatPoints = 49;   // a word said more often ranks higher within its field
// The ranks become the hundreds digit in Points, and FieldOfPoints turns that digit back into a
// field, so each rank needs its own value and a case there.
constexpr int kNamePartRank = 5;
constexpr int kNameSubPartRank = 4;  // a case-change part: "Item" in ChildItem
constexpr int kParameterRank = 3;
constexpr int kSynopsisRank = 2;
constexpr int kTextRank = 1;
constexpr std::size_t kMaxWords = 8;
// A longer run in page text is dropped whole, not cut. The same limit holds for query words, which
// pass through ForEachPageWord too.
constexpr std::size_t kMaxTokenLength = 64;
constexpr std::size_t kSuggestions = 5;

// Edits a word may be away to count: one from 5 characters, two from 9.
std::size_t AllowedEdits(std::size_t length) { return length >= 9 ? 2 : length >= 5 ? 1 : 0; }

// Levenshtein distance of a and b, or limit + 1 once it is certain to exceed limit.
std::size_t EditDistance(const String& a, const String& b, std::size_t limit) {
    const std::size_t n = a.size(), m = b.size();
    // Each edit changes the length by at most one, so a larger difference in length already
    // exceeds the limit and the table is not needed.
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    // One row of the usual table is enough: after pass i, row[j] is the distance between the first
    // i characters of a and the first j of b. The first row is j insertions.
    std::vector<std::size_t> row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) row[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        // Holds the value up and to the left, which the write to row[j - 1] has already replaced
        // in the row itself.
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t rowMin = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t above = row[j];
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // Deletion, insertion, or replacement (free when the characters agree). Two swapped
            // neighbours cost two edits: GTE against GET gives 2.
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
            rowMin = std::min(rowMin, row[j]);
        }
        // The smallest value of a row never falls in later rows, so once it passes the limit the
        // final distance must pass it too.
        if (rowMin > limit) return limit + 1;
    }
    return std::min(row[m], limit + 1);
}

bool StartsWith(const String& text, const String& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The whole match must lie before `end`. ForEachPageWord uses this to test a single place: with
// `end` at i + 6, the six characters of "<STYLE" can match only at i.
std::size_t FindNoCase(const String& html, const char16_t* needle, std::size_t from,
                       std::size_t end) {
    const std::size_t size = std::char_traits<char16_t>::length(needle);
    if (size == 0 || end < size) return String::npos;
    for (std::size_t i = from; i + size <= end; ++i) {
        std::size_t k = 0;
        while (k < size && text::SameNoCase(html[i + k], needle[k])) ++k;
        if (k == size) return i;
    }
    return String::npos;
}

// Letters and digits, with ASCII decided inline.
inline bool IsTokenCharacter(char16_t c) {
    // Setting bit 0x20 folds A-Z onto a-z without letting neighbours in: '@' becomes '`', just
    // below 'a', and '[' becomes '{', just above 'z'.
    if (c < 0x80) return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
    return text::IsAlphaNumeric(c);
}

// Page words are folded with this and name parts with text::ToUpper. Both end up as keys of the
// same table, so the two must fold a character alike.
inline char16_t UpperCase(char16_t c) {
    if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
    return text::ToUpper(c);
}

// Calls add(token) for each run of letters and digits in the visible text of html[begin,
// end): tags, comments, style and script elements and character references are skipped.
template <typename Add>
void ForEachPageWord(const String& html, std::size_t begin, std::size_t end, Add add) {
    std::size_t i = begin;
    String token;
    auto flush = [&]() {
        if (!token.empty() && token.size() <= kMaxTokenLength) add(token);
        token.clear();
    };
    while (i < end) {
        const char16_t c = html[i];
        if (c == u'<') {
            // A tag always ends the word before it, so "foo<b>bar" gives FOO and BAR, not FOOBAR.
            flush();
            std::size_t close;
            if (html.compare(i, 4, u"<!--") == 0) {
                close = html.find(u"-->", i + 4);
                // A comment that does not close before `end` swallows the rest of the range.
                i = close == String::npos || close >= end ? end : close + 3;
                continue;
            }
            // Looking at one folded character first spares nearly all tags the two name
            // comparisons below.
            const char16_t next = i + 1 < end ? static_cast<char16_t>(html[i + 1] | 0x20) : 0;
            const bool style =
                next == u's' && FindNoCase(html, u"<STYLE", i, std::min(end, i + 6)) == i;
            const bool script =
                next == u's' && FindNoCase(html, u"<SCRIPT", i, std::min(end, i + 7)) == i;
            if (style || script) {
                close = FindNoCase(html, style ? u"</STYLE" : u"</SCRIPT", i, end);
                // Stepping over "</" lands inside the closing tag, so the search for '>' below
                // ends at that tag's own '>'. Without a closing tag the rest of the range is
                // skipped.
                i = close == String::npos ? end : close + 2;
            }
            close = html.find(u'>', i);
            i = close == String::npos || close >= end ? end : close + 1;
        } else if (c == u'&') {
            flush();
            // Looks at up to 11 characters after the '&' for the ';' of a reference. "&nbsp;" is
            // skipped whole; in "AT&T" no ';' follows, so only the '&' is passed and T becomes a
            // word of its own.
            std::size_t k = i + 1;
            while (k < end && k < i + 12 && (IsTokenCharacter(html[k]) || html[k] == u'#')) ++k;
            i = k < end && html[k] == u';' ? k + 1 : i + 1;
        } else if (IsTokenCharacter(c)) {
            token += UpperCase(c);
            ++i;
        } else {
            flush();
            ++i;
        }
    }
    flush();
}

// The visible text of an HTML fragment on one line: tags removed, references decoded,
// white space collapsed and trimmed.
String PlainText(const String& html, std::size_t begin, std::size_t end) {
    String out;
    // A blank is only remembered, and written just before the next visible character. That
    // collapses runs and trims both ends in one pass.
    bool blank = false;
    for (std::size_t i = begin; i < end;) {
        const char16_t c = html[i];
        if (c == u'<') {
            const std::size_t close = html.find(u'>', i);
            i = close == String::npos || close >= end ? end : close + 1;
            // A tag counts as white space: "one<BR>two" becomes "one two".
            blank = true;
            continue;
        }
        String decoded;
        std::size_t used = 0;
        // Decoding comes after the test for '<', so a "&lt;" stays in the text as a plain '<'. An
        // '&' that starts no valid reference is kept as it is.
        if (c == u'&' && DecodeCharacterReference(html.data() + i, end - i, used, decoded)) {
            i += used;
        } else {
            decoded.assign(1, c);
            ++i;
        }
        for (char16_t d : decoded) {
            // Tested on the decoded characters, so a no-break space written as a reference (0xA0)
            // collapses like any other blank.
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

// The parts of a name: runs of letters and digits, and inside each run the parts that start
// at a change of case ("PSSession" gives PS and Session). Each is upper-cased; `whole`
// tells a run from a part of a run.
template <typename Add>
void ForEachNamePart(const String& name, Add add) {
    std::size_t i = 0;
    while (i < name.size()) {
        if (!text::IsAlphaNumeric(name[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < name.size() && text::IsAlphaNumeric(name[end])) ++end;
        // The whole run is reported before its parts, even when it has only one part.
        add(text::ToUpper(name.substr(i, end - i)), true);
        std::vector<std::size_t> starts{i};
        for (std::size_t k = i + 1; k < end; ++k) {
            const char16_t prev = name[k - 1], cur = name[k];
            const bool upper = text::ToLower(cur) != cur;
            const bool prevLower = text::ToUpper(prev) != prev;
            const bool prevUpper = text::ToLower(prev) != prev;
            const bool nextLower = k + 1 < end && text::ToUpper(name[k + 1]) != name[k + 1];
            if (upper && (prevLower || (prevUpper && nextLower))) starts.push_back(k);
        }
        // With a single start the only part would be the run itself, already reported above.
        // Otherwise `end` is added as the bound of the last part.
        if (starts.size() > 1) {
            starts.push_back(end);
            for (std::size_t p = 0; p + 1 < starts.size(); ++p)
                add(text::ToUpper(name.substr(starts[p], starts[p + 1] - starts[p])), false);
        }
        i = end;
    }
}

// The query's words: split at white space, at most kMaxWords.
StringArray QueryWords(const String& query) {
    StringArray words;
    String word;
    for (char16_t c : query) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    // Words past the limit vanish from the name match as well, since Lookup joins this list again
    // to get the whole query.
    if (words.size() > kMaxWords) words.resize(kMaxWords);
    return words;
}

// A token and its plural or singular forms (SESSION, SESSIONS; ALIASES, ALIAS).
StringArray WordForms(const String& token) {
    // The forms are made by rule and need not be real words; one that no page holds simply finds
    // nothing. ALIASES gives ALIASES, ALIASESS, ALIASE and ALIAS; BOX gives BOX, BOXS and BOXES.
    StringArray forms{token, token + u"S"};
    // Words of three letters or fewer keep their S, so DNS is not shortened to DN.
    if (token.size() > 3 && token.back() == u'S') {
        forms.push_back(token.substr(0, token.size() - 1));
        if (token[token.size() - 2] == u'E') forms.push_back(token.substr(0, token.size() - 2));
    } else {
        forms.push_back(token + u"ES");
    }
    return forms;
}

// A word's points: a hundred per field rank, 50 more when found as typed rather than near,
// and one for each time the page holds it (up to kMaxRepeatPoints).
constexpr int Points(int rank, bool near, int count) {
    // A name part found as typed three times gives 5 * 100 + 50 + 3 = 553, the same part found as
    // a near word 503. The last two digits never pass 99, so the hundreds digit stays the rank.
    return rank * 100 + (near ? 0 : 50) + std::min(count, kMaxRepeatPoints);
}

// Undoes Points: 553 / 100 is 5, a name part. Both name ranks are reported as the same field.
LookupField FieldOfPoints(int points) {
    switch (points / 100) {
        case kNamePartRank:
        case kNameSubPartRank:
            return LookupField::NamePart;
        case kParameterRank:
            return LookupField::Parameter;
        case kSynopsisRank:
            return LookupField::Synopsis;
        default:
            return LookupField::Text;
    }
}

// The other half of undoing Points: 503 leaves 3, a near word, and 553 leaves 53, a word found as
// typed.
bool IsNearPoints(int points) { return points % 100 < 50; }

}  // namespace

String HelpLookupIndex::PageTitle(const String& html) {
    const std::size_t open = FindNoCase(html, u"<TITLE>", 0, html.size());
    if (open == String::npos) return {};
    const std::size_t begin = open + 7;
    const std::size_t close = FindNoCase(html, u"</TITLE>", begin, html.size());
    // The 7 above is the length of "<TITLE>". A title that is never closed runs to the end of the
    // page.
    return PlainText(html, begin, close == String::npos ? html.size() : close);
}

// Takes the first indented paragraph after the Synopsis heading. These searches heed case and
// expect exactly this markup; a page without it gives an empty synopsis.
String HelpLookupIndex::PageSynopsis(const String& html) {
    const std::size_t heading = html.find(u"<STRONG>Synopsis</STRONG>");
    if (heading == String::npos) return {};
    const String open = u"<P CLASS=\"indented\">";
    const std::size_t paragraph = html.find(open, heading);
    if (paragraph == String::npos) return {};
    const std::size_t begin = paragraph + open.size();
    const std::size_t close = html.find(u"</P>", begin);
    return PlainText(html, begin, close == String::npos ? html.size() : close);
}

StringArray HelpLookupIndex::PageParameters(const String& html) {
    StringArray names;
    const std::size_t heading = html.find(u"<STRONG>Parameters</STRONG>");
    if (heading == String::npos) return names;
    // The section ends at the next heading. When none follows, find gives npos, the largest value,
    // and min turns it into the page size.
    const std::size_t end = std::min(html.find(u"<DIV><STRONG>", heading + 1), html.size());
    const String row = u"<TR><TD><P>-";
    // npos is never below `end`, so the same test ends the loop when no row is left. Each pass
    // moves beyond the row's markup first, so the next search cannot find the same row again.
    for (std::size_t at = html.find(row, heading); at < end; at = html.find(row, at)) {
        at += row.size();
        std::size_t stop = at;
        while (stop < end && (text::IsAlphaNumeric(html[stop]) || html[stop] == u'_')) ++stop;
        // The name stops at the first character that is no letter, digit or underscore. A row that
        // has none right after the dash adds nothing.
        if (stop > at) names.push_back(html.substr(at, stop - at));
    }
    return names;
}

void HelpLookupIndex::AddToken(const String& token, std::uint32_t doc, std::uint8_t field) {
    // Counts and fields are gathered per page first, so the large table is asked once for
    // each distinct word of a page rather than for every occurrence.
    auto found = m_PageWords.find(std::u16string_view(token));
    // A word met again on the page gathers its fields as bits in one posting, so a word of both
    // the synopsis and the body carries both.
    if (found != m_PageWords.end()) {
        found->second.fields |= field;
        // The count stops at 255 because it is kept and saved in one byte. Points uses no more
        // than 49 of it.
        if (found->second.count < 255) ++found->second.count;
        return;
    }
    // The key in m_PageWords is a view of the stored string, not a copy. The string goes into the
    // store first and has to stay in place until FlushPageWords clears both.
    m_PageWordStore.emplace_back(token);
    m_PageWords.emplace(std::u16string_view(m_PageWordStore.back()), Posting{doc, field, 1});
}

void HelpLookupIndex::FlushPageWords() {
    if (m_Postings.empty()) m_Postings.reserve(1 << 15);
    // Each distinct word adds one posting per page. Pages are flushed in the order of their ids,
    // so every list stays sorted by page.
    for (const auto& [word, posting] : m_PageWords) m_Postings[String(word)].push_back(posting);
    // The views go before the strings they point into.
    m_PageWords.clear();
    m_PageWordStore.clear();
}

// Stores the page's texts, gathers all its words under one id, and enters its name. Near words and
// aliases become searchable only after Finish.
void HelpLookupIndex::AddPage(LookupKind kind, int type, const String& name, const String& synopsis,
                              const String& html) {
    // The id is the index the page will have in m_Docs. Postings and name lists refer to it, so
    // pages can be neither removed nor reordered afterwards.
    const auto id = static_cast<std::uint32_t>(m_Docs.size());
    Doc doc{kind, type, name, {}, {}, synopsis, {}};
    const bool commandPage = kind == LookupKind::Command || kind == LookupKind::Provider;
    // Only a command or provider page without a given synopsis has one read from its HTML. A
    // synopsis that was passed in is cleaned of markup instead.
    if (commandPage && doc.synopsis.empty()) {
        doc.synopsis = PageSynopsis(html);
    } else {
        doc.synopsis = PlainText(doc.synopsis, 0, doc.synopsis.size());
    }
    if (commandPage) doc.parameters = PageParameters(html);

    if (!html.empty()) {
        // Words are taken from the body on, or from the end of the head when there is no body tag,
        // so that a title does not count as page text. With neither, the whole input is read.
        std::size_t begin = FindNoCase(html, u"<BODY", 0, html.size());
        if (begin == String::npos) {
            const std::size_t head = FindNoCase(html, u"</HEAD>", 0, html.size());
            begin = head == String::npos ? 0 : head;
        }
        ForEachPageWord(html, begin, html.size(),
                        [&](const String& token) { AddToken(token, id, kText); });
    }
    ForEachPageWord(doc.synopsis, 0, doc.synopsis.size(),
                    [&](const String& token) { AddToken(token, id, kSynopsis); });
    // A parameter goes in as one upper-cased key, without being split at changes of case.
    for (const String& parameter : doc.parameters)
        AddToken(text::ToUpper(parameter), id, kParameter);
    // Whole runs and their parts get the same field bit; AddPostings works out later which one a
    // key was. The separate key set lets Finish list the name parts by length.
    ForEachNamePart(name, [&](const String& part, bool) {
        AddToken(part, id, kNamePart);
        m_NamePartKeys.insert(part);
    });
    FlushPageWords();

    // Comes before the move, since it fills the folded names inside `doc`.
    RegisterDoc(doc, id);
    m_Docs.push_back(std::move(doc));
}

// Derives the upper-cased names and enters them in m_Names. Save does not write them, so Load
// calls this again for each page it reads.
void HelpLookupIndex::RegisterDoc(Doc& doc, std::uint32_t id) {
    doc.folded = text::ToUpper(doc.name);
    doc.shortFolded.clear();
    if (doc.kind == LookupKind::About && StartsWith(doc.folded, u"ABOUT_")) {
        // The page about_Aliases is found both as ABOUT_ALIASES and as ALIASES.
        doc.shortFolded = doc.folded.substr(6);
    } else if (doc.kind == LookupKind::Chapter) {
        // A chapter can be found by the part after its last backslash alone. If nothing follows
        // the backslash, the short name stays empty and is not entered.
        const std::size_t slash = doc.folded.rfind(u'\\');
        if (slash != String::npos) doc.shortFolded = doc.folded.substr(slash + 1);
    }
    m_Names[doc.folded].push_back(id);
    if (!doc.shortFolded.empty()) m_Names[doc.shortFolded].push_back(id);
}

void HelpLookupIndex::AddAlias(const String& alias, const String& command) {
    // Only noted for now, as the command's page may be added later. Finish resolves the pairs.
    if (!alias.empty()) m_PendingAliases.emplace_back(text::ToUpper(alias), text::ToUpper(command));
}

// Run this once, after the last page and alias and before Lookup or Save. It ties aliases to pages
// and sorts the words by length for the near search.
void HelpLookupIndex::Finish() {
    for (const auto& [alias, command] : m_PendingAliases) {
        auto found = m_Names.find(command);
        // An alias whose command has no page is dropped.
        if (found == m_Names.end()) continue;
        for (std::uint32_t doc : found->second) {
            const LookupKind kind = m_Docs[doc].kind;
            // Another kind of page can bear the same name or short name, but an alias stands only
            // for a command or provider.
            if (kind != LookupKind::Command && kind != LookupKind::Provider) continue;
            std::vector<std::uint32_t>& docs = m_Aliases[alias];
            if (std::find(docs.begin(), docs.end(), doc) == docs.end()) docs.push_back(doc);
        }
    }
    m_PendingAliases.clear();
    m_WordsByLength.clear();
    m_NamePartsByLength.clear();
    for (const auto& [key, postings] : m_Postings) {
        const std::size_t length = key.size();
        if (m_WordsByLength.size() <= length) m_WordsByLength.resize(length + 1);
        // The lists hold the addresses of keys inside m_Postings, not copies, so they are good
        // only while that table keeps those entries.
        m_WordsByLength[length].push_back(&key);
        if (m_NamePartKeys.count(key) != 0) {
            if (m_NamePartsByLength.size() <= length) m_NamePartsByLength.resize(length + 1);
            m_NamePartsByLength[length].push_back(&key);
        }
    }
    // The set is used up by now. A second Finish would clear the name part lists and could refill
    // them only with parts added since.
    m_NamePartKeys.clear();
}

// Raises each page that holds `key` to the points of its strongest field there. `namePartFound` is
// only ever set to true, so the caller can gather it over several keys.
void HelpLookupIndex::AddPostings(const String& key, bool near, std::vector<int>& points,
                                  bool* namePartFound) const {
    const auto found = m_Postings.find(key);
    if (found == m_Postings.end()) return;
    for (const Posting& posting : found->second) {
        int rank;
        if (posting.fields & kNamePart) {
            // A whole run ("ChildItem" of Get-ChildItem) beats a part of one ("Item").
            bool whole = false;
            // The posting does not say whether the key was a whole run, so the page's name is
            // split once more to find out.
            ForEachNamePart(m_Docs[posting.doc].name, [&](const String& part, bool isWhole) {
                if (isWhole && part == key) whole = true;
            });
            rank = whole ? kNamePartRank : kNameSubPartRank;
            if (namePartFound != nullptr) *namePartFound = true;
        } else if (posting.fields & kParameter) {
            rank = kParameterRank;
        } else if (posting.fields & kSynopsis) {
            rank = kSynopsisRank;
        } else {
            rank = kTextRank;
        }
        const int value = Points(rank, near, posting.count);
        int& slot = points[posting.doc];
        // The best form counts and forms do not add up, so a page with both SESSION and SESSIONS
        // is not scored twice.
        if (value > slot) slot = value;
    }
}

void HelpLookupIndex::ScoreToken(const String& token, std::vector<int>& points) const {
    bool namePartFound = false;
    bool anyFound = false;
    for (const String& form : WordForms(token)) {
        if (m_Postings.count(form) != 0) anyFound = true;
        AddPostings(form, false, points, &namePartFound);
    }
    const std::size_t allowed = AllowedEdits(token.size());
    // Tokens under five characters allow no edits. When some name holds the word as typed or in
    // another form, near words are not tried at all.
    if (allowed == 0 || namePartFound) return;
    // Near words: among name parts while the word is found elsewhere; among all words when
    // it is found nowhere.
    const auto& byLength = anyFound ? m_NamePartsByLength : m_WordsByLength;
    // Cannot fall below zero: two edits need at least nine characters, one edit at least five. A
    // token of nine looks at lengths 7 to 11, with `high` one past the last and held to the size
    // of the table.
    const std::size_t low = token.size() - allowed;
    const std::size_t high = std::min(token.size() + allowed + 1, byLength.size());
    for (std::size_t length = low; length < high; ++length) {
        for (const String* word : byLength[length]) {
            // The token itself was already scored as typed.
            if (*word == token || EditDistance(token, *word, allowed) > allowed) continue;
            AddPostings(*word, true, points, nullptr);
        }
    }
}

// A query word can hold several tokens: Get-ChildItem gives GET and CHILDITEM. `points` must have
// one slot per page; what an earlier word left there is overwritten.
void HelpLookupIndex::ScoreWord(const String& word, std::vector<int>& points) const {
    StringArray tokens;
    ForEachPageWord(word, 0, word.size(), [&](const String& token) { tokens.push_back(token); });
    std::fill(points.begin(), points.end(), 0);
    // A word of punctuation alone scores nothing on every page.
    if (tokens.empty()) return;
    std::vector<int> tokenPoints(points.size());
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        std::vector<int>& target = t == 0 ? points : tokenPoints;
        if (t != 0) std::fill(tokenPoints.begin(), tokenPoints.end(), 0);
        ScoreToken(tokens[t], target);
        if (t != 0) {
            // Every token of the word must be there; the word counts as its weakest token.
            for (std::size_t d = 0; d < points.size(); ++d)
                points[d] = std::min(points[d], tokenPoints[d]);
        }
    }
}

// Copies what the page itself knows. Score, field and matched text are left to the caller.
LookupHit HelpLookupIndex::MakeHit(std::uint32_t doc) const {
    const Doc& d = m_Docs[doc];
    LookupHit hit;
    hit.type = d.type;
    hit.kind = d.kind;
    hit.name = d.name;
    hit.synopsis = d.synopsis;
    return hit;
}

// Each page gets one score, a name tier plus the points of the single words, and the best `limit`
// pages are returned. When nothing matches at all, the result holds name suggestions instead.
LookupResult HelpLookupIndex::Lookup(const String& query, std::size_t limit) const {
    LookupResult result;
    const StringArray words = QueryWords(query);
    if (words.empty() || m_Docs.empty()) return result;
    String whole;
    // Joined with single blanks, so extra white space in the query does not spoil a name match.
    for (const String& word : words) whole += (whole.empty() ? u"" : u" ") + text::ToUpper(word);

    const std::size_t count = m_Docs.size();
    std::vector<int> nameScore(count, 0);
    std::vector<LookupField> nameField(count, LookupField::Text);
    std::vector<bool> nameNear(count, false);
    // Keeps the strongest reason for each page. An exact name also passes the prefix test below,
    // but stays an exact name.
    auto raise = [&](std::uint32_t doc, int score, LookupField field, bool near) {
        if (score > nameScore[doc]) {
            nameScore[doc] = score;
            nameField[doc] = field;
            nameNear[doc] = near;
        }
    };
    bool nameFound = false;
    if (auto found = m_Names.find(whole); found != m_Names.end()) {
        for (std::uint32_t doc : found->second) raise(doc, kExactName, LookupField::Name, false);
        nameFound = true;
    }
    if (auto found = m_Aliases.find(whole); found != m_Aliases.end()) {
        for (std::uint32_t doc : found->second) raise(doc, kAliasName, LookupField::Alias, false);
        nameFound = true;
    }
    for (std::uint32_t doc = 0; doc < count; ++doc) {
        const Doc& d = m_Docs[doc];
        if (StartsWith(d.folded, whole) ||
            (!d.shortFolded.empty() && StartsWith(d.shortFolded, whole))) {
            raise(doc, kNamePrefix, LookupField::NamePrefix, false);
            nameFound = true;
        }
    }
    const std::size_t allowed = AllowedEdits(whole.size());
    // Near names are tried only when no name, alias or prefix fits. GET-CHILDITM (12 characters,
    // two edits allowed) is one edit from GET-CHILDITEM and scores 6900000.
    if (!nameFound && allowed > 0) {
        for (std::uint32_t doc = 0; doc < count; ++doc) {
            const Doc& d = m_Docs[doc];
            std::size_t distance = EditDistance(whole, d.folded, allowed);
            if (!d.shortFolded.empty())
                distance = std::min(distance, EditDistance(whole, d.shortFolded, allowed));
            if (distance <= allowed) {
                raise(doc, kNearName - static_cast<int>(distance) * kNearNameStep,
                      LookupField::Name, true);
            }
        }
    }

    // Per word: its points in each document; the words found and their sum.
    std::vector<int> wordsFound(count, 0), pointsSum(count, 0), bestPoints(count, 0);
    std::vector<int> points(count, 0);
    for (const String& word : words) {
        ScoreWord(word, points);
        for (std::size_t d = 0; d < count; ++d) {
            if (points[d] == 0) continue;
            ++wordsFound[d];
            pointsSum[d] += points[d];
            // The best single word later decides which field the hit reports when the name itself
            // did not match.
            bestPoints[d] = std::max(bestPoints[d], points[d]);
        }
    }

    struct Ranked {
        int score;
        std::uint32_t doc;
    };
    std::vector<Ranked> ranked;
    for (std::uint32_t doc = 0; doc < count; ++doc) {
        if (nameScore[doc] == 0 && wordsFound[doc] == 0) continue;
        // Two words worth 553 and 151 on a page without a name match give 20000 + 704 = 20704.
        ranked.push_back({nameScore[doc] + wordsFound[doc] * kPerWordFound + pointsSum[doc], doc});
    }
    // Counts every page that matched, before the limit cuts the list. A limit of 0 means no limit.
    result.total = ranked.size();
    const std::size_t keep = limit == 0 ? ranked.size() : std::min(limit, ranked.size());
    // On equal scores the shorter name wins, then the page added first. No two pages compare
    // equal, so the order is the same on each run although partial_sort is not stable.
    auto better = [this](const Ranked& a, const Ranked& b) {
        if (a.score != b.score) return a.score > b.score;
        const std::size_t la = m_Docs[a.doc].name.size(), lb = m_Docs[b.doc].name.size();
        if (la != lb) return la < lb;
        return a.doc < b.doc;
    };
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep),
                      ranked.end(), better);
    for (std::size_t i = 0; i < keep; ++i) {
        const std::uint32_t doc = ranked[i].doc;
        LookupHit hit = MakeHit(doc);
        hit.score = ranked[i].score;
        // A name match decides the reported field, even if the words were found in the text as
        // well.
        if (nameScore[doc] != 0) {
            hit.field = nameField[doc];
            hit.nearMatch = nameNear[doc];
        } else {
            hit.field = FieldOfPoints(bestPoints[doc]);
            hit.nearMatch = IsNearPoints(bestPoints[doc]);
        }
        result.hits.push_back(std::move(hit));
    }

    if (ranked.empty()) {
        // The nearest names, closest first, none further than half the query.
        const std::size_t limitEdits = std::max<std::size_t>(2, whole.size() / 2);
        std::vector<std::pair<std::size_t, std::uint32_t>> near;
        for (std::uint32_t doc = 0; doc < count; ++doc) {
            const Doc& d = m_Docs[doc];
            std::size_t distance = EditDistance(whole, d.folded, limitEdits);
            if (!d.shortFolded.empty())
                distance = std::min(distance, EditDistance(whole, d.shortFolded, limitEdits));
            if (distance <= limitEdits) near.emplace_back(distance, doc);
        }
        // By distance, then by shorter name; being stable, the sort leaves the rest in page order.
        std::stable_sort(near.begin(), near.end(), [this](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return m_Docs[a.second].name.size() < m_Docs[b.second].name.size();
        });
        for (std::size_t i = 0; i < near.size() && result.suggestions.size() < kSuggestions; ++i) {
            const String& name = m_Docs[near[i].second].name;
            // Several pages can share a name, which is suggested once.
            if (std::find(result.suggestions.begin(), result.suggestions.end(), name) ==
                result.suggestions.end())
                result.suggestions.push_back(name);
        }
    }
    return result;
}

std::vector<LookupHit> HelpLookupIndex::FindParameter(const String& pattern) const {
    std::vector<LookupHit> hits;
    String mask = pattern;
    // The parameter may be given with its dash, as typed on a command line; the stored names have
    // none. An empty pattern or a lone dash finds nothing.
    if (!mask.empty() && mask[0] == u'-') mask.erase(0, 1);
    if (mask.empty()) return hits;
    for (std::uint32_t doc = 0; doc < m_Docs.size(); ++doc) {
        for (const String& parameter : m_Docs[doc].parameters) {
            if (!text::MatchesMask(parameter, mask)) continue;
            LookupHit hit = MakeHit(doc);
            hit.field = LookupField::Parameter;
            hit.matched = parameter;
            hits.push_back(std::move(hit));
            // One hit per page, for the first of its parameters that fits the mask.
            break;
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const LookupHit& a, const LookupHit& b) {
        return text::CompareNoCase(a.name, b.name) < 0;
    });
    return hits;
}

namespace {

// Load refuses any file that starts otherwise, so a change to the layout written by Save needs a
// new value here.
constexpr char kFileMagic[8] = {'P', 'S', 'H', 'L', 'K', 'U', 'P', '1'};
constexpr std::size_t kHeaderSize = 8 + 8 + 8 + 8;  // magic, catalog key, checksum, size

// Four independent lanes of 8 bytes, so that hashing the whole catalog stays cheap.
std::uint64_t Checksum(const char* data, std::size_t size) {
    constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
    // The size goes into the starting state, so the length of the data counts as well as its
    // bytes.
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ size, 0xC2B2AE3D27D4EB4Full,
                              0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            // Copied rather than read through a pointer, since the data need not be aligned for
            // 8-byte reads.
            std::memcpy(&word, data + i + 8 * lane, 8);
            lanes[lane] = (lanes[lane] ^ word) * kMultiplier;
            // Multiplying carries changes only towards the high bits; the shift brings them back
            // down for the next round.
            lanes[lane] ^= lanes[lane] >> 29;
        }
    }
    std::uint64_t hash = lanes[0] ^ (lanes[1] * 3) ^ (lanes[2] * 5) ^ (lanes[3] * 7);
    // The up to 31 bytes that fill no whole block are added one at a time.
    for (; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 0x100000001B3ull;
    return hash ^ (hash >> 31);
}

class Writer {
  public:
    void U8(std::uint8_t v) { m_Bytes += static_cast<char>(v); }
    // Numbers are written in the machine's own byte order, and Reader takes them back the same
    // way.
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void U64(std::uint64_t v) { Raw(&v, 8); }
    void Text(const String& text) {
        // The length counts UTF-16 units, not bytes, and no terminator is written.
        U32(static_cast<std::uint32_t>(text.size()));
        Raw(text.data(), text.size() * sizeof(char16_t));
    }
    void Raw(const void* data, std::size_t size) {
        m_Bytes.append(static_cast<const char*>(data), size);
    }
    std::string& Bytes() { return m_Bytes; }

  private:
    std::string m_Bytes;
};

// Reads what Writer wrote; every read past the end sets the failure flag and gives zeros.
class Reader {
  public:
    // Keeps only the pointer; the bytes must outlive the reader.
    Reader(const char* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool Failed() const { return m_Failed; }
    void Fail() { m_Failed = true; }
    bool AtEnd() const { return m_At == m_Size; }
    std::uint8_t U8() {
        std::uint8_t v = 0;
        Raw(&v, 1);
        return v;
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        Raw(&v, 4);
        return v;
    }
    std::uint64_t U64() {
        std::uint64_t v = 0;
        Raw(&v, 8);
        return v;
    }
    // A count of items of at least `itemSize` bytes each, no more than the bytes left hold.
    std::uint32_t Count(std::size_t itemSize) {
        const std::uint32_t n = U32();
        // Checked before anyone reserves memory by the count, so a damaged count cannot ask for
        // more items than the data could hold. The product is taken in 64 bits and cannot
        // overflow.
        if (static_cast<std::uint64_t>(n) * itemSize > m_Size - m_At) m_Failed = true;
        return m_Failed ? 0 : n;
    }
    String Text() {
        const std::uint32_t n = Count(sizeof(char16_t));
        String text(n, u'\0');
        Raw(text.data(), n * sizeof(char16_t));
        return text;
    }

  private:
    void Raw(void* out, std::size_t size) {
        // m_At never passes m_Size, so the subtraction cannot wrap. After a failure nothing more
        // is read, and callers may check Failed once after several reads.
        if (m_Failed || size > m_Size - m_At) {
            m_Failed = true;
            return;
        }
        std::memcpy(out, m_Data + m_At, size);
        m_At += size;
    }
    const char* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
    bool m_Failed = false;
};

}  // namespace

std::uint64_t HelpLookupIndex::HashText(const String& text, std::uint64_t hash) {
    const std::uint64_t own =
        Checksum(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    // Takes the running hash and returns the next one, so a series of texts can be chained and
    // their order matters.
    return (hash ^ own) * 0x9E3779B97F4A7C15ull + text.size();
}

// Expects a finished index: aliases still pending are not written, and the name part marks come
// from the lists that Finish builds.
std::string HelpLookupIndex::Save(std::uint64_t catalogKey) const {
    Writer out;
    out.U32(static_cast<std::uint32_t>(m_Docs.size()));
    for (const Doc& d : m_Docs) {
        out.U8(static_cast<std::uint8_t>(d.kind));
        out.U32(static_cast<std::uint32_t>(d.type));
        out.Text(d.name);
        out.Text(d.synopsis);
        out.U32(static_cast<std::uint32_t>(d.parameters.size()));
        for (const String& p : d.parameters) out.Text(p);
    }
    out.U32(static_cast<std::uint32_t>(m_Aliases.size()));
    for (const auto& [alias, docs] : m_Aliases) {
        out.Text(alias);
        out.U32(static_cast<std::uint32_t>(docs.size()));
        for (std::uint32_t doc : docs) out.U32(doc);
    }
    // Compares addresses, not text. This works because the lists point at the very keys that the
    // loop below walks.
    std::unordered_set<const String*> nameParts;
    for (const auto& list : m_NamePartsByLength) nameParts.insert(list.begin(), list.end());
    out.U32(static_cast<std::uint32_t>(m_Postings.size()));
    for (const auto& [key, postings] : m_Postings) {
        out.Text(key);
        out.U8(nameParts.count(&key) != 0 ? 1 : 0);
        out.U32(static_cast<std::uint32_t>(postings.size()));
        for (const Posting& p : postings) {
            out.U32(p.doc);
            out.U8(p.fields);
            out.U8(p.count);
        }
    }
    const std::string& payload = out.Bytes();
    Writer file;
    file.Raw(kFileMagic, sizeof(kFileMagic));
    file.U64(catalogKey);
    // The checksum covers the payload only; Load checks the header fields one by one.
    file.U64(Checksum(payload.data(), payload.size()));
    file.U64(payload.size());
    file.Raw(payload.data(), payload.size());
    return std::move(file.Bytes());
}

// Replaces the whole index. On any mismatch it returns false and leaves the index empty, so the
// caller has to build it from the pages again.
bool HelpLookupIndex::Load(const std::string& bytes, std::uint64_t catalogKey) {
    *this = HelpLookupIndex();
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kFileMagic, 8) != 0) return false;
    Reader header(bytes.data() + 8, kHeaderSize - 8);
    // The three are read in the order written, which must match the header that Save lays out.
    const std::uint64_t key = header.U64(), checksum = header.U64(), size = header.U64();
    const char* payload = bytes.data() + kHeaderSize;
    if (key != catalogKey || size != bytes.size() - kHeaderSize ||
        checksum != Checksum(payload, bytes.size() - kHeaderSize))
        return false;

    Reader in(payload, bytes.size() - kHeaderSize);
    // The smallest page takes 17 bytes: 1 for the kind, 4 for the type, and 4 each for the two
    // text lengths and the parameter count. The 8, 9 and 6 further down are found the same way.
    const std::uint32_t docs = in.Count(17);
    m_Docs.reserve(docs);
    for (std::uint32_t i = 0; i < docs && !in.Failed(); ++i) {
        Doc d{};
        const std::uint8_t kind = in.U8();
        // Chapter is taken as the highest kind; a kind added after it must move this bound, or its
        // pages make the load fail.
        if (kind > static_cast<std::uint8_t>(LookupKind::Chapter)) in.Fail();
        d.kind = static_cast<LookupKind>(kind);
        d.type = static_cast<int>(in.U32());
        d.name = in.Text();
        d.synopsis = in.Text();
        const std::uint32_t parameters = in.Count(4);
        for (std::uint32_t k = 0; k < parameters; ++k) d.parameters.push_back(in.Text());
        RegisterDoc(d, i);
        m_Docs.push_back(std::move(d));
    }
    const std::uint32_t aliases = in.Count(8);
    for (std::uint32_t i = 0; i < aliases && !in.Failed(); ++i) {
        std::vector<std::uint32_t>& list = m_Aliases[in.Text()];
        const std::uint32_t n = in.Count(4);
        for (std::uint32_t k = 0; k < n; ++k) list.push_back(in.U32());
    }
    const std::uint32_t keys = in.Count(9);
    m_Postings.reserve(keys);
    for (std::uint32_t i = 0; i < keys && !in.Failed(); ++i) {
        String token = in.Text();
        const bool namePart = in.U8() != 0;
        Postings& list = m_Postings[token];
        const std::uint32_t n = in.Count(6);
        list.reserve(n);
        for (std::uint32_t k = 0; k < n; ++k) {
            Posting p{};
            p.doc = in.U32();
            p.fields = in.U8();
            p.count = in.U8();
            list.push_back(p);
        }
        // Refills the set that Finish needs to list the name parts.
        if (namePart) m_NamePartKeys.insert(std::move(token));
    }
    // Bytes left over mean the data was not laid out as read, even if no single read failed.
    bool valid = !in.Failed() && in.AtEnd();
    // Lookup uses these ids as indexes without a check of its own, so each one is tested before
    // the index is accepted.
    for (const auto& entry : m_Aliases) {
        for (std::uint32_t doc : entry.second) valid = valid && doc < m_Docs.size();
    }
    for (const auto& entry : m_Postings) {
        for (const Posting& p : entry.second) valid = valid && p.doc < m_Docs.size();
    }
    if (!valid) {
        *this = HelpLookupIndex();
        return false;
    }
    // Rebuilds the lists by length, which are not in the file. The aliases were loaded already
    // resolved, so none are pending.
    Finish();
    return true;
}

// An estimate: it counts reserved capacity rather than used size, and assumes a cost for each
// table node.
std::size_t HelpLookupIndex::MemoryBytes() const {
    std::size_t bytes = m_Docs.capacity() * sizeof(Doc);
    for (const Doc& d : m_Docs) {
        bytes += (d.name.capacity() + d.folded.capacity() + d.shortFolded.capacity() +
                  d.synopsis.capacity()) *
                 sizeof(char16_t);
        for (const String& p : d.parameters) bytes += sizeof(String) + p.capacity() * 2;
    }
    // Taken as two pointers and the key's string object for each entry of the hash tables.
    constexpr std::size_t kNode = 2 * sizeof(void*) + sizeof(String);
    for (const auto& [key, postings] : m_Postings) {
        bytes += kNode + sizeof(Postings) + key.capacity() * sizeof(char16_t) +
                 postings.capacity() * sizeof(Posting);
    }
    bytes += m_Postings.bucket_count() * sizeof(void*);
    for (const auto& [key, docs] : m_Names)
        bytes += kNode + key.capacity() * 2 + docs.capacity() * sizeof(std::uint32_t);
    for (const auto& [key, docs] : m_Aliases)
        bytes += kNode + key.capacity() * 2 + docs.capacity() * sizeof(std::uint32_t);
    // These lists hold only pointers; the words themselves were counted with m_Postings.
    for (const auto& list : m_WordsByLength) bytes += list.capacity() * sizeof(void*);
    for (const auto& list : m_NamePartsByLength) bytes += list.capacity() * sizeof(void*);
    return bytes;
}

}  // namespace pshelp
