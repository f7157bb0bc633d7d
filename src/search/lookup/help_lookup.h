// help_lookup.h: the word index behind the ranked lookup: tokens of names, synopses,
// parameter names and page text, each posting the strongest field it came from.
//
//   HelpLookupIndex index;
//   index.AddPage(LookupKind::Command, 2, u"Get-ChildItem", u"", html);
//   index.AddAlias(u"gci", u"Get-ChildItem");
//   index.Finish();
//   LookupResult found = index.Lookup(u"childitm", 20);  // Get-ChildItem, a near match
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pshelp/HelpLookup.h"
#include "pshelp/types.h"
#include "search/lookup/lookup_vocabulary.h"
#include "search/lookup/thread_team.h"

namespace pshelp {

class HelpLookupIndex {
  public:
    // An item to add; `html` stays valid until AddPages returns.
    struct PageSource {
        LookupKind kind;
        int type;
        String name;
        String synopsis;
        const String* html;  // may be null: a name-only item
    };

    HelpLookupIndex();
    ~HelpLookupIndex();
    HelpLookupIndex(HelpLookupIndex&&) noexcept;
    HelpLookupIndex& operator=(HelpLookupIndex&&) noexcept;

    // Adds one item in catalog order. `html` may be empty (a name-only item). For a command
    // or provider page an empty synopsis is read from the page's Synopsis section, and its
    // parameter names from the Parameters section.
    void AddPage(LookupKind kind, int type, const String& name, const String& synopsis,
                 const String& html);
    // AddPage for each of `pages` in order; large batches are read on several threads.
    void AddPages(const std::vector<PageSource>& pages);
    // An alias of a command added before or after it; unknown commands are ignored.
    void AddAlias(const String& alias, const String& command);
    // Sorts what the lookups read; call once after the last Add.
    void Finish();

    // The hits for `query`, best first, at most `limit` of them (0: all).
    LookupResult Lookup(const String& query, std::size_t limit) const;
    // Commands with a parameter matching `pattern` ('*' and '?', without regard to case; a
    // leading '-' is ignored), by name; `matched` of each hit is its first such parameter.
    std::vector<LookupHit> FindParameter(const String& pattern) const;

    // The index as the bytes of its file: a header with `catalogKey` (what tells the catalog
    // it was built from) and a checksum, then the items, aliases and postings.
    std::string Save(std::uint64_t catalogKey) const;
    // The same bytes handed to `write` in pieces, without a copy of the tables; false when a
    // write returned false.
    using WriteBytes = std::function<bool(const void* data, std::size_t size)>;
    bool Save(std::uint64_t catalogKey, const WriteBytes& write) const;
    // Replaces this index with the one in `bytes`; false, and the index left empty, when the
    // bytes are not a whole index file of this format built from `catalogKey`.
    bool Load(const std::string& bytes, std::uint64_t catalogKey);

    // Folds `text` into `hash`: chained over everything an index is built from, it gives the
    // catalog key that tells whether a saved index still fits.
    static std::uint64_t HashText(const String& text, std::uint64_t hash);
    static std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t hash);
    // The checksum that a file's header holds for its payload of `size` bytes.
    static std::uint64_t PayloadChecksum(const char* payload, std::size_t size);

    std::size_t Size() const { return m_Docs.size(); }
    // The bytes the index holds, roughly (its strings and tables).
    std::size_t MemoryBytes() const;

    // The title of each page (htmlpage's PageTitle), on several threads when there are many.
    StringArray PageTitles(const std::vector<const String*>& pages);

  private:
    struct Doc {
        LookupKind kind;
        int type;
        String name;
        String folded;       // upper-cased name
        String shortFolded;  // about topics without ABOUT_, chapters without MANUAL\ (or empty)
        String synopsis;
        StringArray parameters;
        std::uint32_t length = 0;      // its words, each counted by the weight of its field
        std::uint32_t linkedFrom = 0;  // pages that link to it
    };
    enum FieldBit : std::uint8_t {
        kNamePart = 1,
        kParameter = 2,
        kSynopsis = 4,
        kText = 8,
        kDescription = 16,
        kWholeNamePart = 32,  // with kNamePart: a whole run of the name ("ChildItem")
    };
    struct Posting {
        std::uint32_t doc;
        std::uint8_t fields;
        std::uint8_t count;      // occurrences in the document, at most 255
        std::uint16_t weighted;  // occurrences, each by the weight of its field (at most 65535)
    };
    // A query word's standing in one document: its points, the strongest field it was found
    // in, and whether only near words found it.
    struct WordPoints {
        int points = 0;
        LookupField field = LookupField::Text;
        bool near = false;
    };
    struct QueryTerm;
    // The words of a run of pages, gathered apart from the index (on a thread of its own)
    // and merged into it by Finish.
    struct Part;

    // Adds the pages to `part`, whose first one is the document `firstDoc`.
    static void FillPart(Part& part, const PageSource* pages, std::size_t count,
                         std::uint32_t firstDoc);
    // Fills the folded names and the name table of a document.
    void RegisterDoc(Doc& doc, std::uint32_t id);
    // The by-length word lists for near matches, and the average document length.
    void IndexLengths();
    // The query's terms: its words, task words joined and expanded, words of no meaning
    // left out unless there is nothing else.
    std::vector<QueryTerm> QueryTerms(const String& query) const;
    // Points of one term for each document (0: not found there).
    void ScoreTerm(const QueryTerm& term, std::vector<WordPoints>& points) const;
    // Points of the tokens of `words` (all required) for each document, times `share`.
    // Near words count only where `allowNear`.
    void ScoreWords(const String& words, bool parameter, double share, bool allowNear,
                    std::vector<WordPoints>& points) const;
    // Points of one token: as typed (and its plural or singular), else near words when it is
    // found nowhere and `allowNear`.
    void ScoreToken(const String& token, bool parameter, std::vector<WordPoints>& points,
                    bool allowNear) const;
    // What the forms of one token found in a document, gathered before they become points.
    struct TokenFind {
        double level = 0;      // of the strongest field
        double relevance = 0;  // of the text, the best form's
        LookupField field = LookupField::Text;
        bool synopsis = false;
        bool found = false;
    };
    void AddPostings(std::uint32_t token, bool parameter, std::vector<TokenFind>& finds) const;
    // Whether no form of the token (as typed, plural or singular) is in the index.
    bool FoundNowhere(const String& token) const;
    LookupHit MakeHit(std::uint32_t doc) const;
    // Calls task(0) .. task(count - 1) on the build's threads (started at the first call).
    void RunParallel(std::size_t count, const std::function<void(std::size_t)>& task);

    std::vector<Doc> m_Docs;
    LookupVocabulary m_Words;
    std::vector<std::uint8_t> m_WordIsNamePart;  // per token: 1 when a part of some name
    // Postings of token i: m_PostingList[m_PostingStart[i], m_PostingStart[i + 1]), by doc.
    std::vector<std::uint32_t> m_PostingStart{0};
    std::vector<Posting> m_PostingList;
    std::unordered_map<String, std::vector<std::uint32_t>> m_Names;  // exact and short names
    std::unordered_map<String, std::vector<std::uint32_t>> m_Aliases;
    std::vector<std::pair<String, String>> m_PendingAliases;
    std::vector<std::unique_ptr<Part>> m_Parts;  // pages added since the last Finish
    std::unique_ptr<ThreadTeam> m_Team;          // from the first parallel step to Finish
    // Vocabulary by length, for near matches.
    std::vector<std::vector<std::uint32_t>> m_WordsByLength;
    double m_AverageLength = 1;
    // Per document: the BM25 length term k1 * (1 - b + b * length / average length).
    std::vector<float> m_LengthTerm;
};

}  // namespace pshelp
