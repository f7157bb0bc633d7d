// close_words.cpp: the nearest of a few words, by edits or as a prefix.
#include "close_words.h"

#include <algorithm>

#include "ascii.h"

namespace cli {

// Finds the nearest of a few words by edit distance, keeping a single table row in place of the
// whole table. CloseWord measures the candidates in turn, returns at once on an exact match, and
// gives an empty string rather than guess between two equally near ones.
std::size_t WordDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the previous row's value here, while row[j - 1] already belongs
            // to this row.
            const std::size_t above = row[j];
            const bool same = LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]);
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string CloseWord(const std::string& typed, const std::vector<std::string>& candidates) {
    const std::size_t limit = typed.size() <= 3 ? 1 : 2;
    std::string best;
    // Starting one past the limit keeps farther words out: "shwo" is 2 edits from "show", which is
    // below 3.
    std::size_t bestDistance = limit + 1;
    bool tie = false;
    for (const std::string& candidate : candidates) {
        std::size_t distance = WordDistance(typed, candidate);
        // A beginning of 3 letters or more counts as one edit away.
        if (typed.size() >= 3 && typed.size() < candidate.size() &&
            StartsWithNoCaseAscii(candidate, typed))
            distance = std::min<std::size_t>(distance, 1);
        if (distance == 0) return candidate;
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance) {
            // The flag is provisional, since a nearer candidate later clears it.
            tie = true;
        }
    }
    return tie ? std::string() : best;
}

}  // namespace cli
