// query.cpp: answering a lookup from the word index: the whole query against the names and
// aliases, each query word against the postings (as typed, else near words), the hits ranked.
#include <algorithm>

#include "search/lookup/edit_distance.h"
#include "search/lookup/help_lookup.h"
#include "search/lookup/lookup_internal.h"
#include "text/case.h"
#include "text/find.h"
#include "text/wildcard.h"

namespace pshelp {

using lookup_detail::ForEachNamePart;
using lookup_detail::ForEachPageWord;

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

void HelpLookupIndex::AddPostings(std::uint32_t token, bool near, std::vector<int>& points,
                                  bool* namePartFound) const {
    const std::u16string_view key = m_Words.Text(token);
    for (std::uint32_t k = m_PostingStart[token]; k < m_PostingStart[token + 1]; ++k) {
        const Posting& posting = m_PostingList[k];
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
        const std::uint32_t id = m_Words.Find(form);
        if (id == LookupVocabulary::kNone) continue;
        anyFound = true;
        AddPostings(id, false, points, &namePartFound);
    }
    const std::size_t allowed = AllowedEdits(token.size());
    if (allowed == 0 || namePartFound) return;
    // Near words: among name parts while the word is found elsewhere; among all words when
    // it is found nowhere.
    const auto& byLength = anyFound ? m_NamePartsByLength : m_WordsByLength;
    const EditDistanceFrom from(token);
    const std::size_t low = token.size() - allowed;
    const std::size_t high = std::min(token.size() + allowed + 1, byLength.size());
    for (std::size_t length = low; length < high; ++length) {
        for (std::uint32_t id : byLength[length]) {
            const std::u16string_view word = m_Words.Text(id);
            if (word == token || from.To(word, allowed) > allowed) continue;
            AddPostings(id, true, points, nullptr);
        }
    }
}

void HelpLookupIndex::ScoreWord(const String& word, std::vector<int>& points) const {
    StringArray tokens;
    ForEachPageWord(word.data(), word.size(), 0, [&](const char16_t* text, std::size_t size) {
        tokens.emplace_back(text, size);
    });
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
        if (text::StartsWith(d.folded, whole) ||
            (!d.shortFolded.empty() && text::StartsWith(d.shortFolded, whole))) {
            raise(doc, kNamePrefix, LookupField::NamePrefix, false);
            nameFound = true;
        }
    }
    const EditDistanceFrom fromWhole(whole);
    const std::size_t allowed = AllowedEdits(whole.size());
    if (!nameFound && allowed > 0) {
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
