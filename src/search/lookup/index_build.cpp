// index_build.cpp: building the lookup's word index from catalog pages: the pages' words
// gathered in parts on the build's threads, then merged into one vocabulary and its postings.
#include <algorithm>
#include <memory>

#include "htmlpage/help_page.h"
#include "search/lookup/help_lookup.h"
#include "search/lookup/lookup_internal.h"
#include "text/case.h"
#include "text/find.h"

namespace pshelp {

namespace {

// The description of a command or provider page, else the long description of an about
// topic (as its text file names it, in either case).
PageRange DescriptionRange(const String& html) {
    for (const char16_t* heading :
         {kDescriptionHeading, u"LONG DESCRIPTION", u"Long Description"}) {
        const PageRange range = FindSection(html, heading);
        if (range.found) return range;
    }
    return PageRange{};
}

// The names of the help items `html` links to, upper-cased, each once and never the page's
// own (`self`, upper-cased), appended to `links`.
void AddLinks(const String& html, const String& self, std::vector<String>& links) {
    const std::u16string_view scheme(kHelpLinkScheme);
    const std::size_t first = links.size();
    // The vector search of the text helpers: a page is long between its links.
    auto next = [&](std::size_t from) {
        const std::size_t at =
            text::FindText(html.data(), html.size(), scheme.data(), scheme.size(), from);
        return at == text::kNotFound ? String::npos : at;
    };
    for (std::size_t at = next(0); at != String::npos; at = next(at)) {
        at += scheme.size();
        const std::size_t end = html.find_first_of(u"\"<>", at);
        if (end == String::npos) break;
        String name = text::ToUpper(html.substr(at, end - at));
        if (name.empty() || name == self) continue;
        if (std::find(links.begin() + static_cast<std::ptrdiff_t>(first), links.end(), name) ==
            links.end())
            links.push_back(std::move(name));
    }
}

// Items appended in blocks that never move: the room grows with what was added, without the
// copy and the unused part of an array that doubles (the postings of a build are its
// largest table).
template <typename T>
class BlockList {
  public:
    T& operator[](std::size_t i) { return m_Blocks[i >> kShift][i & (kBlock - 1)]; }
    std::size_t size() const { return m_Size; }
    void push_back(const T& item) {
        if ((m_Size >> kShift) == m_Blocks.size()) m_Blocks.emplace_back(new T[kBlock]);
        (*this)[m_Size++] = item;
    }
    // Calls f(item) for each item in order.
    template <typename F>
    void ForEach(F f) const {
        for (std::size_t b = 0; b < m_Blocks.size(); ++b) {
            const std::size_t n = std::min(kBlock, m_Size - (b << kShift));
            for (std::size_t i = 0; i < n; ++i) f(m_Blocks[b][i]);
        }
    }

  private:
    static constexpr std::size_t kShift = 12;
    static constexpr std::size_t kBlock = std::size_t{1} << kShift;
    std::vector<std::unique_ptr<T[]>> m_Blocks;
    std::size_t m_Size = 0;
};

// Room in `items` for `more` items, at least doubling it when it grows: pages added one by
// one then cost no copy each.
template <typename T>
void ReserveMore(std::vector<T>& items, std::size_t more) {
    const std::size_t needed = items.size() + more;
    if (needed > items.capacity()) items.reserve(std::max(needed, 2 * items.capacity()));
}

}  // namespace

using lookup_detail::ForEachNamePart;
using lookup_detail::ForEachPageWord;
using lookup_detail::kBm25LengthWeight;
using lookup_detail::kBm25Saturation;
using lookup_detail::ThreadsAtMost;

struct HelpLookupIndex::Part {
    std::vector<Doc> docs;  // moved into the index by AddPages
    LookupVocabulary words;
    std::vector<std::uint8_t> namePart;  // per token of this part
    struct LastSeen {
        std::uint32_t doc;
        std::uint32_t pending;   // its posting there
        std::uint32_t postings;  // pages of this part that hold the token
    };
    std::vector<LastSeen> lastSeen;  // per token
    // A posting without its document: the pages' postings follow each other, the first of
    // page k at pageStarts[k].
    struct Pending {
        std::uint32_t token;  // of this part
        std::uint8_t fields;
        std::uint8_t count;
        std::uint16_t weighted;
    };
    BlockList<Pending> pending;             // in page order
    std::uint32_t firstDoc = 0;             // the document of its first page
    std::vector<std::uint32_t> pageStarts;  // per page: its first posting in `pending`
    std::vector<std::uint32_t> toIndex;     // per token: the index's token, set by Finish
    std::vector<std::uint32_t> next;        // per token: where its next posting goes, by Finish
    std::vector<String> links;              // the items the pages link to, upper-cased, each
                                            // once per page

    // The weight of a word in each field, for the relevance of text: the synopsis over the
    // description over the rest of the page; names and parameters rank by their own levels.
    static std::uint16_t Weight(std::uint8_t field) {
        return field == kSynopsis ? 5 : field == kDescription ? 2 : field == kText ? 1 : 0;
    }

    void AddToken(const char16_t* text, std::size_t size, std::uint32_t doc, std::uint8_t field) {
        // Counts and fields are gathered per page: the posting of a token seen before on this
        // page is where it was last seen.
        bool added = false;
        const std::uint32_t id = words.Add(text, size, LookupVocabulary::Hash(text, size), added);
        if (added) {
            namePart.push_back(0);
            lastSeen.push_back(LastSeen{LookupVocabulary::kNone, 0, 0});
        }
        if (field & kNamePart) namePart[id] = 1;
        const std::uint16_t weight = Weight(field);
        docs.back().length += weight;
        LastSeen& last = lastSeen[id];
        if (last.doc == doc) {
            Pending& posting = pending[last.pending];
            posting.fields |= field;
            if (posting.count < 255) ++posting.count;
            posting.weighted = static_cast<std::uint16_t>(
                std::min<unsigned>(65535u, unsigned{posting.weighted} + weight));
            return;
        }
        last.doc = doc;
        last.pending = static_cast<std::uint32_t>(pending.size());
        ++last.postings;
        pending.push_back(Pending{id, field, 1, weight});
    }
};

void HelpLookupIndex::RunParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count <= 1) {
        if (count == 1) task(0);
        return;
    }
    // The threads stay from the first parallel step of a build to the end of its Finish.
    if (!m_Team || m_Team->Stopped()) {
        m_Team.reset();
        m_Team = std::make_unique<ThreadTeam>(ThreadsAtMost());
    }
    m_Team->Run(count, task);
}

HelpLookupIndex::HelpLookupIndex() = default;
HelpLookupIndex::~HelpLookupIndex() = default;
HelpLookupIndex::HelpLookupIndex(HelpLookupIndex&&) noexcept = default;
HelpLookupIndex& HelpLookupIndex::operator=(HelpLookupIndex&&) noexcept = default;

void HelpLookupIndex::FillPart(Part& part, const PageSource* pages, std::size_t count,
                               std::uint32_t firstDoc) {
    ReserveMore(part.docs, count);
    for (std::size_t i = 0; i < count; ++i) {
        const PageSource& page = pages[i];
        const auto id = static_cast<std::uint32_t>(firstDoc + i);
        static const String kNoPage;
        const String& html = page.html != nullptr ? *page.html : kNoPage;
        Doc doc{page.kind, page.type, page.name, {}, {}, page.synopsis, {}};
        const bool commandPage =
            page.kind == LookupKind::Command || page.kind == LookupKind::Provider;
        if (commandPage && doc.synopsis.empty()) {
            doc.synopsis = PageSynopsis(html);
        } else {
            doc.synopsis = PlainText(doc.synopsis, 0, doc.synopsis.size());
        }
        if (commandPage) doc.parameters = PageParameters(html);
        // Kept for good: without the room that building them left.
        doc.synopsis.shrink_to_fit();
        doc.parameters.shrink_to_fit();
        part.docs.push_back(std::move(doc));
        Doc& added = part.docs.back();
        if (part.pageStarts.empty()) part.firstDoc = id;
        part.pageStarts.push_back(static_cast<std::uint32_t>(part.pending.size()));

        auto add = [&part, id](std::uint8_t field) {
            return [&part, id, field](const char16_t* text, std::size_t size) {
                part.AddToken(text, size, id, field);
            };
        };
        if (!html.empty()) {
            // The description section (an about topic's long description) apart from the
            // rest; a section starts and ends at a tag, so no word is cut.
            const std::size_t body = PageBodyStart(html);
            const PageRange description = DescriptionRange(html);
            if (description.found && description.begin >= body) {
                ForEachPageWord(html.data(), description.begin, body, add(kText));
                ForEachPageWord(html.data(), description.end, description.begin, add(kDescription));
                ForEachPageWord(html.data(), html.size(), description.end, add(kText));
            } else {
                ForEachPageWord(html.data(), html.size(), body, add(kText));
            }
        }
        ForEachPageWord(added.synopsis.data(), added.synopsis.size(), 0, add(kSynopsis));
        for (const String& parameter : added.parameters) {
            const String upper = text::ToUpper(parameter);
            part.AddToken(upper.data(), upper.size(), id, kParameter);
        }
        ForEachNamePart(added.name, [&](const String& nameWord, bool whole) {
            part.AddToken(nameWord.data(), nameWord.size(), id,
                          whole ? kNamePart | kWholeNamePart : kNamePart);
        });
        AddLinks(html, text::ToUpper(added.name), part.links);
    }
}

void HelpLookupIndex::AddPage(LookupKind kind, int type, const String& name, const String& synopsis,
                              const String& html) {
    AddPages({PageSource{kind, type, name, synopsis, &html}});
}

void HelpLookupIndex::AddPages(const std::vector<PageSource>& pages) {
    if (pages.empty()) return;
    // Runs of pages of about the same amount of text, one per thread, when there is enough
    // text to be worth a thread.
    constexpr std::size_t kCharsPerThread = 1 << 19;
    std::size_t chars = 0;
    for (const PageSource& page : pages) chars += page.html != nullptr ? page.html->size() : 0;
    const std::size_t threads = std::max<std::size_t>(
        1, std::min({ThreadsAtMost(), chars / kCharsPerThread, pages.size()}));
    std::vector<std::size_t> bounds{0};
    std::size_t taken = 0;
    for (std::size_t i = 0; i < pages.size() && bounds.size() < threads; ++i) {
        taken += pages[i].html != nullptr ? pages[i].html->size() : 0;
        if (taken * threads >= chars * bounds.size()) bounds.push_back(i + 1);
    }
    if (bounds.back() != pages.size()) bounds.push_back(pages.size());

    // A single run goes on with the last part, so that page after page makes one part.
    const std::size_t runs = bounds.size() - 1;
    const bool reuse = runs == 1 && !m_Parts.empty();
    const std::size_t first = reuse ? m_Parts.size() - 1 : m_Parts.size();
    for (std::size_t r = reuse ? 1 : 0; r < runs; ++r) m_Parts.push_back(std::make_unique<Part>());
    const auto firstDoc = static_cast<std::uint32_t>(m_Docs.size());
    RunParallel(runs, [&](std::size_t r) {
        FillPart(*m_Parts[first + r], pages.data() + bounds[r], bounds[r + 1] - bounds[r],
                 firstDoc + static_cast<std::uint32_t>(bounds[r]));
    });
    ReserveMore(m_Docs, pages.size());
    for (std::size_t r = 0; r < runs; ++r) {
        for (Doc& doc : m_Parts[first + r]->docs) {
            RegisterDoc(doc, static_cast<std::uint32_t>(m_Docs.size()));
            m_Docs.push_back(std::move(doc));
        }
        // Moved out: their room goes too.
        std::vector<Doc>().swap(m_Parts[first + r]->docs);
    }
}

void HelpLookupIndex::RegisterDoc(Doc& doc, std::uint32_t id) {
    doc.folded = text::ToUpper(doc.name);
    doc.shortFolded.clear();
    if (doc.kind == LookupKind::About && text::StartsWith(doc.folded, u"ABOUT_")) {
        doc.shortFolded = doc.folded.substr(6);
    } else if (doc.kind == LookupKind::Chapter) {
        const std::size_t slash = doc.folded.rfind(u'\\');
        if (slash != String::npos) doc.shortFolded = doc.folded.substr(slash + 1);
    }
    m_Names[doc.folded].push_back(id);
    if (!doc.shortFolded.empty()) m_Names[doc.shortFolded].push_back(id);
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
    if (m_Parts.empty()) {
        if (m_Team) m_Team->Stop();
        IndexLengths();
        return;
    }

    // One vocabulary from the parts': the first part's as it is (when the index has none
    // yet), the others' tokens looked up in it on their threads, and only the tokens it
    // lacks added, part by part, in the order they were met.
    std::size_t merged = 0;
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
    RunParallel(m_Parts.size() - merged, [&](std::size_t r) {
        Part& part = *m_Parts[merged + r];
        part.toIndex.resize(part.words.Size());
        for (std::uint32_t id = 0; id < part.words.Size(); ++id) {
            part.toIndex[id] = m_Words.Find(part.words.Text(id), part.words.HashOf(id));
            if (part.toIndex[id] != LookupVocabulary::kNone) continue;
            ++lacking[merged + r];
            lackingUnits[merged + r] += part.words.Text(id).size();
        }
    });
    std::size_t most = m_Words.Size(), units = m_Words.AllText().size();
    for (std::size_t p = merged; p < m_Parts.size(); ++p) {
        most += lacking[p];
        units += lackingUnits[p];
    }
    m_Words.Reserve(most, units);
    for (std::size_t p = merged; p < m_Parts.size(); ++p) {
        Part& part = *m_Parts[p];
        for (std::uint32_t id = 0; id < part.words.Size(); ++id) {
            std::uint32_t& to = part.toIndex[id];
            if (to == LookupVocabulary::kNone) {
                const std::u16string_view token = part.words.Text(id);
                bool added = false;
                to = m_Words.Add(token.data(), token.size(), part.words.HashOf(id), added);
                if (added) m_WordIsNamePart.push_back(0);
            }
            m_WordIsNamePart[to] |= part.namePart[id];
        }
    }
    // How many pages link to each item: a page that many others point to is one that
    // readers are sent to.
    for (const auto& part : m_Parts) {
        for (const String& link : part->links) {
            auto found = m_Names.find(link);
            if (found == m_Names.end() || found->second.empty()) continue;
            ++m_Docs[found->second.front()].linkedFrom;
        }
    }
    // The postings sorted by token, each token's in page order: a part's share of a token
    // follows the shares of the parts before it.
    const std::size_t tokens = m_Words.Size();
    m_PostingStart.assign(tokens + 1, 0);
    for (const auto& part : m_Parts) {
        for (std::uint32_t id = 0; id < part->toIndex.size(); ++id)
            m_PostingStart[part->toIndex[id]] += part->lastSeen[id].postings;
    }
    std::uint32_t total = 0;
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
            std::uint32_t& at = next[part->toIndex[id]];
            part->next[id] = at;
            at += part->lastSeen[id].postings;
        }
    }
    m_PostingList.resize(total);
    RunParallel(m_Parts.size(), [&](std::size_t p) {
        Part& part = *m_Parts[p];
        std::size_t page = 0;
        std::size_t at = 0;
        part.pending.ForEach([&](const Part::Pending& pending) {
            while (page + 1 < part.pageStarts.size() && part.pageStarts[page + 1] <= at) ++page;
            m_PostingList[part.next[pending.token]++] =
                Posting{part.firstDoc + static_cast<std::uint32_t>(page), pending.fields,
                        pending.count, pending.weighted};
            ++at;
        });
        part = Part();
    });
    m_Parts.clear();
    // The threads end on their own; waiting for them is left to the destructor.
    if (m_Team) m_Team->Stop();
    IndexLengths();
}

void HelpLookupIndex::IndexLengths() {
    m_WordsByLength.clear();
    for (std::uint32_t id = 0; id < m_Words.Size(); ++id) {
        const std::size_t length = m_Words.Text(id).size();
        if (m_WordsByLength.size() <= length) m_WordsByLength.resize(length + 1);
        m_WordsByLength[length].push_back(id);
    }
    double total = 0;
    for (const Doc& doc : m_Docs) total += doc.length;
    m_AverageLength = m_Docs.empty() || total == 0 ? 1 : total / static_cast<double>(m_Docs.size());
    m_LengthTerm.resize(m_Docs.size());
    for (std::size_t d = 0; d < m_Docs.size(); ++d) {
        m_LengthTerm[d] = static_cast<float>(
            kBm25Saturation *
            (1 - kBm25LengthWeight + kBm25LengthWeight * m_Docs[d].length / m_AverageLength));
    }
}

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
    constexpr std::size_t kNode = 2 * sizeof(void*) + sizeof(String);
    for (const auto& [key, docs] : m_Names)
        bytes += kNode + key.capacity() * 2 + docs.capacity() * sizeof(std::uint32_t);
    for (const auto& [key, docs] : m_Aliases)
        bytes += kNode + key.capacity() * 2 + docs.capacity() * sizeof(std::uint32_t);
    for (const auto& list : m_WordsByLength) bytes += list.capacity() * sizeof(std::uint32_t);
    bytes += m_LengthTerm.capacity() * sizeof(float);
    return bytes;
}

}  // namespace pshelp
