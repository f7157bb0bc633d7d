// help_lookup.cpp: building the lookup's word index from catalog pages and ranking hits.
#include "search/help_lookup.h"

#include <algorithm>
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
constexpr int kAliasName = 9000000;
constexpr int kNamePrefix = 8000000;
constexpr int kNearName = 7000000;
constexpr int kNearNameStep = 100000;  // per edit
constexpr int kPerWordFound = 10000;   // every word found outranks any mix of fields
constexpr int kMaxRepeatPoints = 49;   // a word said more often ranks higher within its field
constexpr int kNamePartRank = 5;
constexpr int kNameSubPartRank = 4;  // a case-change part: "Item" in ChildItem
constexpr int kParameterRank = 3;
constexpr int kSynopsisRank = 2;
constexpr int kTextRank = 1;
constexpr std::size_t kMaxWords = 8;
constexpr std::size_t kMaxTokenLength = 64;
constexpr std::size_t kSuggestions = 5;

// Edits a word may be away to count: one from 5 characters, two from 9.
std::size_t AllowedEdits(std::size_t length) { return length >= 9 ? 2 : length >= 5 ? 1 : 0; }

// Levenshtein distance of a and b, or limit + 1 once it is certain to exceed limit.
std::size_t EditDistance(const String& a, const String& b, std::size_t limit) {
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    std::vector<std::size_t> row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) row[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t rowMin = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t above = row[j];
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
            rowMin = std::min(rowMin, row[j]);
        }
        if (rowMin > limit) return limit + 1;
    }
    return std::min(row[m], limit + 1);
}

bool StartsWith(const String& text, const String& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::size_t FindNoCase(const String& html, const char16_t* needle, std::size_t from,
                       std::size_t end) {
    const String key(needle);
    if (key.empty() || end < key.size()) return String::npos;
    for (std::size_t i = from; i + key.size() <= end; ++i) {
        std::size_t k = 0;
        while (k < key.size() && text::SameNoCase(html[i + k], key[k])) ++k;
        if (k == key.size()) return i;
    }
    return String::npos;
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
            flush();
            std::size_t close;
            if (html.compare(i, 4, u"<!--") == 0) {
                close = html.find(u"-->", i + 4);
                i = close == String::npos || close >= end ? end : close + 3;
                continue;
            }
            const bool style = FindNoCase(html, u"<STYLE", i, std::min(end, i + 6)) == i;
            const bool script = FindNoCase(html, u"<SCRIPT", i, std::min(end, i + 7)) == i;
            if (style || script) {
                close = FindNoCase(html, style ? u"</STYLE" : u"</SCRIPT", i, end);
                i = close == String::npos ? end : close + 2;
            }
            close = html.find(u'>', i);
            i = close == String::npos || close >= end ? end : close + 1;
        } else if (c == u'&') {
            flush();
            std::size_t k = i + 1;
            while (k < end && k < i + 12 && (text::IsAlphaNumeric(html[k]) || html[k] == u'#')) ++k;
            i = k < end && html[k] == u';' ? k + 1 : i + 1;
        } else if (text::IsAlphaNumeric(c)) {
            token += text::ToUpper(c);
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
    if (words.size() > kMaxWords) words.resize(kMaxWords);
    return words;
}

// A token and its plural or singular forms (SESSION, SESSIONS; ALIASES, ALIAS).
StringArray WordForms(const String& token) {
    StringArray forms{token, token + u"S"};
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
    return rank * 100 + (near ? 0 : 50) + std::min(count, kMaxRepeatPoints);
}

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

bool IsNearPoints(int points) { return points % 100 < 50; }

}  // namespace

String HelpLookupIndex::PageTitle(const String& html) {
    const std::size_t open = FindNoCase(html, u"<TITLE>", 0, html.size());
    if (open == String::npos) return {};
    const std::size_t begin = open + 7;
    const std::size_t close = FindNoCase(html, u"</TITLE>", begin, html.size());
    return PlainText(html, begin, close == String::npos ? html.size() : close);
}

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
    const std::size_t end = std::min(html.find(u"<DIV><STRONG>", heading + 1), html.size());
    const String row = u"<TR><TD><P>-";
    for (std::size_t at = html.find(row, heading); at < end; at = html.find(row, at)) {
        at += row.size();
        std::size_t stop = at;
        while (stop < end && (text::IsAlphaNumeric(html[stop]) || html[stop] == u'_')) ++stop;
        if (stop > at) names.push_back(html.substr(at, stop - at));
    }
    return names;
}

void HelpLookupIndex::AddToken(const String& token, std::uint32_t doc, std::uint8_t field) {
    Postings& postings = m_Postings[token];
    if (!postings.empty() && postings.back().doc == doc) {
        postings.back().fields |= field;
        if (postings.back().count < 255) ++postings.back().count;
    } else {
        postings.push_back(Posting{doc, field, 1});
    }
}

void HelpLookupIndex::AddPage(LookupKind kind, int type, const String& name, const String& synopsis,
                              const String& html) {
    const auto id = static_cast<std::uint32_t>(m_Docs.size());
    Doc doc{kind, type, name, text::ToUpper(name), {}, synopsis, {}};
    if (kind == LookupKind::About && StartsWith(doc.folded, u"ABOUT_")) {
        doc.shortFolded = doc.folded.substr(6);
    } else if (kind == LookupKind::Chapter) {
        const std::size_t slash = doc.folded.rfind(u'\\');
        if (slash != String::npos) doc.shortFolded = doc.folded.substr(slash + 1);
    }
    const bool commandPage = kind == LookupKind::Command || kind == LookupKind::Provider;
    if (commandPage && doc.synopsis.empty()) {
        doc.synopsis = PageSynopsis(html);
    } else {
        doc.synopsis = PlainText(doc.synopsis, 0, doc.synopsis.size());
    }
    if (commandPage) doc.parameters = PageParameters(html);

    if (!html.empty()) {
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
    for (const String& parameter : doc.parameters)
        AddToken(text::ToUpper(parameter), id, kParameter);
    ForEachNamePart(name, [&](const String& part, bool) {
        AddToken(part, id, kNamePart);
        m_NamePartKeys.insert(part);
    });

    m_Names[doc.folded].push_back(id);
    if (!doc.shortFolded.empty()) m_Names[doc.shortFolded].push_back(id);
    m_Docs.push_back(std::move(doc));
}

void HelpLookupIndex::AddAlias(const String& alias, const String& command) {
    if (!alias.empty()) m_PendingAliases.emplace_back(text::ToUpper(alias), text::ToUpper(command));
}

void HelpLookupIndex::Finish() {
    for (const auto& [alias, command] : m_PendingAliases) {
        auto found = m_Names.find(command);
        if (found == m_Names.end()) continue;
        for (std::uint32_t doc : found->second) {
            const LookupKind kind = m_Docs[doc].kind;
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
        m_WordsByLength[length].push_back(&key);
        if (m_NamePartKeys.count(key) != 0) {
            if (m_NamePartsByLength.size() <= length) m_NamePartsByLength.resize(length + 1);
            m_NamePartsByLength[length].push_back(&key);
        }
    }
    m_NamePartKeys.clear();
}

void HelpLookupIndex::AddPostings(const String& key, bool near, std::vector<int>& points,
                                  bool* namePartFound) const {
    const auto found = m_Postings.find(key);
    if (found == m_Postings.end()) return;
    for (const Posting& posting : found->second) {
        int rank;
        if (posting.fields & kNamePart) {
            // A whole run ("ChildItem" of Get-ChildItem) beats a part of one ("Item").
            bool whole = false;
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
    if (allowed == 0 || namePartFound) return;
    // Near words: among name parts while the word is found elsewhere; among all words when
    // it is found nowhere.
    const auto& byLength = anyFound ? m_NamePartsByLength : m_WordsByLength;
    const std::size_t low = token.size() - allowed;
    const std::size_t high = std::min(token.size() + allowed + 1, byLength.size());
    for (std::size_t length = low; length < high; ++length) {
        for (const String* word : byLength[length]) {
            if (*word == token || EditDistance(token, *word, allowed) > allowed) continue;
            AddPostings(*word, true, points, nullptr);
        }
    }
}

void HelpLookupIndex::ScoreWord(const String& word, std::vector<int>& points) const {
    StringArray tokens;
    ForEachPageWord(word, 0, word.size(), [&](const String& token) { tokens.push_back(token); });
    std::fill(points.begin(), points.end(), 0);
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
    for (const String& word : words) whole += (whole.empty() ? u"" : u" ") + text::ToUpper(word);

    const std::size_t count = m_Docs.size();
    std::vector<int> nameScore(count, 0);
    std::vector<LookupField> nameField(count, LookupField::Text);
    std::vector<bool> nameNear(count, false);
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
        ranked.push_back({nameScore[doc] + wordsFound[doc] * kPerWordFound + pointsSum[doc], doc});
    }
    result.total = ranked.size();
    const std::size_t keep = limit == 0 ? ranked.size() : std::min(limit, ranked.size());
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
        std::stable_sort(near.begin(), near.end(), [this](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return m_Docs[a.second].name.size() < m_Docs[b.second].name.size();
        });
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
    if (!mask.empty() && mask[0] == u'-') mask.erase(0, 1);
    if (mask.empty()) return hits;
    for (std::uint32_t doc = 0; doc < m_Docs.size(); ++doc) {
        for (const String& parameter : m_Docs[doc].parameters) {
            if (!text::MatchesMask(parameter, mask)) continue;
            LookupHit hit = MakeHit(doc);
            hit.field = LookupField::Parameter;
            hit.matched = parameter;
            hits.push_back(std::move(hit));
            break;
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const LookupHit& a, const LookupHit& b) {
        return text::CompareNoCase(a.name, b.name) < 0;
    });
    return hits;
}

std::size_t HelpLookupIndex::MemoryBytes() const {
    std::size_t bytes = m_Docs.capacity() * sizeof(Doc);
    for (const Doc& d : m_Docs) {
        bytes += (d.name.capacity() + d.folded.capacity() + d.shortFolded.capacity() +
                  d.synopsis.capacity()) *
                 sizeof(char16_t);
        for (const String& p : d.parameters) bytes += sizeof(String) + p.capacity() * 2;
    }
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
    for (const auto& list : m_WordsByLength) bytes += list.capacity() * sizeof(void*);
    for (const auto& list : m_NamePartsByLength) bytes += list.capacity() * sizeof(void*);
    return bytes;
}

}  // namespace pshelp
