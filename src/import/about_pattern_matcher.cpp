// about_pattern_matcher.cpp: the Aho-Corasick automaton over UTF-16 code units.
#include "import/about_pattern_matcher.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace pshelp {

// Finds all added patterns in a text in one left-to-right scan. Add grows a trie held in a hash
// map, Build flattens it into sorted arrays and computes the fail and output links, and FindAll
// walks the text through Step and groups the hits by pattern. The calls must come in that order:
// Add refuses patterns after Build, and FindAll reports nothing before it. The constructor creates
// node 0, the root, which ends no pattern because empty ones are refused.
AboutPatternMatcher::AboutPatternMatcher() : m_Built(false) { m_NodePattern.push_back(-1); }

int AboutPatternMatcher::Add(const String& pattern) {
    if (pattern.empty() || m_Built) return -1;
    auto known = m_Ids.find(pattern);
    if (known != m_Ids.end()) return known->second;

    std::uint32_t node = kRoot;
    for (char16_t unit : pattern) {
        // The unit fills the low 16 bits and the node the bits above, so no two pairs share a key:
        // node 3 with unit 0x41 gives 0x30041.
        const std::uint64_t key = (static_cast<std::uint64_t>(node) << 16) | unit;
        auto edge = m_Edges.find(key);
        if (edge != m_Edges.end()) {
            node = edge->second;
        } else {
            const auto child = static_cast<std::uint32_t>(m_NodePattern.size());
            m_NodePattern.push_back(-1);
            m_Edges.emplace(key, child);
            node = child;
        }
    }
    const int id = static_cast<int>(m_Lengths.size());
    m_NodePattern[node] = id;
    m_Lengths.push_back(pattern.size());
    m_Ids.emplace(pattern, id);
    return id;
}

void AboutPatternMatcher::Build() {
    if (m_Built) return;
    m_Built = true;
    const std::size_t nodeCount = m_NodePattern.size();

    // Compile the edges into per-node ranges sorted by code unit.
    std::vector<std::tuple<std::uint32_t, char16_t, std::uint32_t>> edges;
    edges.reserve(m_Edges.size());
    for (const auto& edge : m_Edges) {
        edges.emplace_back(static_cast<std::uint32_t>(edge.first >> 16),
                           static_cast<char16_t>(edge.first & 0xFFFF), edge.second);
    }
    m_Edges.clear();
    // Orders by node, then by unit: the first makes each node's edges one range, the second is
    // what the binary search in Child needs.
    std::sort(edges.begin(), edges.end());
    m_EdgeFirst.assign(nodeCount + 1, 0);
    // Counts go one slot up so that the running sum turns them into range starts: 2, 0 and 1 edges
    // for nodes 0 to 2 give 0,2,0,1 and then 0,2,2,3.
    for (const auto& edge : edges) ++m_EdgeFirst[std::get<0>(edge) + 1];
    for (std::size_t n = 0; n < nodeCount; ++n) m_EdgeFirst[n + 1] += m_EdgeFirst[n];
    m_EdgeUnit.resize(edges.size());
    m_EdgeTarget.resize(edges.size());
    for (std::size_t e = 0; e < edges.size(); ++e) {
        m_EdgeUnit[e] = std::get<1>(edges[e]);
        m_EdgeTarget[e] = std::get<2>(edges[e]);
    }
    // Must be filled before the loop below, whose Step calls read it.
    m_RootNext.assign(0x10000, kRoot);
    for (std::uint32_t e = m_EdgeFirst[kRoot]; e < m_EdgeFirst[kRoot + 1]; ++e) {
        m_RootNext[m_EdgeUnit[e]] = m_EdgeTarget[e];
    }

    // Failure and output links, breadth first so that shallower nodes are done first.
    m_Fail.assign(nodeCount, kRoot);
    m_Output.assign(nodeCount, kNone);
    std::vector<std::uint32_t> queue;
    queue.reserve(nodeCount);
    queue.push_back(kRoot);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t node = queue[head];
        for (std::uint32_t e = m_EdgeFirst[node]; e < m_EdgeFirst[node + 1]; ++e) {
            const std::uint32_t child = m_EdgeTarget[e];
            // A child of the root fails to the root; calling Step there would return the child
            // itself, and its fail link would loop.
            const std::uint32_t fail = node == kRoot ? kRoot : Step(m_Fail[node], m_EdgeUnit[e]);
            m_Fail[child] = fail;
            // With patterns "she" and "he", the node ending "she" points to the one ending "he",
            // so both are reported at the same end.
            m_Output[child] = m_NodePattern[fail] >= 0 ? fail : m_Output[fail];
            queue.push_back(child);
        }
    }
}

std::uint32_t AboutPatternMatcher::Child(std::uint32_t state, char16_t c) const {
    const char16_t* first = m_EdgeUnit.data() + m_EdgeFirst[state];
    const char16_t* last = m_EdgeUnit.data() + m_EdgeFirst[state + 1];
    const char16_t* found = std::lower_bound(first, last, c);
    if (found == last || *found != c) return kNone;
    return m_EdgeTarget[static_cast<std::size_t>(found - m_EdgeUnit.data())];
}

std::uint32_t AboutPatternMatcher::Step(std::uint32_t state, char16_t c) const {
    for (;;) {
        // The root has an answer for every unit, and fail links lead to ever shallower nodes, so
        // the loop ends.
        if (state == kRoot) return m_RootNext[c];
        const std::uint32_t child = Child(state, c);
        if (child != kNone) return child;
        state = m_Fail[state];
    }
}

void AboutPatternMatcher::FindAll(const String& text, Occurrences& found) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;  // (pattern, start)
    if (m_Built && !m_Lengths.empty()) {
        std::uint32_t state = kRoot;
        for (std::size_t i = 0; i < text.size(); ++i) {
            state = Step(state, text[i]);
            std::uint32_t node = m_NodePattern[state] >= 0 ? state : m_Output[state];
            for (; node != kNone; node = m_Output[node]) {
                const auto id = static_cast<std::uint32_t>(m_NodePattern[node]);
                // Here i is the last unit of the match: "he" ending at 2 in "she" starts at 2 + 1
                // - 2 = 1.
                hits.emplace_back(id, static_cast<std::uint32_t>(i + 1 - m_Lengths[id]));
            }
        }
    }

    // Group by pattern; a stable counting sort keeps each group in text order.
    const std::size_t patternCount = m_Lengths.size();
    found.m_First.assign(patternCount + 1, 0);
    for (const auto& hit : hits) ++found.m_First[hit.first + 1];
    for (std::size_t p = 0; p < patternCount; ++p) found.m_First[p + 1] += found.m_First[p];
    found.m_Starts.resize(hits.size());
    // Write cursors, copied so that m_First keeps the range starts while they advance.
    std::vector<std::uint32_t> next(found.m_First.begin(), found.m_First.end() - 1);
    for (const auto& hit : hits) found.m_Starts[next[hit.first]++] = hit.second;
}

}  // namespace pshelp
