// lookup_internal.h: what the lookup's own files share and no caller sees: the scanners of
// page words and name parts (inline here, as they are the build's per-character loops) and
// how many threads a build may use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "htmlpage/help_page.h"
#include "platform/platform.h"
#include "pshelp/types.h"
#include "text/case.h"
#include "text/char_class.h"
#include "text/find.h"

namespace pshelp {
namespace lookup_detail {

constexpr std::size_t kMaxTokenLength = 64;

// The text relevance (BM25): term frequency saturating by k1, pages' lengths evened by b.
constexpr double kBm25Saturation = 1.6;
constexpr double kBm25LengthWeight = 0.5;

// The first occurrence of needle in text[from, end), or end.
inline std::size_t FindUntil(const char16_t* text, std::size_t end, std::u16string_view needle,
                             std::size_t from) {
    if (from >= end) return end;
    const std::size_t at = text::FindText(text, end, needle.data(), needle.size(), from);
    return at == text::kNotFound ? end : at;
}

// ASCII units for the page scan: other, a letter or digit, the start of a tag, of a
// character reference; and their upper case.
enum : std::uint8_t { kOther = 0, kWord = 1, kTagOpen = 2, kReference = 3 };
struct AsciiTable {
    std::uint8_t kind[128];
    char16_t upper[128];
    constexpr AsciiTable() : kind(), upper() {
        for (int c = 0; c < 128; ++c) {
            const bool digit = c >= '0' && c <= '9';
            const bool lower = c >= 'a' && c <= 'z', capital = c >= 'A' && c <= 'Z';
            kind[c] = digit || lower || capital ? kWord
                      : c == '<'                ? kTagOpen
                      : c == '&'                ? kReference
                                                : kOther;
            upper[c] = static_cast<char16_t>(lower ? c - 0x20 : c);
        }
    }
};
inline constexpr AsciiTable kAscii;

// Letters and digits, with ASCII decided inline.
inline bool IsTokenCharacter(char16_t c) {
    if (c < 0x80) return kAscii.kind[c] == kWord;
    return text::IsAlphaNumeric(c);
}

// Calls add(text, size) for each run of letters and digits, upper-cased, in the visible
// text of html[begin, size): tags, comments, style and script elements and character
// references are skipped. Runs longer than kMaxTokenLength are left out.
template <typename Add>
void ForEachPageWord(const char16_t* html, std::size_t size, std::size_t begin, Add add) {
    char16_t token[kMaxTokenLength];
    std::size_t length = 0;  // of the run so far, which may exceed the buffer
    auto flush = [&]() {
        if (length != 0 && length <= kMaxTokenLength)
            add(static_cast<const char16_t*>(token), length);
        length = 0;
    };
    const std::size_t end = size;
    std::size_t i = begin;
    while (i < end) {
        const char16_t c = html[i];
        if (c < 0x80) {
            switch (kAscii.kind[c]) {
                case kWord: {
                    // The rest of an ASCII run in one loop: most of a page's words are ASCII.
                    char16_t d = c;
                    do {
                        if (length < kMaxTokenLength) token[length] = kAscii.upper[d];
                        ++length;
                        ++i;
                    } while (i < end && (d = html[i]) < 0x80 && kAscii.kind[d] == kWord);
                    continue;
                }
                case kOther:
                    flush();
                    ++i;
                    continue;
                case kReference: {
                    flush();
                    std::size_t k = i + 1;
                    while (k < end && k < i + 12 && (IsTokenCharacter(html[k]) || html[k] == u'#'))
                        ++k;
                    i = k < end && html[k] == u';' ? k + 1 : i + 1;
                    continue;
                }
                default:
                    break;
            }
            // A tag, a comment, or a style or script element.
            flush();
            if (end - i >= 4 && html[i + 1] == u'!' && html[i + 2] == u'-' && html[i + 3] == u'-') {
                const std::size_t close = FindUntil(html, end, u"-->", i + 4);
                i = close >= end ? end : close + 3;
                continue;
            }
            const char16_t next = i + 1 < end ? static_cast<char16_t>(html[i + 1] | 0x20) : 0;
            const bool style =
                next == u's' && FindTagNoCase(html, u"<STYLE", i, std::min(end, i + 6)) == i;
            const bool script =
                next == u's' && FindTagNoCase(html, u"<SCRIPT", i, std::min(end, i + 7)) == i;
            if (style || script) {
                const std::size_t close =
                    FindTagNoCase(html, style ? u"</STYLE" : u"</SCRIPT", i, end);
                i = close == String::npos ? end : close + 2;
            }
            // Tags are short: a plain loop finds their end sooner than a vector search.
            while (i < end && html[i] != u'>') ++i;
            i = i >= end ? end : i + 1;
        } else if (text::IsAlphaNumeric(c)) {
            if (length < kMaxTokenLength) token[length] = text::ToUpper(c);
            ++length;
            ++i;
        } else {
            flush();
            ++i;
        }
    }
    flush();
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

// How many threads a build may use: no more than the processors the process may run on.
inline std::size_t ThreadsAtMost() {
    constexpr std::size_t kMostThreads = 16;
    const unsigned cores = platform::AvailableProcessors();
    return std::max<std::size_t>(1, std::min<std::size_t>(kMostThreads, cores));
}

}  // namespace lookup_detail
}  // namespace pshelp
