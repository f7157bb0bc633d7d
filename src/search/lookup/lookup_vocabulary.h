// lookup_vocabulary.h: the distinct tokens of the lookup index, back to back in one text and
// found by their hash through open-addressed slots; each has a dense id, in the order it was
// first added.
//
//   LookupVocabulary words;
//   bool added = false;
//   const std::uint32_t id = words.Add(text, size, LookupVocabulary::Hash(text, size), added);
//   if (words.Find(u"CHILDITEM") == id) ...;
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace pshelp {

class LookupVocabulary {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    static std::uint64_t Hash(const char16_t* text, std::size_t size) {
        // Eight bytes at a time: tokens are short, and this runs for every word of every page.
        constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
        std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ size;
        std::size_t i = 0;
        for (; i + 4 <= size; i += 4) {
            std::uint64_t word;
            std::memcpy(&word, text + i, 8);
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 32;
        }
        if (i < size) {
            // The last one to three units as a little-endian copy would place them, by
            // shifts: a copy of a size known only here is a library call.
            std::uint64_t word = 0;
            for (std::size_t k = 0; i + k < size; ++k)
                word |= static_cast<std::uint64_t>(text[i + k]) << (16 * k);
            hash = (hash ^ word) * kMultiplier;
        }
        hash ^= hash >> 29;
        hash *= 0xC4CEB9FE1A85EC53ull;
        return hash ^ (hash >> 32);
    }

    // The id of a token, or kNone.
    std::uint32_t Find(std::u16string_view token) const {
        return Find(token, Hash(token.data(), token.size()));
    }
    std::uint32_t Find(std::u16string_view token, std::uint64_t hash) const;
    // The id of a token (its hash given), added when new; `added` tells which.
    std::uint32_t Add(const char16_t* text, std::size_t size, std::uint64_t hash, bool& added) {
        if (!m_Slots.empty()) {
            const std::size_t mask = m_Slots.size() - 1;
            const auto tag = static_cast<std::uint32_t>(hash >> 32);
            for (std::size_t slot = static_cast<std::size_t>(hash) & mask;;
                 slot = (slot + 1) & mask) {
                const Slot& entry = m_Slots[slot];
                if (entry.id == 0) break;
                if (entry.tag == tag && Same(entry.id - 1, text, size)) {
                    added = false;
                    return entry.id - 1;
                }
            }
        }
        added = true;
        return Append(text, size, hash);
    }

    // Room for `tokens` tokens of `units` units in all, so that adding them moves nothing.
    void Reserve(std::size_t tokens, std::size_t units);

    std::size_t Size() const { return m_Hashes.size(); }
    std::uint64_t HashOf(std::uint32_t id) const { return m_Hashes[id]; }
    std::u16string_view Text(std::uint32_t id) const {
        return std::u16string_view(m_Text).substr(m_Starts[id], m_Starts[id + 1] - m_Starts[id]);
    }
    // All tokens back to back, and where each starts (one more entry: the end).
    const std::u16string& AllText() const { return m_Text; }
    const std::vector<std::uint32_t>& Starts() const { return m_Starts; }
    // Replaces the tokens with `text` cut at `starts`; false, and the vocabulary left empty,
    // unless the starts rise from 0 to the text's end and cut it into distinct tokens.
    bool Assign(std::u16string text, std::vector<std::uint32_t> starts);
    void Clear();

    std::size_t MemoryBytes() const;

  private:
    struct Slot {
        std::uint32_t tag;  // the hash's high half
        std::uint32_t id;   // id + 1; 0 is free
    };
    // Compared inline, eight bytes at a time: tokens are short, and a library call for each
    // word of each page costs more than the comparison.
    bool Same(std::uint32_t id, const char16_t* text, std::size_t size) const {
        const std::uint32_t start = m_Starts[id];
        if (m_Starts[id + 1] - start != size) return false;
        const char16_t* stored = m_Text.data() + start;
        std::size_t i = 0;
        for (; i + 4 <= size; i += 4) {
            std::uint64_t a, b;
            std::memcpy(&a, stored + i, 8);
            std::memcpy(&b, text + i, 8);
            if (a != b) return false;
        }
        for (; i < size; ++i) {
            if (stored[i] != text[i]) return false;
        }
        return true;
    }
    Slot MakeSlot(std::uint32_t id) const {
        return Slot{static_cast<std::uint32_t>(m_Hashes[id] >> 32), id + 1};
    }
    // Adds a token known to be new.
    std::uint32_t Append(const char16_t* text, std::size_t size, std::uint64_t hash);
    // Slots for the tokens there are, or for `room` tokens when more; false when a token is
    // there twice.
    bool RebuildSlots(std::size_t room = 0);

    std::u16string m_Text;
    std::vector<std::uint32_t> m_Starts{0};
    std::vector<std::uint64_t> m_Hashes;
    std::vector<Slot> m_Slots;
};

}  // namespace pshelp
