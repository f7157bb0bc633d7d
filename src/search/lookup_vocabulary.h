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
#include <string>
#include <string_view>
#include <vector>

namespace pshelp {

class LookupVocabulary {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    static std::uint64_t Hash(const char16_t* text, std::size_t size);

    // The id of a token, or kNone.
    std::uint32_t Find(std::u16string_view token) const {
        return Find(token, Hash(token.data(), token.size()));
    }
    std::uint32_t Find(std::u16string_view token, std::uint64_t hash) const;
    // The id of a token (its hash given), added when new; `added` tells which.
    std::uint32_t Add(const char16_t* text, std::size_t size, std::uint64_t hash, bool& added);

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
    // Slots for the tokens there are; false when a token is there twice.
    bool RebuildSlots();

    std::u16string m_Text;
    std::vector<std::uint32_t> m_Starts{0};
    std::vector<std::uint64_t> m_Hashes;
    std::vector<std::uint32_t> m_Slots;  // id + 1; 0 is free
};

}  // namespace pshelp
