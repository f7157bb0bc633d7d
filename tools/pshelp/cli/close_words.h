// close_words.h: the word of a small set closest to a mistyped one, for the did-you-mean of
// pshelp's own commands and options ("shwo" for "show", "--ful" for "--full").
//
//   const std::string near = CloseWord("shwo", {"show", "search", "list"});   // "show"
#pragma once

#include <string>
#include <vector>

namespace cli {

// The Levenshtein distance of two words, ASCII letters compared without regard to case.
std::size_t WordDistance(const std::string& a, const std::string& b);

// The candidate nearest to `typed`: at most 2 edits away (1 for a word of up to 3 letters),
// or one that `typed` begins (a word of 3 letters or more); "" when none is, or when two are
// equally near.
std::string CloseWord(const std::string& typed, const std::vector<std::string>& candidates);

}  // namespace cli
