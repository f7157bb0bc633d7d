// replace.cpp: one-pass replacement for wide and 8-bit strings.
#include "text/replace.h"

namespace pshelp {
namespace text {

namespace {

// Matches are sought only in the original text, so inserted text is never replaced again: "a" to
// "aa" ends.
template <typename Text, typename View>
void ReplaceEvery(Text& text, View from, View to) {
    // An empty `from` would match without advancing, and the loop would never end.
    if (from.empty()) return;
    std::size_t found = text.find(from.data(), 0, from.size());
    if (found == Text::npos) return;
    Text result;
    result.reserve(text.size());
    std::size_t copied = 0;
    while (found != Text::npos) {
        result.append(text, copied, found - copied);
        result.append(to.data(), to.size());
        // Matches don't overlap: "aaa" with "aa" to "b" gives "ba".
        copied = found + from.size();
        found = text.find(from.data(), copied, from.size());
    }
    result.append(text, copied, Text::npos);
    // `text` is unchanged until here, so `from` and `to` may view into it.
    text.swap(result);
}

}  // namespace

void ReplaceAll(String& text, std::u16string_view from, std::u16string_view to) {
    ReplaceEvery(text, from, to);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    ReplaceEvery(text, from, to);
}

}  // namespace text
}  // namespace pshelp
