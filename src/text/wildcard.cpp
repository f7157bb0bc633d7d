// wildcard.cpp: wildcard matching of names against '*' and '?' masks, ignoring case.
#include "text/wildcard.h"

#include "text/case.h"

namespace pshelp {
namespace text {

namespace {

bool MatchesPlain(const String& name, const String& mask) {
    // Greedy match with backtracking to the last '*': linear in practice, no recursion.
    std::size_t n = 0, m = 0;
    std::size_t starMask = String::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || ToUpper(mask[m]) == ToUpper(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != String::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

}  // namespace

bool MatchesMask(const String& name, const String& mask) {
    if (MatchesPlain(name, mask)) return true;
    const std::size_t n = mask.size();
    return n >= 2 && mask[n - 2] == u'.' && mask[n - 1] == u'*' &&
           MatchesPlain(name, mask.substr(0, n - 2));
}

}  // namespace text
}  // namespace pshelp
