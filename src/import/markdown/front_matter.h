// front_matter.h: the YAML block between two "---" lines at the top of a markdown help file,
// read by yaml-cpp into its keys and values.
//
//   markdown::FrontMatter front;
//   markdown::SourceProblem problem;
//   if (!markdown::ReadFrontMatter(text, front, problem)) report(problem.description,
//   problem.line); std::string file = front.Value("external help file");   // keys match without
//   regard to case
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pshelp {
namespace markdown {

// Why a file was not read as a help page, and where.
struct SourceProblem {
    enum Kind {
        kNotHelpPage,     // markdown, but no help page (no front matter naming help)
        kBadFrontMatter,  // the front matter is not closed or not YAML
        kIncompletePage,  // a cmdlet page without its title or its SYNOPSIS section
    };
    Kind kind = kNotHelpPage;
    const char* description = "";  // a static English text
    int line = 0;                  // counted from 1; 0 when no line is to blame
    int column = 0;                // counted from 1 in characters; 0 when unknown
};

struct FrontMatter {
    struct Entry {
        std::string key;
        std::string value;              // a scalar's text; "" for a list, a map or null
        std::vector<std::string> list;  // the scalars of a list value
        bool isList = false;
    };

    bool present = false;  // the text starts with a "---" line
    std::vector<Entry> entries;
    // Where the markdown after the front matter starts: a byte offset into the text and its
    // line (1 for a text without front matter).
    std::size_t bodyOffset = 0;
    int bodyLine = 1;

    // The entry whose key equals `key` without regard to ASCII case, or null.
    const Entry* Find(std::string_view key) const;
    // Its trimmed scalar text; "" when there is no such entry or it is no scalar.
    std::string Value(std::string_view key) const;
};

// Reads the front matter at the start of `text` (UTF-8, LF line ends, no byte order mark): a
// first line "---", YAML lines, and a closing line "---" or "...". A text that does not start
// with "---" has none (present stays false) and is fine. False with the problem when the
// block is not closed, is not YAML, or is YAML but not a map of keys.
bool ReadFrontMatter(std::string_view text, FrontMatter& front, SourceProblem& problem);

// Reads the YAML of a front matter (the lines between its "---" lines) when it is nothing but
// "key: value" lines with plain values and keys without a value followed by "- item" lines,
// into what yaml-cpp would give; false for any other text (`entries` then holds nothing of
// use).
bool ReadPlainFrontMatter(std::string_view yaml, std::vector<FrontMatter::Entry>& entries);

// True when `a` and `b` are equal without regard to ASCII case.
bool SameAsciiNoCase(std::string_view a, std::string_view b);
// True when `text` starts with `prefix` without regard to ASCII case.
bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix);

}  // namespace markdown
}  // namespace pshelp
