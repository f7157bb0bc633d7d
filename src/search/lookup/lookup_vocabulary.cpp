// lookup_vocabulary.cpp: the lookup index's token table.
#include "search/lookup/lookup_vocabulary.h"

#include <algorithm>
#include <utility>

namespace pshelp {

// Probes linearly from the hash's low bits, wrapping by the mask. A free slot ends the search, and
// one is always met because at least half of them stay free.
std::uint32_t LookupVocabulary::Find(std::u16string_view token, std::uint64_t hash) const {
    if (m_Slots.empty()) return kNone;
    const std::size_t mask = m_Slots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
        const Slot& entry = m_Slots[slot];
        if (entry.id == 0) return kNone;
        if (entry.tag == tag && Same(entry.id - 1, token.data(), token.size())) return entry.id - 1;
    }
}

std::uint32_t LookupVocabulary::Append(const char16_t* text, std::size_t size, std::uint64_t hash) {
    const auto id = static_cast<std::uint32_t>(m_Hashes.size());
    m_Text.append(text, size);
    // The new end is also the next token's start, so m_Starts stays one entry longer than m_Hashes
    // and Text can read id + 1.
    m_Starts.push_back(static_cast<std::uint32_t>(m_Text.size()));
    m_Hashes.push_back(hash);
    // At most half the slots taken, so that a probe ends soon.
    if (2 * m_Hashes.size() > m_Slots.size()) {
        // The hash is already in m_Hashes, so the rebuild places this token too: the 513th grows
        // 1024 slots to 2048.
        RebuildSlots();
        return id;
    }
    const std::size_t mask = m_Slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    while (m_Slots[slot].id != 0) slot = (slot + 1) & mask;
    m_Slots[slot] = MakeSlot(id);
    return id;
}

void LookupVocabulary::Reserve(std::size_t tokens, std::size_t units) {
    m_Text.reserve(units);
    m_Starts.reserve(tokens + 1);
    m_Hashes.reserve(tokens);
    if (m_Slots.size() < 2 * tokens) RebuildSlots(tokens);
}

// The size stays a power of two, so that size - 1 works as the probe mask.
bool LookupVocabulary::RebuildSlots(std::size_t room) {
    std::size_t size = 1024;
    while (size < 2 * std::max(room, m_Hashes.size())) size *= 2;
    m_Slots.assign(size, Slot{0, 0});
    const std::size_t mask = size - 1;
    for (std::uint32_t id = 0; id < m_Hashes.size(); ++id) {
        std::size_t slot = static_cast<std::size_t>(m_Hashes[id]) & mask;
        while (m_Slots[slot].id != 0) {
            const std::uint32_t other = m_Slots[slot].id - 1;
            // Equal tokens have equal hashes and so probe the same path, where the later one meets
            // the earlier. Stopping here leaves the slots half filled; Assign then clears them.
            if (m_Hashes[other] == m_Hashes[id] && Text(other) == Text(id)) return false;
            slot = (slot + 1) & mask;
        }
        m_Slots[slot] = MakeSlot(id);
    }
    return true;
}

bool LookupVocabulary::Assign(std::u16string text, std::vector<std::uint32_t> starts) {
    Clear();
    bool valid = !starts.empty() && starts.front() == 0 && starts.back() == text.size();
    // A strict rise rules out empty tokens and, with both ends checked, keeps every start within
    // the text.
    for (std::size_t i = 0; valid && i + 1 < starts.size(); ++i) valid = starts[i] < starts[i + 1];
    if (!valid) return false;
    m_Text = std::move(text);
    m_Starts = std::move(starts);
    m_Hashes.resize(m_Starts.size() - 1);
    for (std::uint32_t id = 0; id < m_Hashes.size(); ++id) {
        const std::u16string_view token = Text(id);
        m_Hashes[id] = Hash(token.data(), token.size());
    }
    if (RebuildSlots()) return true;
    Clear();
    return false;
}

void LookupVocabulary::Clear() {
    m_Text.clear();
    // The lone 0 is the first token's start; Append adds only ends.
    m_Starts.assign(1, 0);
    m_Hashes.clear();
    m_Slots.clear();
}

// Counts capacities, so reserved but unused room is included.
std::size_t LookupVocabulary::MemoryBytes() const {
    return m_Text.capacity() * sizeof(char16_t) + m_Starts.capacity() * sizeof(std::uint32_t) +
           m_Hashes.capacity() * sizeof(std::uint64_t) + m_Slots.capacity() * sizeof(Slot);
}

}  // namespace pshelp
