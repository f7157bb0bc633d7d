// query.cpp: answering a lookup from the word index: the whole query against the names and
// aliases, each query word against the postings (as typed, its task words' alternatives,
// near words when it is found nowhere), the hits ranked by the words found, then by where
// and how strongly each was found.
#include <algorithm>
#include <cmath>

#include "search/lookup/edit_distance.h"
#include "search/lookup/help_lookup.h"
#include "search/lookup/lookup_internal.h"
#include "search/lookup/task_words.h"
#include "text/case.h"
#include "text/find.h"
#include "text/wildcard.h"

namespace pshelp {

using lookup_detail::ForEachPageWord;
using lookup_detail::kBm25Saturation;

namespace {

// Points, from the strongest: the whole query as a name, an alias, a name prefix, a near
// name; then per query word found a share that outranks any mix of the words' own points.
constexpr int kExactName = 100000000;
constexpr int kAliasName = 90000000;
constexpr int kNamePrefix = 80000000;
constexpr int kNearName = 70000000;
constexpr int kNearNameStep = 1000000;  // per edit
constexpr int kPerWordFound = 50000;    // above kMaxWords words of the most points each
// A word's own points: a level for where it was found (a whole name part over a part of one,
// a parameter, nothing for text; more when the synopsis holds it too), plus the relevance
// of the page's text to it.
constexpr double kNameWholePoints = 2000;
constexpr double kNameSubPartPoints = 1600;  // a case-change part: "Item" in ChildItem
constexpr double kParameterPoints = 700;
constexpr double kTypedParameterPoints = 4000;  // "-Name": commands with it come first
// Added to the others: the synopsis says what a page is for.
constexpr double kSynopsisPoints = 300;
constexpr double kRelevancePoints = 50;  // per unit of relevance (some 20 at most)
constexpr double kNearShare = 0.5;       // a near word counts half
// A task word's alternative, to the word as typed; and the share of the weaker of the two
// added when a page holds both.
constexpr double kAlternativeShare = 0.6;
constexpr double kBothShare = 0.25;
// Among pages that match alike, one that many pages link to: log2(1 + pages) times this.
constexpr double kLinkedPoints = 60;
constexpr std::size_t kMaxWords = 8;
constexpr std::size_t kSuggestions = 5;

// Edits a word may be away to count: one from 5 characters, two from 9.
std::size_t AllowedEdits(std::size_t length) { return length >= 9 ? 2 : length >= 5 ? 1 : 0; }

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

// The tokens of a text, upper-cased, as the index holds them.
StringArray Tokens(const String& text) {
    StringArray tokens;
    ForEachPageWord(text.data(), text.size(), 0, [&](const char16_t* unit, std::size_t size) {
        tokens.emplace_back(unit, size);
    });
    return tokens;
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

}  // namespace

struct HelpLookupIndex::QueryTerm {
    String typed;              // the words as typed, blank-separated
    StringArray alternatives;  // the task words' alternatives, each of one or more words
    bool parameter = false;    // typed with a leading '-'
    bool ignored = false;      // a word of no meaning
};

std::vector<HelpLookupIndex::QueryTerm> HelpLookupIndex::QueryTerms(const String& query) const {
    const TaskWords& table = TaskWords::Builtin();
    const StringArray words = QueryWords(query);
    // Each word's tokens joined, to hold against the table ("csv," as CSV).
    StringArray keys;
    for (const String& word : words) {
        String key;
        for (const String& token : Tokens(word)) key += (key.empty() ? u"" : u" ") + token;
        keys.push_back(key);
    }
    std::vector<QueryTerm> terms;
    for (std::size_t i = 0; i < words.size();) {
        QueryTerm term;
        term.parameter = words[i].size() > 1 && words[i][0] == u'-';
        const TaskWords::Entry* entry = term.parameter ? nullptr : table.Find(keys, i);
        const std::size_t taken = entry != nullptr ? entry->key.size() : 1;
        for (std::size_t k = i; k < i + taken; ++k)
            term.typed += (term.typed.empty() ? u"" : u" ") + text::ToUpper(words[k]);
        if (entry != nullptr) term.alternatives = entry->alternatives;
        // A number is a value the question gives ("wait 5 seconds"), not what it is about.
        const bool number =
            !keys[i].empty() && std::all_of(keys[i].begin(), keys[i].end(), [](char16_t c) {
                return (c >= u'0' && c <= u'9') || c == u' ';
            });
        term.ignored = taken == 1 && !term.parameter && (number || table.IsIgnored(keys[i]));
        terms.push_back(std::move(term));
        i += taken;
    }
    const bool meaning =
        std::any_of(terms.begin(), terms.end(), [](const QueryTerm& t) { return !t.ignored; });
    if (meaning) {
        terms.erase(std::remove_if(terms.begin(), terms.end(),
                                   [](const QueryTerm& t) { return t.ignored; }),
                    terms.end());
    }
    return terms;
}

bool HelpLookupIndex::FoundNowhere(const String& token) const {
    for (const String& form : WordForms(token)) {
        if (m_Words.Find(form) != LookupVocabulary::kNone) return false;
    }
    return true;
}

void HelpLookupIndex::AddPostings(std::uint32_t token, bool parameter,
                                  std::vector<TokenFind>& finds) const {
    const std::uint32_t first = m_PostingStart[token], last = m_PostingStart[token + 1];
    // Inverse document frequency: a word few pages hold tells more.
    const double pages = static_cast<double>(m_Docs.size());
    const double holding = static_cast<double>(last - first);
    const double rarity = std::log(1.0 + (pages - holding + 0.5) / (holding + 0.5));
    for (std::uint32_t k = first; k < last; ++k) {
        const Posting& posting = m_PostingList[k];
        TokenFind& find = finds[posting.doc];
        find.found = true;
        if (posting.fields & kNamePart) {
            // A whole run ("ChildItem" of Get-ChildItem) beats a part of one ("Item").
            const bool whole = (posting.fields & kWholeNamePart) != 0;
            const double level = whole ? kNameWholePoints : kNameSubPartPoints;
            if (level > find.level) {
                find.level = level;
                find.field = LookupField::NamePart;
            }
        }
        if (posting.fields & kParameter) {
            const double level = parameter ? kTypedParameterPoints : kParameterPoints;
            if (level > find.level) {
                find.level = level;
                find.field = LookupField::Parameter;
            }
        }
        if (posting.fields & kSynopsis) {
            find.synopsis = true;
            if (find.level == 0) find.field = LookupField::Synopsis;
        }
        const double frequency = posting.weighted;
        const double relevance =
            rarity * frequency * (kBm25Saturation + 1) / (frequency + m_LengthTerm[posting.doc]);
        find.relevance = std::max(find.relevance, relevance);
    }
}

void HelpLookupIndex::ScoreToken(const String& token, bool parameter,
                                 std::vector<WordPoints>& points, bool allowNear) const {
    // The forms of the token count as one word: the strongest field any of them is in, the
    // synopsis when any is there, the best relevance.
    std::vector<TokenFind> finds(points.size());
    bool anyFound = false;
    for (const String& form : WordForms(token)) {
        const std::uint32_t id = m_Words.Find(form);
        if (id == LookupVocabulary::kNone) continue;
        anyFound = true;
        AddPostings(id, parameter, finds);
    }
    // Near words only for a token found nowhere as typed: a word that some page holds is
    // taken to be meant.
    const std::size_t allowed = AllowedEdits(token.size());
    const bool near = !anyFound && allowNear && allowed > 0;
    if (near) {
        const EditDistanceFrom from(token);
        const std::size_t low = token.size() - allowed;
        const std::size_t high = std::min(token.size() + allowed + 1, m_WordsByLength.size());
        for (std::size_t length = low; length < high; ++length) {
            for (std::uint32_t id : m_WordsByLength[length]) {
                const std::u16string_view word = m_Words.Text(id);
                if (word == token || from.To(word, allowed) > allowed) continue;
                AddPostings(id, parameter, finds);
            }
        }
    }
    for (std::size_t d = 0; d < finds.size(); ++d) {
        const TokenFind& find = finds[d];
        if (!find.found) continue;
        double value =
            find.level + (find.synopsis ? kSynopsisPoints : 0) + kRelevancePoints * find.relevance;
        if (near) value *= kNearShare;
        points[d] = WordPoints{std::max(1, static_cast<int>(value)), find.field, near};
    }
}

void HelpLookupIndex::ScoreWords(const String& words, bool parameter, double share, bool allowNear,
                                 std::vector<WordPoints>& points) const {
    const StringArray tokens = Tokens(words);
    std::fill(points.begin(), points.end(), WordPoints{});
    if (tokens.empty()) return;
    std::vector<WordPoints> tokenPoints;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (t == 0) {
            ScoreToken(tokens[t], parameter, points, allowNear);
            continue;
        }
        tokenPoints.assign(points.size(), WordPoints{});
        ScoreToken(tokens[t], parameter, tokenPoints, allowNear);
        // Every token of the words must be there; they count as their weakest.
        for (std::size_t d = 0; d < points.size(); ++d) {
            if (tokenPoints[d].points < points[d].points) points[d] = tokenPoints[d];
        }
    }
    if (share != 1.0) {
        for (WordPoints& slot : points) {
            if (slot.points != 0) slot.points = std::max(1, static_cast<int>(slot.points * share));
        }
    }
}

void HelpLookupIndex::ScoreTerm(const QueryTerm& term, std::vector<WordPoints>& points) const {
    // A word the table knows is taken as meant: its alternatives, not near words, widen it.
    ScoreWords(term.typed, term.parameter, 1.0, term.alternatives.empty(), points);
    if (term.alternatives.empty()) return;
    std::vector<WordPoints> widened(points.size()), other;
    for (const String& alternative : term.alternatives) {
        other.assign(points.size(), WordPoints{});
        ScoreWords(alternative, false, kAlternativeShare, false, other);
        for (std::size_t d = 0; d < points.size(); ++d)
            widened[d].points = std::max(widened[d].points, other[d].points);
    }
    for (std::size_t d = 0; d < points.size(); ++d) {
        // The stronger of the word and its best alternative, and a share of the weaker: a
        // page that holds both is more about the word. The fields of a hit name where the
        // word as typed was found, so one found through an alternative alone is a page of
        // text about the word, not a name or parameter of it.
        const int typed = points[d].points, other = widened[d].points;
        if (other == 0) continue;
        const int weaker = std::min(typed, other);
        if (other > typed) points[d] = WordPoints{other, LookupField::Text, false};
        points[d].points += static_cast<int>(kBothShare * weaker);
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
    const std::vector<QueryTerm> terms = QueryTerms(query);
    // Near names for a query of one word (it may be a misspelt name), or when a word is
    // found nowhere as typed: several known words mean those words, not a name that looks
    // like them.
    bool unknownWord = words.size() == 1;
    for (const QueryTerm& term : terms) {
        if (!term.alternatives.empty()) continue;
        for (const String& token : Tokens(term.typed))
            unknownWord = unknownWord || FoundNowhere(token);
    }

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
        if (text::StartsWith(d.folded, whole) ||
            (!d.shortFolded.empty() && text::StartsWith(d.shortFolded, whole))) {
            raise(doc, kNamePrefix, LookupField::NamePrefix, false);
            nameFound = true;
        }
    }
    const EditDistanceFrom fromWhole(whole);
    const std::size_t allowed = AllowedEdits(whole.size());
    if (!nameFound && unknownWord && allowed > 0) {
        for (std::uint32_t doc = 0; doc < count; ++doc) {
            const Doc& d = m_Docs[doc];
            std::size_t distance = fromWhole.To(d.folded, allowed);
            if (!d.shortFolded.empty())
                distance = std::min(distance, fromWhole.To(d.shortFolded, allowed));
            if (distance <= allowed) {
                raise(doc, kNearName - static_cast<int>(distance) * kNearNameStep,
                      LookupField::Name, true);
            }
        }
    }

    // Per term: its points in each document; the terms found, their sum and the best.
    std::vector<int> wordsFound(count, 0), pointsSum(count, 0);
    std::vector<WordPoints> best(count);
    std::vector<WordPoints> points(count);
    for (const QueryTerm& term : terms) {
        ScoreTerm(term, points);
        for (std::size_t d = 0; d < count; ++d) {
            if (points[d].points == 0) continue;
            ++wordsFound[d];
            pointsSum[d] += points[d].points;
            if (points[d].points > best[d].points) best[d] = points[d];
        }
    }

    struct Ranked {
        int score;
        std::uint32_t doc;
    };
    std::vector<Ranked> ranked;
    for (std::uint32_t doc = 0; doc < count; ++doc) {
        if (nameScore[doc] == 0 && wordsFound[doc] == 0) continue;
        const int linked =
            wordsFound[doc] == 0
                ? 0
                : static_cast<int>(kLinkedPoints * std::log2(1.0 + m_Docs[doc].linkedFrom));
        ranked.push_back(
            {nameScore[doc] + wordsFound[doc] * kPerWordFound + pointsSum[doc] + linked, doc});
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
            hit.field = best[doc].field;
            hit.nearMatch = best[doc].near;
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

}  // namespace pshelp
