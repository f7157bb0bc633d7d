// patterns.cpp: wildcard patterns, through the engine's mask matching.
#include "patterns.h"

#include "text/utf8.h"
#include "text/wildcard.h"

namespace cli {

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    return pshelp::text::MatchesMask(pshelp::text::Utf8ToUtf16(name),
                                     pshelp::text::Utf8ToUtf16(pattern));
}

}  // namespace cli
