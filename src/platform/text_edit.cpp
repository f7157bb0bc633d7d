// text_edit.cpp: replacing every occurrence of a text, for the page and description rules.
#include "platform/platform.h"

namespace pshelp {
namespace platform {

void ReplaceAll(String& text, const String& from, const String& to) {
    if (from.empty()) return;
    std::size_t found = text.find(from);
    if (found == String::npos) return;
    String result;
    result.reserve(text.size());
    std::size_t copied = 0;
    while (found != String::npos) {
        result.append(text, copied, found - copied);
        result += to;
        copied = found + from.size();
        found = text.find(from, copied);
    }
    result.append(text, copied, String::npos);
    text.swap(result);
}

}  // namespace platform
}  // namespace pshelp
