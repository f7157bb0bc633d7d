// help_lookup.cpp: building the lookup's word index from catalog pages and ranking hits.
#include "search/lookup/help_lookup.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>

#include "htmlpage/html_entities.h"
#include "search/lookup/edit_distance.h"
#include "text/case.h"
#include "text/char_class.h"
#include "text/find.h"
#include "text/wildcard.h"

namespace pshelp {

namespace {

// Points, from the strongest: the whole query as a name, an alias, a name prefix, a near
// name; per query word a name part, a parameter, a synopsis word, a page word.
constexpr int kExactName = 10000000;
// The whole-query scores stand a million apart. The per-word points added to them come to at most
// 8 * (10000 + 599) = 84792, so word matches order the documents inside a tier and cannot lift one
// into the next.
constexpr int kAliasName = 9000000;
constexpr int kNamePrefix = 8000000;
constexpr int kNearName = 7000000;
// This is larger than the 84792 points that eight query words can add, so a name one edit away
// (6900000) stays ahead of one two edits away (6800000) whatever words their pages hold.
constexpr int kNearNameStep = 100000;  // per edit
// A single word is worth at most 599 points by Points, and eight words 4792, so one more word
// found outweighs the best fields for the others.
constexpr int kPerWordFound = 10000;   // every word found outranks any mix of fields
// Staying below 50 keeps the last two digits of a word's points readable: 0 to 49 for a near word,
// 50 to 99 for one found as typed. IsNearPoints and FieldOfPoints depend on this.
constexpr int kMaxRepeatPoints = 49;   // a word said more often ranks higher within its field
constexpr int kNamePartRank = 5;
constexpr int kNameSubPartRank = 4;  // a case-change part: "Item" in ChildItem
constexpr int kParameterRank = 3;
constexpr int kSynopsisRank = 2;
constexpr int kTextRank = 1;
// The cap also bounds the sum of word points, on which the distance between the name tiers relies.
constexpr std::size_t kMaxWords = 8;
// Runs from pages and from queries pass through the same limit in ForEachPageWord, so a query
// token compared by ScoreToken fits the 64 units that the edit distance handles in one machine
// word.
constexpr std::size_t kMaxTokenLength = 64;
constexpr std::size_t kSuggestions = 5;

// Edits a word may be away to count: one from 5 characters, two from 9.
std::size_t AllowedEdits(std::size_t length) { return length >= 9 ? 2 : length >= 5 ? 1 : 0; }

// Where needle first occurs in text[from, end) by the simple upper case, or npos.
std::size_t FindNoCase(const char16_t* text, const char16_t* needle, std::size_t from,
                       std::size_t end) {
    const std::size_t size = std::char_traits<char16_t>::length(needle);
    // An empty needle counts as not found. The second test also keeps `end - size` below from
    // wrapping around when the range is shorter than the needle.
    if (size == 0 || end < size) return String::npos;
    // Every needle here starts with '<', which only '<' matches.
    const bool exactFirst = needle[0] == u'<';
    // The range bounds the whole match, not just its start: a needle that begins before `end` but
    // runs past it is not found. ForEachPageWord uses this to test a single position.
    for (std::size_t i = from; i + size <= end; ++i) {
        if (exactFirst && text[i] != u'<') {
            // The next '<' by the vector search: pages are long between tags.
            const char16_t* last = text + end - size + 1;
            // `last` is one past the last start at which the needle still fits, so a '<' too close
            // to the end is not considered. Getting `last` back means there is none.
            const char16_t* at = text::FindUnit(text + i, last, u'<');
            if (at == last) return String::npos;
            i = static_cast<std::size_t>(at - text);
        }
        std::size_t k = 0;
        while (k < size && text::SameNoCase(text[i + k], needle[k])) ++k;
        // On a mismatch the outer loop goes on one unit further, and the '<' search then jumps to
        // the next candidate.
        if (k == size) return i;
    }
    return String::npos;
}

std::size_t FindNoCase(const String& html, const char16_t* needle, std::size_t from,
                       std::size_t end) {
    return FindNoCase(html.data(), needle, from, end);
}

// The first occurrence of needle in text[from, end), or end.
std::size_t FindUntil(const char16_t* text, std::size_t end, std::u16string_view needle,
                      std::size_t from) {
    // This covers a search that starts right at the end, as after "<!--" in the last four units of
    // a page.
    if (from >= end) return end;
    const std::size_t at = text::FindText(text, end, needle.data(), needle.size(), from);
    return at == text::kNotFound ? end : at;
}

// The first occurrence of needle in text at or after `from`, or npos.
std::size_t Find(const String& text, std::u16string_view needle, std::size_t from) {
    const std::size_t at =
        text::FindText(text.data(), text.size(), needle.data(), needle.size(), from);
    // The result for a miss is npos, the largest size, so callers can clamp it with std::min or
    // let `at < end` fail without a test of its own.
    return at == text::kNotFound ? String::npos : at;
}

// ASCII units for the page scan: other, a letter or digit, the start of a tag, of a
// character reference; and their upper case.
enum : std::uint8_t { kOther = 0, kWord = 1, kTagOpen = 2, kReference = 3 };
// Both tables are filled at compile time and indexed by the unit itself, so callers must check
// that it is below 128 first.
struct AsciiTable {
    std::uint8_t kind[128];
    char16_t upper[128];
    constexpr AsciiTable() : kind(), upper() {
        for (int c = 0; c < 128; ++c) {
            const bool digit = c >= '0' && c <= '9';
            const bool lower = c >= 'a' && c <= 'z', capital = c >= 'A' && c <= 'Z';
            kind[c] = digit || lower || capital ? kWord
                      : c == '<'                ? kTagOpen
                      : c == '&'                ? kReference
                                                : kOther;
            // The small letters stand 0x20 above their capitals: 'a' is 0x61 and gives 0x41, 'A'.
            // Other units map to themselves.
            upper[c] = static_cast<char16_t>(lower ? c - 0x20 : c);
        }
    }
};
constexpr AsciiTable kAscii;

// Letters and digits, with ASCII decided inline.
inline bool IsTokenCharacter(char16_t c) {
    // The table answers for ASCII. Other units go to the general character test, which keeps that
    // slower call off the common path.
    if (c < 0x80) return kAscii.kind[c] == kWord;
    return text::IsAlphaNumeric(c);
}

// Calls add(text, size) for each run of letters and digits, upper-cased, in the visible
// text of html[begin, size): tags, comments, style and script elements and character
// references are skipped. Runs longer than kMaxTokenLength are left out.
template <typename Add>
void ForEachPageWord(const char16_t* html, std::size_t size, std::size_t begin, Add add) {
    // The callback gets a pointer into this buffer with no terminator, and the next run overwrites
    // it. A callback that keeps the word must copy it.
    char16_t token[kMaxTokenLength];
    std::size_t length = 0;  // of the run so far, which may exceed the buffer
    auto flush = [&]() {
        // The length goes on counting past the buffer, so a run of 65 units is recognized as too
        // long and dropped whole rather than indexed as its first 64 units.
        if (length != 0 && length <= kMaxTokenLength)
            add(static_cast<const char16_t*>(token), length);
        length = 0;
    };
    const std::size_t end = size;
    std::size_t i = begin;
    while (i < end) {
        const char16_t c = html[i];
        if (c < 0x80) {
            switch (kAscii.kind[c]) {
                case kWord: {
                    // The rest of an ASCII run in one loop: most of a page's words are ASCII.
                    char16_t d = c;
                    // The run is not flushed when this loop stops, because a letter outside ASCII
                    // may continue it. In "Café" the loop takes CAF, the branch for other units
                    // adds É, and the next separator hands over CAFÉ.
                    do {
                        if (length < kMaxTokenLength) token[length] = kAscii.upper[d];
                        ++length;
                        ++i;
                    } while (i < end && (d = html[i]) < 0x80 && kAscii.kind[d] == kWord);
                    continue;
                }
                case kOther:
                    flush();
                    ++i;
                    continue;
                case kReference: {
                    flush();
                    std::size_t k = i + 1;
                    // At most 11 units after the '&' are looked at, so a stray ampersand in a long
                    // run of letters costs little.
                    while (k < end && k < i + 12 && (IsTokenCharacter(html[k]) || html[k] == u'#'))
                        ++k;
                    // With a ';' the whole reference is skipped: "&nbsp;" moves i on by 6. Without
                    // one just the '&' is skipped and what follows is read as text, so "R&D" gives
                    // the words R and D.
                    i = k < end && html[k] == u';' ? k + 1 : i + 1;
                    continue;
                }
                // What is left is '<', which leaves the switch for the tag handling below; the
                // other kinds have already continued the outer loop.
                default:
                    break;
            }
            // A tag, a comment, or a style or script element.
            flush();
            // Comments come before the plain tag case because they may hold '>' themselves. The
            // length test guards the three units read after '<', and a comment without an end
            // skips the rest of the page.
            if (end - i >= 4 && html[i + 1] == u'!' && html[i + 2] == u'-' && html[i + 3] == u'-') {
                const std::size_t close = FindUntil(html, end, u"-->", i + 4);
                i = close >= end ? end : close + 3;
                continue;
            }
            // Setting bit 0x20 turns 'S' into 's', so one comparison rules out most tags before
            // the two name tests below are tried. At the end of the page the unit is taken as 0.
            const char16_t next = i + 1 < end ? static_cast<char16_t>(html[i + 1] | 0x20) : 0;
            // The end of i + 6 leaves room for the six units of "<STYLE" at position i alone, so
            // this is a prefix test and not a search through the page. The script test does the
            // same with seven units.
            const bool style =
                next == u's' && FindNoCase(html, u"<STYLE", i, std::min(end, i + 6)) == i;
            const bool script =
                next == u's' && FindNoCase(html, u"<SCRIPT", i, std::min(end, i + 7)) == i;
            if (style || script) {
                // The content is passed over by searching for the closing tag, since script and
                // style text may contain '<' and '>' that are not markup.
                const std::size_t close =
                    FindNoCase(html, style ? u"</STYLE" : u"</SCRIPT", i, end);
                // Two units on is the first letter of the closing tag's name, from which the loop
                // below runs to its '>'. If the element is not closed, the rest of the page is
                // skipped.
                i = close == String::npos ? end : close + 2;
            }
            // Tags are short: a plain loop finds their end sooner than a vector search.
            while (i < end && html[i] != u'>') ++i;
            // A tag without '>' leaves i at the end, so its text does not turn into words.
            i = i >= end ? end : i + 1;
        } else if (text::IsAlphaNumeric(c)) {
            // Letters and digits outside ASCII join the same run as the ASCII ones before them,
            // under the same length rule.
            if (length < kMaxTokenLength) token[length] = text::ToUpper(c);
            ++length;
            ++i;
        } else {
            flush();
            ++i;
        }
    }
    // A run that reaches the end of the text has no separator after it and is handed over here.
    // This matters for synopses and query words, which often end in a letter.
    flush();
}

// The visible text of an HTML fragment on one line: tags removed, references decoded,
// white space collapsed and trimmed.
String PlainText(const String& html, std::size_t begin, std::size_t end) {
    // White space is held back in `blank` and written as one space just before the next visible
    // unit, and only once `out` has text. That trims both ends with no second pass: "  Gets
    // <B>items</B> " gives "Gets items".
    String out;
    bool blank = false;
    for (std::size_t i = begin; i < end;) {
        const char16_t c = html[i];
        if (c == u'<') {
            // The search runs over the whole string, so a '>' found beyond `end` is treated like
            // none at all and the fragment stops there.
            const std::size_t close = html.find(u'>', i);
            i = close == String::npos || close >= end ? end : close + 1;
            // A tag separates words just as a space does, so the texts of neighbouring cells or
            // paragraphs do not run together. It also puts a space inside a word that is partly
            // marked up.
            blank = true;
            continue;
        }
        String decoded;
        std::size_t used = 0;
        // An ampersand that does not start a reference the decoder accepts is kept as an ordinary
        // character.
        if (c == u'&' && DecodeCharacterReference(html.data() + i, end - i, used, decoded)) {
            i += used;
        } else {
            decoded.assign(1, c);
            ++i;
        }
        // Decoded text goes through the same white space test as plain text, so a reference that
        // gives a no-break space (0xA0) collapses too.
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
        // The whole run is reported before its parts. "Get-ChildItem" gives GET and CHILDITEM as
        // whole runs, with CHILD and ITEM as parts after the second.
        add(text::ToUpper(name.substr(i, end - i)), true);
        std::vector<std::size_t> starts{i};
        for (std::size_t k = i + 1; k < end; ++k) {
            const char16_t prev = name[k - 1], cur = name[k];
            const bool upper = text::ToLower(cur) != cur;
            const bool prevLower = text::ToUpper(prev) != prev;
            const bool prevUpper = text::ToLower(prev) != prev;
            const bool nextLower = k + 1 < end && text::ToUpper(name[k + 1]) != name[k + 1];
            // A part starts at a capital after a small letter, or at the last capital of a group
            // when a small letter follows. In "PSSession" the second letter fails both tests,
            // while the third has a capital before it and 'e' after it, so the starts are 0 and 2.
            if (upper && (prevLower || (prevUpper && nextLower))) starts.push_back(k);
        }
        // A run with a single start is the whole run itself, which has already been reported.
        if (starts.size() > 1) {
            // The end of the run serves as the start after the last part, so each part is the span
            // between two neighbouring starts.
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
            // The moved-from string is left in an unspecified state, so the clear() below is
            // needed before it collects the next word.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    // Words past the eighth are dropped. Lookup builds its whole-query name from this shortened
    // list as well.
    if (words.size() > kMaxWords) words.resize(kMaxWords);
    return words;
}

// A token and its plural or singular forms (SESSION, SESSIONS; ALIASES, ALIAS).
StringArray WordForms(const String& token) {
    // The token must be in upper case already, as ForEachPageWord delivers it, since the endings
    // are added and compared as capitals. Forms that are not real words do no harm: ScoreToken
    // skips those the vocabulary lacks.
    StringArray forms{token, token + u"S"};
    // Words of up to three letters keep their S, so DNS is not looked up as DN.
    if (token.size() > 3 && token.back() == u'S') {
        forms.push_back(token.substr(0, token.size() - 1));
        // An ES ending is taken off both ways, as the right cut depends on the word: ALIASES gives
        // ALIASE and ALIAS.
        if (token[token.size() - 2] == u'E') forms.push_back(token.substr(0, token.size() - 2));
    } else {
        forms.push_back(token + u"ES");
    }
    return forms;
}

// A word's points: a hundred per field rank, 50 more when found as typed rather than near,
// and one for each time the page holds it (up to kMaxRepeatPoints).
constexpr int Points(int rank, bool near, int count) {
    // A whole name part found as typed three times on a page gives 500 + 50 + 3 = 553, and a near
    // one 503. The value carries rank, nearness and count together, so the best one can be kept
    // with a plain maximum.
    return rank * 100 + (near ? 0 : 50) + std::min(count, kMaxRepeatPoints);
}

// Dividing by 100 undoes Points: 453 gives rank 4, a part of a name. Both name ranks are reported
// as the same field.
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

// This holds for points of a word that was found. Zero points would also read as near, so Lookup
// calls it for documents with at least one word found.
bool IsNearPoints(int points) { return points % 100 < 50; }

// How many threads a build may use.
std::size_t ThreadsAtMost() {
    constexpr std::size_t kMostThreads = 16;
    const unsigned cores = std::thread::hardware_concurrency();
    // The standard lets hardware_concurrency() return 0 when the number is not known, and the
    // outer maximum turns that into one thread.
    return std::max<std::size_t>(1, std::min<std::size_t>(kMostThreads, cores));
}

}  // namespace

String HelpLookupIndex::PageTitle(const String& html) {
    const std::size_t open = FindNoCase(html, u"<TITLE>", 0, html.size());
    if (open == String::npos) return {};
    // 7 is the length of "<TITLE>".
    const std::size_t begin = open + 7;
    const std::size_t close = FindNoCase(html, u"</TITLE>", begin, html.size());
    // An unclosed title is read to the end of the page. PlainText then decodes its references and
    // drops its tags.
    return PlainText(html, begin, close == String::npos ? html.size() : close);
}

StringArray HelpLookupIndex::PageTitles(const std::vector<const String*>& pages) {
    StringArray titles(pages.size());
    constexpr std::size_t kPagesPerThread = 256;
    // A second thread comes in from 512 pages on. With 300 pages the division gives 1, and
    // RunParallel then does the work on the calling thread.
    const std::size_t threads =
        std::max<std::size_t>(1, std::min(ThreadsAtMost(), pages.size() / kPagesPerThread));
    RunParallel(threads, [&](std::size_t t) {
        // Neighbouring slices share their computed bound, so no page is missed or done twice: 1000
        // pages on 3 threads give 0 to 333, 333 to 666 and 666 to 1000. The array already has its
        // full size, and each thread writes just its own elements.
        for (std::size_t i = pages.size() * t / threads; i < pages.size() * (t + 1) / threads; ++i)
            titles[i] = PageTitle(*pages[i]);
    });
    return titles;
}

String HelpLookupIndex::PageSynopsis(const String& html) {
    // The search is case-sensitive and expects exactly this markup. A page that writes its heading
    // differently has no synopsis here.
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
    // The section ends where the next heading block starts. The search begins one unit past this
    // heading, and with no later heading npos is cut down to the size of the page.
    const std::size_t end = std::min(Find(html, u"<DIV><STRONG>", heading + 1), html.size());
    constexpr std::u16string_view row = u"<TR><TD><P>-";
    // Each search goes on from where the last name began. A miss gives npos, which is not below
    // `end`, so it ends the loop just as a row in a later section does.
    for (std::size_t at = Find(html, row, heading); at < end; at = Find(html, row, at)) {
        at += row.size();
        std::size_t stop = at;
        while (stop < end && (text::IsAlphaNumeric(html[stop]) || html[stop] == u'_')) ++stop;
        // A row whose hyphen is followed by something other than a letter, digit or underscore
        // adds no name.
        if (stop > at) names.push_back(html.substr(at, stop - at));
    }
    return names;
}

// One thread's share of a build, with its own vocabulary, so that pages can be read without locks.
// Tokens carry numbers of this part until Finish maps them to the index's numbers through
// `toIndex`.
struct HelpLookupIndex::Part {
    std::vector<Doc> docs;  // moved into the index by AddPages
    LookupVocabulary words;
    std::vector<std::uint8_t> namePart;  // per token of this part
    // Where a token was last met, which lets AddToken find its posting for the current page
    // without a search.
    struct LastSeen {
        std::uint32_t doc;
        std::uint32_t pending;   // its posting there
        std::uint32_t postings;  // pages of this part that hold the token
    };
    std::vector<LastSeen> lastSeen;  // per token
    struct Pending {
        std::uint32_t token;  // of this part
        Posting posting;
    };
    std::vector<Pending> pending;        // in page order
    std::vector<std::uint32_t> toIndex;  // per token: the index's token, set by Finish
    std::vector<std::uint32_t> next;     // per token: where its next posting goes, by Finish

    // The calls for one page must follow each other, as FillPart makes them. Going back to an
    // earlier page would start a second posting for the same token and page.
    void AddToken(const char16_t* text, std::size_t size, std::uint32_t doc, std::uint8_t field) {
        // Counts and fields are gathered per page: the posting of a token seen before on this
        // page is where it was last seen.
        bool added = false;
        // The returned number also indexes `namePart` and `lastSeen`, so both must grow by one
        // entry whenever a token is new.
        const std::uint32_t id = words.Add(text, size, LookupVocabulary::Hash(text, size), added);
        if (added) {
            namePart.push_back(0);
            // kNone stands for no page yet, so the first comparison with a real page number fails
            // and a posting is made.
            lastSeen.push_back(LastSeen{LookupVocabulary::kNone, 0, 0});
        }
        if (field == kNamePart) namePart[id] = 1;
        LastSeen& last = lastSeen[id];
        if (last.doc == doc) {
            Posting& posting = pending[last.pending].posting;
            // Fields are bits, so one posting remembers every field of the page in which the token
            // stood. AddPostings later picks the strongest.
            posting.fields |= field;
            // The count stops at 255 instead of wrapping to 0. Nothing is lost in ranking, since
            // Points counts no more than 49 repeats.
            if (posting.count < 255) ++posting.count;
            return;
        }
        last.doc = doc;
        // The position is taken before the push below, which puts the posting exactly there.
        last.pending = static_cast<std::uint32_t>(pending.size());
        // Finish sizes each token's list from this number, so it must go up exactly when a posting
        // is added.
        ++last.postings;
        pending.push_back(Pending{id, Posting{doc, field, 1, 0}});
    }
};

void HelpLookupIndex::RunParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    // A single task runs on the calling thread, so small builds start no threads. With more, tasks
    // may run at the same time and must write to separate places.
    if (count <= 1) {
        if (count == 1) task(0);
        return;
    }
    // The threads stay from the first parallel step of a build to the end of its Finish.
    if (!m_Team || m_Team->Stopped()) {
        // The stopped team is destroyed before its successor is made, so the two do not exist side
        // by side.
        m_Team.reset();
        m_Team = std::make_unique<ThreadTeam>(ThreadsAtMost());
    }
    m_Team->Run(count, task);
}

// These members are defaulted here and not in the class because destroying the parts held in
// m_Parts needs the complete type Part, which is defined just above.
HelpLookupIndex::HelpLookupIndex() = default;
HelpLookupIndex::~HelpLookupIndex() = default;
HelpLookupIndex::HelpLookupIndex(HelpLookupIndex&&) noexcept = default;
HelpLookupIndex& HelpLookupIndex::operator=(HelpLookupIndex&&) noexcept = default;

void HelpLookupIndex::FillPart(Part& part, const PageSource* pages, std::size_t count,
                               std::uint32_t firstDoc) {
    // About one distinct word of a page for every 40 units of its HTML.
    std::size_t chars = 0;
    // A page without HTML counts as empty; its name and synopsis are indexed all the same.
    for (std::size_t i = 0; i < count; ++i) chars += pages[i].html ? pages[i].html->size() : 0;
    const std::size_t needed = part.pending.size() + chars / 32;
    // Growing to at least twice the old capacity matters when pages come one at a time into the
    // same part: reserving just what is needed would copy the postings again at nearly every page.
    if (needed > part.pending.capacity())
        part.pending.reserve(std::max(needed, 2 * part.pending.capacity()));
    part.docs.reserve(part.docs.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        const PageSource& page = pages[i];
        // This is the number the page will have in m_Docs. AddPages appends the documents in the
        // same order, which makes the postings written here point to the right ones.
        const auto id = static_cast<std::uint32_t>(firstDoc + i);
        static const String kNoPage;
        const String& html = page.html != nullptr ? *page.html : kNoPage;
        Doc doc{page.kind, page.type, page.name, {}, {}, page.synopsis, {}};
        const bool commandPage =
            page.kind == LookupKind::Command || page.kind == LookupKind::Provider;
        // For commands and providers a missing synopsis is read from the page. A given one is
        // reduced to plain text instead, as it may hold markup and line breaks.
        if (commandPage && doc.synopsis.empty()) {
            doc.synopsis = PageSynopsis(html);
        } else {
            doc.synopsis = PlainText(doc.synopsis, 0, doc.synopsis.size());
        }
        if (commandPage) doc.parameters = PageParameters(html);

        // Binds a field to AddToken and returns the callback that ForEachPageWord expects, so the
        // page text and the synopsis share one path.
        auto add = [&part, id](std::uint8_t field) {
            return [&part, id, field](const char16_t* text, std::size_t size) {
                part.AddToken(text, size, id, field);
            };
        };
        if (!html.empty()) {
            // Starting at the body keeps the title and other head text out of the page's words.
            // Without a body tag the scan starts at the end of the head, and without that at the
            // first unit.
            std::size_t begin = FindNoCase(html, u"<BODY", 0, html.size());
            if (begin == String::npos) {
                const std::size_t head = FindNoCase(html, u"</HEAD>", 0, html.size());
                begin = head == String::npos ? 0 : head;
            }
            ForEachPageWord(html.data(), html.size(), begin, add(kText));
        }
        // A synopsis read from the page has been scanned with the page text too, so its words get
        // both field bits in one posting and a higher count.
        ForEachPageWord(doc.synopsis.data(), doc.synopsis.size(), 0, add(kSynopsis));
        // Parameter names go in whole, without splitting at changes of case: ComputerName is
        // stored as COMPUTERNAME and is not found by "computer" as a parameter.
        for (const String& parameter : doc.parameters) {
            const String upper = text::ToUpper(parameter);
            part.AddToken(upper.data(), upper.size(), id, kParameter);
        }
        // Whole runs and their parts are stored alike here. AddPostings splits the name again to
        // tell them apart.
        ForEachNamePart(doc.name, [&](const String& nameWord, bool) {
            part.AddToken(nameWord.data(), nameWord.size(), id, kNamePart);
        });
        // The document is moved last, because the steps above still read its name, synopsis and
        // parameters.
        part.docs.push_back(std::move(doc));
    }
}

void HelpLookupIndex::AddPage(LookupKind kind, int type, const String& name, const String& synopsis,
                              const String& html) {
    // The page is passed by pointer and read before AddPages returns, so the caller's string need
    // not outlive this call.
    AddPages({PageSource{kind, type, name, synopsis, &html}});
}

void HelpLookupIndex::AddPages(const std::vector<PageSource>& pages) {
    if (pages.empty()) return;
    // Runs of pages of about the same amount of text, one per thread, when there is enough
    // text to be worth a thread.
    constexpr std::size_t kCharsPerThread = 1 << 19;
    std::size_t chars = 0;
    for (const PageSource& page : pages) chars += page.html != nullptr ? page.html->size() : 0;
    // One thread for each 524288 units of HTML, but no more than there are pages: 2000000 units in
    // 10 pages give at most 3 threads.
    const std::size_t threads = std::max<std::size_t>(
        1, std::min({ThreadsAtMost(), chars / kCharsPerThread, pages.size()}));
    std::vector<std::size_t> bounds{0};
    std::size_t taken = 0;
    for (std::size_t i = 0; i < pages.size() && bounds.size() < threads; ++i) {
        taken += pages[i].html != nullptr ? pages[i].html->size() : 0;
        // A run is closed once the text so far reaches its share of the total. With pages of
        // 600000, 100000 and 500000 units on 2 threads, the first page alone reaches half, and the
        // bounds become 0, 1 and 3.
        if (taken * threads >= chars * bounds.size()) bounds.push_back(i + 1);
    }
    // The last page may already have closed a run; adding the bound again would make an empty one.
    // With one thread the loop above does not run, and this makes the single run.
    if (bounds.back() != pages.size()) bounds.push_back(pages.size());

    // A single run goes on with the last part, so that page after page makes one part.
    const std::size_t runs = bounds.size() - 1;
    // Several runs get new parts instead, after the existing ones, so the parts stay in page
    // order. Finish relies on that order for the postings.
    const bool reuse = runs == 1 && !m_Parts.empty();
    const std::size_t first = reuse ? m_Parts.size() - 1 : m_Parts.size();
    for (std::size_t r = reuse ? 1 : 0; r < runs; ++r) m_Parts.push_back(std::make_unique<Part>());
    // Taken before the threads start, since m_Docs grows only after they are done. Each run adds
    // its first page's position to it.
    const auto firstDoc = static_cast<std::uint32_t>(m_Docs.size());
    RunParallel(runs, [&](std::size_t r) {
        // Each task fills a part of its own and just reads the pages. The shared tables, m_Docs
        // and m_Names, are left to the loop below.
        FillPart(*m_Parts[first + r], pages.data() + bounds[r], bounds[r + 1] - bounds[r],
                 firstDoc + static_cast<std::uint32_t>(bounds[r]));
    });
    for (std::size_t r = 0; r < runs; ++r) {
        for (Doc& doc : m_Parts[first + r]->docs) {
            // Going through the runs in order gives each document the number FillPart already used
            // for it.
            RegisterDoc(doc, static_cast<std::uint32_t>(m_Docs.size()));
            m_Docs.push_back(std::move(doc));
        }
        // The part may be used again by the next call, which must not register these documents a
        // second time.
        m_Parts[first + r]->docs.clear();
    }
}

// Derives the names a document can be found by and enters them in m_Names. Load calls it too, so
// the folded names are not part of the saved data.
void HelpLookupIndex::RegisterDoc(Doc& doc, std::uint32_t id) {
    doc.folded = text::ToUpper(doc.name);
    doc.shortFolded.clear();
    if (doc.kind == LookupKind::About && text::StartsWith(doc.folded, u"ABOUT_")) {
        // 6 is the length of "ABOUT_": about_Arrays can be looked up as ARRAYS as well as by its
        // full name.
        doc.shortFolded = doc.folded.substr(6);
    } else if (doc.kind == LookupKind::Chapter) {
        // A chapter can be found by the part after its last backslash, so a name such as
        // Guide\Setup is also entered as SETUP.
        const std::size_t slash = doc.folded.rfind(u'\\');
        if (slash != String::npos) doc.shortFolded = doc.folded.substr(slash + 1);
    }
    // Several documents may share a name, so each name leads to a list of document numbers.
    m_Names[doc.folded].push_back(id);
    if (!doc.shortFolded.empty()) m_Names[doc.shortFolded].push_back(id);
}

void HelpLookupIndex::AddAlias(const String& alias, const String& command) {
    // The pair is only kept here. Finish resolves it, so an alias may be added before the page of
    // its command.
    if (!alias.empty()) m_PendingAliases.emplace_back(text::ToUpper(alias), text::ToUpper(command));
}

void HelpLookupIndex::Finish() {
    for (const auto& [alias, command] : m_PendingAliases) {
        auto found = m_Names.find(command);
        // An alias whose command has no page is dropped, as a hit needs a document to show.
        if (found == m_Names.end()) continue;
        for (std::uint32_t doc : found->second) {
            const LookupKind kind = m_Docs[doc].kind;
            // A topic or chapter may bear the same name as a command; the alias does not lead to
            // it.
            if (kind != LookupKind::Command && kind != LookupKind::Provider) continue;
            std::vector<std::uint32_t>& docs = m_Aliases[alias];
            // The same alias may be added twice, and its list still names each document once.
            if (std::find(docs.begin(), docs.end(), doc) == docs.end()) docs.push_back(doc);
        }
    }
    m_PendingAliases.clear();
    if (m_Parts.empty()) {
        if (m_Team) m_Team->Stop();
        IndexLengths();
        return;
    }

    // One vocabulary from the parts': the first part's as it is (when the index has none
    // yet), the others' tokens looked up in it on their threads, and only the tokens it
    // lacks added, part by part, in the order they were met.
    std::size_t merged = 0;
    // Taking over the first part's vocabulary saves adding its tokens one by one. Its numbers stay
    // valid, so the mapping is the identity.
    if (m_Words.Size() == 0) {
        Part& first = *m_Parts[0];
        first.toIndex.resize(first.words.Size());
        for (std::uint32_t id = 0; id < first.toIndex.size(); ++id) first.toIndex[id] = id;
        m_Words = std::move(first.words);
        m_WordIsNamePart = std::move(first.namePart);
        merged = 1;
    }
    // What the parts hold that the index lacks, counted on their threads: room for it all is
    // made at once, without growing the vocabulary token by token.
    std::vector<std::size_t> lacking(m_Parts.size(), 0), lackingUnits(m_Parts.size(), 0);
    // The threads may search m_Words together because nothing changes it during this step. Each
    // one writes to its own part and to its own slot of the counts.
    RunParallel(m_Parts.size() - merged, [&](std::size_t r) {
        Part& part = *m_Parts[merged + r];
        part.toIndex.resize(part.words.Size());
        for (std::uint32_t id = 0; id < part.words.Size(); ++id) {
            // The hash stored with the token is used again, so its text is not hashed a second
            // time.
            part.toIndex[id] = m_Words.Find(part.words.Text(id), part.words.HashOf(id));
            if (part.toIndex[id] != LookupVocabulary::kNone) continue;
            ++lacking[merged + r];
            lackingUnits[merged + r] += part.words.Text(id).size();
        }
    });
    // This is an upper limit: a token that two parts hold and the index lacks is counted twice.
    std::size_t most = m_Words.Size(), units = m_Words.AllText().size();
    for (std::size_t p = merged; p < m_Parts.size(); ++p) {
        most += lacking[p];
        units += lackingUnits[p];
    }
    m_Words.Reserve(most, units);
    // Adding changes the shared vocabulary, so this loop runs on one thread. Going part by part
    // also makes the numbers independent of which thread finished first.
    for (std::size_t p = merged; p < m_Parts.size(); ++p) {
        Part& part = *m_Parts[p];
        for (std::uint32_t id = 0; id < part.words.Size(); ++id) {
            std::uint32_t& to = part.toIndex[id];
            // An earlier part may have added this token since the search above. Add then returns
            // the existing number with `added` false, and no second flag is pushed.
            if (to == LookupVocabulary::kNone) {
                const std::u16string_view token = part.words.Text(id);
                bool added = false;
                to = m_Words.Add(token.data(), token.size(), part.words.HashOf(id), added);
                if (added) m_WordIsNamePart.push_back(0);
            }
            // A token is a name part of the index if it is one in at least one part.
            m_WordIsNamePart[to] |= part.namePart[id];
        }
    }
    // The postings sorted by token, each token's in page order: a part's share of a token
    // follows the shares of the parts before it.
    const std::size_t tokens = m_Words.Size();
    // One entry more than there are tokens, so that token t's postings run from entry t to entry t
    // + 1 for the last token too.
    m_PostingStart.assign(tokens + 1, 0);
    // The loops go by toIndex.size() because the first part's vocabulary may have been moved into
    // the index above.
    for (const auto& part : m_Parts) {
        for (std::uint32_t id = 0; id < part->toIndex.size(); ++id)
            m_PostingStart[part->toIndex[id]] += part->lastSeen[id].postings;
    }
    std::uint32_t total = 0;
    // Turns the counts into starts in place: counts of 2, 0 and 3 become 0, 2 and 2, with 5 as the
    // closing entry.
    for (std::size_t t = 0; t < tokens; ++t) {
        const std::uint32_t count = m_PostingStart[t];
        m_PostingStart[t] = total;
        total += count;
    }
    m_PostingStart[tokens] = total;
    std::vector<std::uint32_t> next(m_PostingStart.begin(), m_PostingStart.end() - 1);
    for (const auto& part : m_Parts) {
        part->next.resize(part->toIndex.size());
        for (std::uint32_t id = 0; id < part->toIndex.size(); ++id) {
            // Reserves each part's stretch in turn. If a token starts at 10 and the first part has
            // 2 postings for it, that part writes from 10 and the next part from 12.
            std::uint32_t& at = next[part->toIndex[id]];
            part->next[id] = at;
            at += part->lastSeen[id].postings;
        }
    }
    m_PostingList.resize(total);
    // The stretches do not overlap, so the threads can fill the one list without locks. A part's
    // pending postings are in page order, and so each list comes out in ascending document order.
    RunParallel(m_Parts.size(), [&](std::size_t p) {
        Part& part = *m_Parts[p];
        for (const Part::Pending& pending : part.pending)
            m_PostingList[part.next[pending.token]++] = pending.posting;
        // Frees the part's memory on the thread that has finished with it.
        part = Part();
    });
    m_Parts.clear();
    // The threads end on their own; waiting for them is left to the destructor.
    if (m_Team) m_Team->Stop();
    IndexLengths();
}

// Groups the tokens by length for ScoreToken, which can then skip words whose length alone puts
// them too far away. Run after both Finish and Load, since these tables are not saved.
void HelpLookupIndex::IndexLengths() {
    m_WordsByLength.clear();
    m_NamePartsByLength.clear();
    for (std::uint32_t id = 0; id < m_Words.Size(); ++id) {
        const std::size_t length = m_Words.Text(id).size();
        if (m_WordsByLength.size() <= length) m_WordsByLength.resize(length + 1);
        m_WordsByLength[length].push_back(id);
        // A name part is listed in both tables, because a search through all words must find it as
        // well.
        if (m_WordIsNamePart[id] != 0) {
            if (m_NamePartsByLength.size() <= length) m_NamePartsByLength.resize(length + 1);
            m_NamePartsByLength[length].push_back(id);
        }
    }
}

void HelpLookupIndex::AddPostings(std::uint32_t token, bool near, std::vector<int>& points,
                                  bool* namePartFound) const {
    const std::u16string_view key = m_Words.Text(token);
    for (std::uint32_t k = m_PostingStart[token]; k < m_PostingStart[token + 1]; ++k) {
        const Posting& posting = m_PostingList[k];
        int rank;
        // The tests run from the strongest field down, so a token that is both in the name and in
        // the text is ranked by the name.
        if (posting.fields & kNamePart) {
            // A whole run ("ChildItem" of Get-ChildItem) beats a part of one ("Item").
            bool whole = false;
            // The posting does not say whether the token was a whole run or a part of one, so the
            // name is split again. For Get-ChildItem, CHILDITEM gets rank 5 and ITEM rank 4.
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
        // The maximum keeps forms such as SESSION and SESSIONS from adding up on one page. A near
        // word cannot lower what an exact one has given.
        if (value > slot) slot = value;
    }
}

void HelpLookupIndex::ScoreToken(const String& token, std::vector<int>& points) const {
    bool namePartFound = false;
    bool anyFound = false;
    for (const String& form : WordForms(token)) {
        const std::uint32_t id = m_Words.Find(form);
        if (id == LookupVocabulary::kNone) continue;
        anyFound = true;
        // Plural and singular forms count as found as typed, not as near.
        AddPostings(id, false, points, &namePartFound);
    }
    const std::size_t allowed = AllowedEdits(token.size());
    // Short tokens allow no edits, and a token that hit a name part needs no guesses.
    if (allowed == 0 || namePartFound) return;
    // Near words: among name parts while the word is found elsewhere; among all words when
    // it is found nowhere.
    const auto& byLength = anyFound ? m_NamePartsByLength : m_WordsByLength;
    const EditDistanceFrom from(token);
    // Words whose lengths differ by n are at least n edits apart, so just these lengths can match:
    // a token of 8 units with 1 edit allowed looks at 7 to 9. The subtraction cannot wrap, as
    // edits are allowed from 5 units on.
    const std::size_t low = token.size() - allowed;
    // An exclusive end, cut to the table when no word is that long.
    const std::size_t high = std::min(token.size() + allowed + 1, byLength.size());
    for (std::size_t length = low; length < high; ++length) {
        for (std::uint32_t id : byLength[length]) {
            const std::u16string_view word = m_Words.Text(id);
            // The token itself has been scored above as an exact form. To gives allowed + 1 for
            // anything further away, which this test drops.
            if (word == token || from.To(word, allowed) > allowed) continue;
            AddPostings(id, true, points, nullptr);
        }
    }
}

void HelpLookupIndex::ScoreWord(const String& word, std::vector<int>& points) const {
    StringArray tokens;
    // The query word is split by the rules used for the pages, so that "Get-ChildItem" becomes GET
    // and CHILDITEM, both of which the index holds.
    ForEachPageWord(word.data(), word.size(), 0, [&](const char16_t* text, std::size_t size) {
        tokens.emplace_back(text, size);
    });
    // The caller passes the same vector for each word, so the old points must go even when this
    // word turns out to have no tokens.
    std::fill(points.begin(), points.end(), 0);
    if (tokens.empty()) return;
    std::vector<int> tokenPoints(points.size());
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        // The first token writes straight into the result; later ones use a scratch vector, which
        // is cleared for each and then merged.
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

// Score, field, near flag and matched parameter are left for the caller to fill in.
LookupHit HelpLookupIndex::MakeHit(std::uint32_t doc) const {
    const Doc& d = m_Docs[doc];
    LookupHit hit;
    hit.type = d.type;
    hit.kind = d.kind;
    hit.name = d.name;
    hit.synopsis = d.synopsis;
    return hit;
}

LookupResult HelpLookupIndex::Lookup(const String& query, std::size_t limit) const {
    LookupResult result;
    const StringArray words = QueryWords(query);
    if (words.empty() || m_Docs.empty()) return result;
    String whole;
    // The joined words stand for a name with one space between them whatever the query had: "  get
    // help " gives GET HELP.
    for (const String& word : words) whole += (whole.empty() ? u"" : u" ") + text::ToUpper(word);

    const std::size_t count = m_Docs.size();
    std::vector<int> nameScore(count, 0);
    std::vector<LookupField> nameField(count, LookupField::Text);
    std::vector<bool> nameNear(count, false);
    // A document keeps its strongest name match. An equal score does not replace the first one, so
    // field and near flag always belong to the score that is kept.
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
    // Names are not kept sorted, so each one is tested. An exact match is a prefix as well, but
    // raise() leaves its higher score alone.
    for (std::uint32_t doc = 0; doc < count; ++doc) {
        const Doc& d = m_Docs[doc];
        if (text::StartsWith(d.folded, whole) ||
            (!d.shortFolded.empty() && text::StartsWith(d.shortFolded, whole))) {
            raise(doc, kNamePrefix, LookupField::NamePrefix, false);
            nameFound = true;
        }
    }
    const EditDistanceFrom fromWhole(whole);
    const std::size_t allowed = AllowedEdits(whole.size());
    // Near names are tried just when no name, alias or prefix matched, so an exact query is not
    // mixed with lookalikes.
    if (!nameFound && allowed > 0) {
        for (std::uint32_t doc = 0; doc < count; ++doc) {
            const Doc& d = m_Docs[doc];
            std::size_t distance = fromWhole.To(d.folded, allowed);
            if (!d.shortFolded.empty())
                distance = std::min(distance, fromWhole.To(d.shortFolded, allowed));
            if (distance <= allowed) {
                // "get item" is one substitution away from GET-ITEM, and its 8 units allow one
                // edit, so that page scores 7000000 - 100000 = 6900000.
                raise(doc, kNearName - static_cast<int>(distance) * kNearNameStep,
                      LookupField::Name, true);
            }
        }
    }

    // Per word: its points in each document; the words found and their sum.
    std::vector<int> wordsFound(count, 0), pointsSum(count, 0), bestPoints(count, 0);
    std::vector<int> points(count, 0);
    for (const String& word : words) {
        // ScoreWord overwrites `points`, which is why it is added up here before the next word.
        ScoreWord(word, points);
        for (std::size_t d = 0; d < count; ++d) {
            if (points[d] == 0) continue;
            ++wordsFound[d];
            pointsSum[d] += points[d];
            // Remembered for the field shown with a hit that no name match explains.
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
        // Two words found with 553 and 151 points give 20000 + 704 = 20704, ahead of 10599, the
        // best that a page with one word found can reach without a name match.
        ranked.push_back({nameScore[doc] + wordsFound[doc] * kPerWordFound + pointsSum[doc], doc});
    }
    // The total counts all matches, before `limit` cuts the list.
    result.total = ranked.size();
    // A limit of 0 means no limit.
    const std::size_t keep = limit == 0 ? ranked.size() : std::min(limit, ranked.size());
    // Equal scores go to the shorter name and then to the earlier document. As no two entries
    // compare equal, the result is fixed even though partial_sort is not stable.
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
        // A name match explains the hit better than word matches do, so its field wins.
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
            std::size_t distance = fromWhole.To(d.folded, limitEdits);
            if (!d.shortFolded.empty())
                distance = std::min(distance, fromWhole.To(d.shortFolded, limitEdits));
            if (distance <= limitEdits) near.emplace_back(distance, doc);
        }
        // Equally near names are ordered by length, and the stable sort leaves the rest in
        // document order.
        std::stable_sort(near.begin(), near.end(), [this](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return m_Docs[a.second].name.size() < m_Docs[b.second].name.size();
        });
        // The loop counts the suggestions made, not the entries seen, because names that occur
        // twice are passed over.
        for (std::size_t i = 0; i < near.size() && result.suggestions.size() < kSuggestions; ++i) {
            const String& name = m_Docs[near[i].second].name;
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
    // The hyphen is optional, so "-Path" and "Path" ask for the same thing. A lone hyphen leaves
    // nothing to match and gives no hits.
    if (!mask.empty() && mask[0] == u'-') mask.erase(0, 1);
    if (mask.empty()) return hits;
    for (std::uint32_t doc = 0; doc < m_Docs.size(); ++doc) {
        for (const String& parameter : m_Docs[doc].parameters) {
            if (!text::MatchesMask(parameter, mask)) continue;
            LookupHit hit = MakeHit(doc);
            hit.field = LookupField::Parameter;
            hit.matched = parameter;
            hits.push_back(std::move(hit));
            // One hit per document, showing its first parameter that matches.
            break;
        }
    }
    // Sorted by name without regard to case; documents of the same name stay in index order.
    std::stable_sort(hits.begin(), hits.end(), [](const LookupHit& a, const LookupHit& b) {
        return text::CompareNoCase(a.name, b.name) < 0;
    });
    return hits;
}

namespace {

// Load compares these eight bytes first and refuses data that starts differently.
constexpr char kFileMagic[8] = {'P', 'S', 'H', 'L', 'K', 'U', 'P', '2'};
constexpr std::size_t kHeaderSize = 8 + 8 + 8 + 8;  // magic, catalog key, checksum, size

// Four independent lanes of 8 bytes, so that hashing the whole catalog stays cheap.
// A checksum of `size` bytes taken in pieces: four independent lanes of 8 bytes, so that
// hashing a large file stays cheap.
class Checksummer {
  public:
    // The total size goes into the first lane, so it must be known before the first Add, and both
    // sides must give the same one.
    explicit Checksummer(std::size_t size)
        : m_Lanes{0x9E3779B97F4A7C15ull ^ size, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                  0x27D4EB2F165667C5ull} {}
    // Pieces can be cut anywhere without changing the result. Adding 40 bytes does one block and
    // carries 8; adding 30 more fills the block with 24 and carries 6, the same state as after 70
    // bytes at once.
    void Add(const char* data, std::size_t size) {
        if (m_Carried != 0) {
            const std::size_t take = std::min(size, sizeof(m_Carry) - m_Carried);
            std::memcpy(m_Carry + m_Carried, data, take);
            m_Carried += take;
            data += take;
            size -= take;
            // The piece was too small to fill the block, and its bytes wait in m_Carry.
            if (m_Carried < sizeof(m_Carry)) return;
            Blocks(m_Carry, 1);
            m_Carried = 0;
        }
        const std::size_t blocks = size / 32;
        Blocks(data, blocks);
        std::memcpy(m_Carry, data + 32 * blocks, size - 32 * blocks);
        // Fewer than 32 bytes are left here, so the carry always has room.
        m_Carried = size - 32 * blocks;
    }
    std::uint64_t Value() const {
        std::uint64_t hash = m_Lanes[0] ^ (m_Lanes[1] * 3) ^ (m_Lanes[2] * 5) ^ (m_Lanes[3] * 7);
        // The bytes that did not fill a block go in one at a time. The object is not changed, so
        // more data could still be added afterwards.
        for (std::size_t i = 0; i < m_Carried; ++i)
            hash = (hash ^ static_cast<unsigned char>(m_Carry[i])) * 0x100000001B3ull;
        return hash ^ (hash >> 31);
    }

  private:
    // Each 32 bytes go into the four lanes, eight bytes each.
    void Blocks(const char* data, std::size_t count) {
        // The lanes are worked on in local variables and written back once at the end.
        std::uint64_t a = m_Lanes[0], b = m_Lanes[1], c = m_Lanes[2], d = m_Lanes[3];
        for (std::size_t i = 0; i < count; ++i, data += 32) {
            a = Mix(a, data);
            b = Mix(b, data + 8);
            c = Mix(c, data + 16);
            d = Mix(d, data + 24);
        }
        m_Lanes[0] = a;
        m_Lanes[1] = b;
        m_Lanes[2] = c;
        m_Lanes[3] = d;
    }
    static std::uint64_t Mix(std::uint64_t lane, const char* data) {
        std::uint64_t word;
        // Copying avoids an unaligned read, as a piece may start at any address.
        std::memcpy(&word, data, 8);
        // Multiplying by an odd number and folding the high bits down can both be undone, so
        // within one lane two different words cannot give the same next state.
        lane = (lane ^ word) * 0xFF51AFD7ED558CCDull;
        lane ^= lane >> 29;
        // Kept in a general register: packed into vector registers, whose 64-bit multiplies
        // take several instructions each, the lanes would run several times slower.
#if defined(__GNUC__)
        __asm__("" : "+r"(lane));
#endif
        return lane;
    }
    std::uint64_t m_Lanes[4];
    char m_Carry[32] = {};
    std::size_t m_Carried = 0;
};

std::uint64_t Checksum(const char* data, std::size_t size) {
    Checksummer sum(size);
    sum.Add(data, size);
    return sum.Value();
}

// Collects values in the machine's own byte order, which Reader expects back. Nothing is padded or
// aligned.
class Writer {
  public:
    void U8(std::uint8_t v) { m_Bytes += static_cast<char>(v); }
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void U64(std::uint64_t v) { Raw(&v, 8); }
    // The length in units comes first and no terminator follows, so a text may hold any unit.
    void Text(const String& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        Raw(text.data(), text.size() * sizeof(char16_t));
    }
    void Raw(const void* data, std::size_t size) {
        if (size != 0) m_Bytes.append(static_cast<const char*>(data), size);
    }
    std::string& Bytes() { return m_Bytes; }

  private:
    std::string m_Bytes;
};

// Reads what Writer wrote; every read past the end sets the failure flag and gives zeros.
class Reader {
  public:
    // The bytes are borrowed and must outlive the reader.
    Reader(const char* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool Failed() const { return m_Failed; }
    // Lets a caller reject a value that was readable but makes no sense, by the same flag as a
    // read past the end.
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
        // The check keeps a damaged count from causing a huge allocation. The product is formed in
        // 64 bits, so it cannot wrap to a small number.
        const std::uint32_t n = U32();
        if (static_cast<std::uint64_t>(n) * itemSize > m_Size - m_At) m_Failed = true;
        return m_Failed ? 0 : n;
    }
    // `size` bytes into `out`, which holds them.
    void Array(void* out, std::size_t size) { Raw(out, size); }
    String Text() {
        const std::uint32_t n = Count(sizeof(char16_t));
        // After a failure the count is 0, so this gives an empty text.
        String text(n, u'\0');
        Raw(text.data(), n * sizeof(char16_t));
        return text;
    }

  private:
    void Raw(void* out, std::size_t size) {
        // m_At never exceeds m_Size, so the subtraction cannot wrap. A failed read leaves the
        // position and the output untouched, and later reads then fail as well.
        if (m_Failed || size > m_Size - m_At) {
            m_Failed = true;
            return;
        }
        if (size == 0) return;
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
    return HashBytes(text.data(), text.size() * sizeof(char16_t), hash);
}

std::uint64_t HelpLookupIndex::HashBytes(const void* data, std::size_t size, std::uint64_t hash) {
    const std::uint64_t own = Checksum(static_cast<const char*>(data), size);
    // The previous hash goes in with the new one, so calls can be chained by passing each result
    // to the next. The order of the pieces matters.
    return (hash ^ own) * 0x9E3779B97F4A7C15ull + size;
}

std::string HelpLookupIndex::Save(std::uint64_t catalogKey) const {
    std::string bytes;
    Save(catalogKey, [&bytes](const void* data, std::size_t size) {
        // The sink gathers the pieces in one string and cannot report a failure, so the result of
        // the other Save is not needed.
        if (size != 0) bytes.append(static_cast<const char*>(data), size);
        return true;
    });
    return bytes;
}

// Lays out the documents, the aliases, the vocabulary and the postings in the order in which Load
// reads them back. A change to either function needs the same change in the other.
bool HelpLookupIndex::Save(std::uint64_t catalogKey, const WriteBytes& write) const {
    Writer head;
    head.U32(static_cast<std::uint32_t>(m_Docs.size()));
    for (const Doc& d : m_Docs) {
        head.U8(static_cast<std::uint8_t>(d.kind));
        head.U32(static_cast<std::uint32_t>(d.type));
        head.Text(d.name);
        head.Text(d.synopsis);
        head.U32(static_cast<std::uint32_t>(d.parameters.size()));
        for (const String& p : d.parameters) head.Text(p);
    }
    head.U32(static_cast<std::uint32_t>(m_Aliases.size()));
    for (const auto& [alias, docs] : m_Aliases) {
        head.Text(alias);
        head.U32(static_cast<std::uint32_t>(docs.size()));
        for (std::uint32_t doc : docs) head.U32(doc);
    }
    // The vocabulary and the postings as the tables they are in memory, written from there.
    const std::size_t tokens = m_Words.Size();
    const std::u16string& text = m_Words.AllText();
    head.U32(static_cast<std::uint32_t>(tokens));
    // The last value in `head` is the size of the text, and the text is the next piece. Together
    // they read back as one string through Reader::Text.
    head.U32(static_cast<std::uint32_t>(text.size()));
    Writer middle;
    middle.U32(static_cast<std::uint32_t>(m_PostingList.size()));
    // The pieces point into `head`, `middle` and the index itself, so none of these may change
    // until the last write is done.
    const std::pair<const void*, std::size_t> pieces[] = {
        {head.Bytes().data(), head.Bytes().size()},
        {text.data(), text.size() * sizeof(char16_t)},
        {m_Words.Starts().data(), (tokens + 1) * sizeof(std::uint32_t)},
        {m_WordIsNamePart.data(), tokens},
        {middle.Bytes().data(), middle.Bytes().size()},
        {m_PostingStart.data(), (tokens + 1) * sizeof(std::uint32_t)},
        {m_PostingList.data(), m_PostingList.size() * sizeof(Posting)},
    };
    std::uint64_t size = 0;
    for (const auto& piece : pieces) size += piece.second;
    // The header stands before the data but holds its checksum, so the pieces are gone through
    // twice: once to sum and once to write.
    Checksummer sum(size);
    for (const auto& piece : pieces) sum.Add(static_cast<const char*>(piece.first), piece.second);
    Writer header;
    header.Raw(kFileMagic, sizeof(kFileMagic));
    header.U64(catalogKey);
    header.U64(sum.Value());
    header.U64(size);
    // The first write that fails ends the save, and the caller may be left with a partial output.
    // Load refuses such data, as its size does not match the header.
    if (!write(header.Bytes().data(), header.Bytes().size())) return false;
    for (const auto& piece : pieces) {
        if (piece.second != 0 && !write(piece.first, piece.second)) return false;
    }
    return true;
}

bool HelpLookupIndex::Load(const std::string& bytes, std::uint64_t catalogKey) {
    *this = HelpLookupIndex();
    // The index has been emptied above, so a refusal at this point or at the next check leaves it
    // empty, not with its former contents.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kFileMagic, 8) != 0) return false;
    Reader header(bytes.data() + 8, kHeaderSize - 8);
    // Each initializer is complete before the next one starts, so the three reads follow the order
    // in the file.
    const std::uint64_t key = header.U64(), checksum = header.U64(), size = header.U64();
    const char* payload = bytes.data() + kHeaderSize;
    // The size is compared before the checksum is computed, so truncated data is refused without
    // being hashed. A different catalog key means the index was built for other contents.
    if (key != catalogKey || size != bytes.size() - kHeaderSize ||
        checksum != Checksum(payload, bytes.size() - kHeaderSize))
        return false;

    Reader in(payload, bytes.size() - kHeaderSize);
    // A document takes at least 17 bytes: 1 for its kind and 4 each for its type, the length of
    // its name, the length of its synopsis and the number of its parameters.
    const std::uint32_t docs = in.Count(17);
    m_Docs.reserve(docs);
    for (std::uint32_t i = 0; i < docs && !in.Failed(); ++i) {
        Doc d{};
        const std::uint8_t kind = in.U8();
        // The value is checked because it becomes an enumerator. The failure ends the loop after
        // this round, and the whole index is discarded below.
        if (kind > static_cast<std::uint8_t>(LookupKind::Chapter)) in.Fail();
        d.kind = static_cast<LookupKind>(kind);
        d.type = static_cast<int>(in.U32());
        d.name = in.Text();
        d.synopsis = in.Text();
        const std::uint32_t parameters = in.Count(4);
        for (std::uint32_t k = 0; k < parameters; ++k) d.parameters.push_back(in.Text());
        // Rebuilds the folded names and the name table. It comes before the move, as it reads and
        // fills the document.
        RegisterDoc(d, i);
        m_Docs.push_back(std::move(d));
    }
    // An alias takes at least 8 bytes: the length of its text and the number of its documents.
    const std::uint32_t aliases = in.Count(8);
    for (std::uint32_t i = 0; i < aliases && !in.Failed(); ++i) {
        std::vector<std::uint32_t>& list = m_Aliases[in.Text()];
        const std::uint32_t n = in.Count(4);
        for (std::uint32_t k = 0; k < n; ++k) list.push_back(in.U32());
    }
    // A token takes at least 9 bytes: its flag and one entry in each of the two tables of starts.
    const std::uint32_t tokens = in.Count(1 + 2 * sizeof(std::uint32_t));
    String text = in.Text();
    // If reading has failed, the counts are 0 and the tables keep their zeros, so the code can run
    // on to the single check below.
    std::vector<std::uint32_t> starts(tokens + 1u, 0);
    in.Array(starts.data(), starts.size() * sizeof(std::uint32_t));
    m_WordIsNamePart.assign(tokens, 0);
    in.Array(m_WordIsNamePart.data(), tokens);
    const std::uint32_t postings = in.Count(sizeof(Posting));
    m_PostingStart.assign(tokens + 1u, 0);
    in.Array(m_PostingStart.data(), m_PostingStart.size() * sizeof(std::uint32_t));
    m_PostingList.resize(postings);
    in.Array(m_PostingList.data(), m_PostingList.size() * sizeof(Posting));

    // Bytes left over mean that the data does not have the expected layout, so they count as a
    // failure too.
    bool valid = !in.Failed() && in.AtEnd();
    for (const auto& entry : m_Aliases) {
        // These numbers are used as indexes into m_Docs without a further check at lookup, so they
        // are tested once here. The postings' document numbers are tested below for the same
        // reason.
        for (std::uint32_t doc : entry.second) valid = valid && doc < m_Docs.size();
    }
    // Every list a run of the postings, and the tokens distinct runs of their text.
    valid = valid && m_PostingStart[0] == 0 && m_PostingStart[tokens] == postings;
    // With the first start 0, the last equal to the number of postings and none falling, each
    // token's range lies inside the list.
    for (std::uint32_t i = 0; valid && i < tokens; ++i)
        valid = m_PostingStart[i] <= m_PostingStart[i + 1];
    for (const Posting& p : m_PostingList) valid = valid && p.doc < m_Docs.size();
    // The vocabulary takes over both tables and has the last word on whether they fit together.
    valid = valid && m_Words.Assign(std::move(text), std::move(starts));
    if (!valid) {
        *this = HelpLookupIndex();
        return false;
    }
    IndexLengths();
    return true;
}

// An estimate for a finished index: it goes by the capacity of the containers and leaves out the
// parts and aliases still waiting for Finish.
std::size_t HelpLookupIndex::MemoryBytes() const {
    std::size_t bytes = m_Docs.capacity() * sizeof(Doc);
    for (const Doc& d : m_Docs) {
        bytes += (d.name.capacity() + d.folded.capacity() + d.shortFolded.capacity() +
                  d.synopsis.capacity()) *
                 sizeof(char16_t);
        for (const String& p : d.parameters) bytes += sizeof(String) + p.capacity() * 2;
    }
    bytes += m_Words.MemoryBytes() + m_WordIsNamePart.capacity() +
             m_PostingStart.capacity() * sizeof(std::uint32_t) +
             m_PostingList.capacity() * sizeof(Posting);
    // A rough figure for the cost of one map entry besides its text and its list.
    constexpr std::size_t kNode = 2 * sizeof(void*) + sizeof(String);
    for (const auto& [key, docs] : m_Names)
        bytes += kNode + key.capacity() * 2 + docs.capacity() * sizeof(std::uint32_t);
    for (const auto& [key, docs] : m_Aliases)
        bytes += kNode + key.capacity() * 2 + docs.capacity() * sizeof(std::uint32_t);
    for (const auto& list : m_WordsByLength) bytes += list.capacity() * sizeof(std::uint32_t);
    for (const auto& list : m_NamePartsByLength) bytes += list.capacity() * sizeof(std::uint32_t);
    return bytes;
}

}  // namespace pshelp
