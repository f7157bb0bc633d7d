// about_pattern_matcher.h: finds every occurrence of many UTF-16 patterns in one scan of a
// text (an Aho-Corasick automaton), for linking known names on about pages.
//
//   AboutPatternMatcher matcher;
//   int id = matcher.Add(u"Get-Item");
//   matcher.Build();
//   AboutPatternMatcher::Occurrences found;
//   matcher.FindAll(page, found);  // found.Starts(id): every start of "Get-Item", ascending
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

class AboutPatternMatcher {
  public:
    // The occurrences of one scan, grouped by pattern.
    class Occurrences {
      public:
        // Start positions of pattern `id` in ascending order; overlapping occurrences included.
        const std::uint32_t* begin(int id) const { return m_Starts.data() + m_First[id]; }
        const std::uint32_t* end(int id) const { return m_Starts.data() + m_First[id + 1]; }

      private:
        friend class AboutPatternMatcher;
        std::vector<std::uint32_t> m_First;   // pattern id -> index into m_Starts; one more
        std::vector<std::uint32_t> m_Starts;  // grouped by pattern, ascending within a group
    };

    AboutPatternMatcher();

    // Adds a pattern and returns its id; an equal pattern added before keeps its id. An empty
    // pattern is not added and gives -1. Only before Build.
    int Add(const String& pattern);
    // Prepares the automaton; Add may not be called afterwards.
    void Build();

    int PatternCount() const { return static_cast<int>(m_Lengths.size()); }
    std::size_t PatternLength(int id) const { return m_Lengths[id]; }

    // Every occurrence of every pattern in `text`. Texts longer than 4 G code units are not
    // supported (positions are 32-bit).
    void FindAll(const String& text, Occurrences& found) const;

  private:
    static constexpr std::uint32_t kRoot = 0;

    // One step of the automaton from `state` on `c`.
    std::uint32_t Step(std::uint32_t state, char16_t c) const;
    // The child of `state` on `c` in the compiled trie, or kNone.
    std::uint32_t Child(std::uint32_t state, char16_t c) const;

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::unordered_map<String, int> m_Ids;
    std::vector<std::size_t> m_Lengths;  // pattern id -> length
    bool m_Built;

    // Trie while patterns are added: (node << 16 | unit) -> child.
    std::unordered_map<std::uint64_t, std::uint32_t> m_Edges;
    std::vector<std::int32_t> m_NodePattern;  // node -> pattern ending here, or -1
    // Compiled automaton: children of node n are m_EdgeUnit/m_EdgeTarget[m_EdgeFirst[n] ..
    // m_EdgeFirst[n + 1]), sorted by unit; the root's children also sit in m_RootNext.
    std::vector<std::uint32_t> m_EdgeFirst;
    std::vector<char16_t> m_EdgeUnit;
    std::vector<std::uint32_t> m_EdgeTarget;
    std::vector<std::uint32_t> m_RootNext;  // 65536 entries; kRoot where the root has no child
    std::vector<std::uint32_t> m_Fail;      // longest proper suffix that is a trie node
    std::vector<std::uint32_t> m_Output;    // nearest node on the fail chain ending a pattern
};

}  // namespace pshelp
