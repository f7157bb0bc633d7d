// front_matter.cpp: finding the front matter block and reading it with yaml-cpp.
#include "import/markdown/front_matter.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "import/markdown/md_document.h"
#include "text/utf8.h"

namespace pshelp {
namespace markdown {

namespace {

const char kNotClosed[] = "the front matter is not closed: no '---' line ends it";
const char kNotYaml[] = "the front matter is not valid YAML";
const char kNotAMap[] = "the front matter is not a list of 'key: value' lines";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The line at `offset` without its LF and trailing blanks; `next` gets the offset after it.
std::string_view LineAt(std::string_view text, std::size_t offset, std::size_t& next) {
    std::size_t end = text.find('\n', offset);
    next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(offset, end - offset);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// A scalar's text; "" for null and for what is no scalar.
std::string ScalarText(const YAML::Node& node) {
    return node.IsScalar() ? node.Scalar() : std::string();
}

// The column, in characters and counted from 1, of byte `column` (from 0) of the YAML line
// `line` (from 0) of `yaml`.
int CharacterColumn(std::string_view yaml, int line, int column) {
    std::size_t offset = 0;
    for (int i = 0; i < line && offset < yaml.size(); ++i) {
        const std::size_t end = yaml.find('\n', offset);
        offset = end == std::string_view::npos ? yaml.size() : end + 1;
    }
    const std::size_t end = std::min(yaml.size(), offset + static_cast<std::size_t>(column));
    return static_cast<int>(text::CountCodePoints(yaml.substr(offset, end - offset))) + 1;
}

}  // namespace

bool SameAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameAsciiNoCase(text.substr(0, prefix.size()), prefix);
}

const FrontMatter::Entry* FrontMatter::Find(std::string_view key) const {
    for (const Entry& entry : entries) {
        if (SameAsciiNoCase(entry.key, key)) return &entry;
    }
    return nullptr;
}

std::string FrontMatter::Value(std::string_view key) const {
    const Entry* entry = Find(key);
    return entry ? std::string(TrimBlanks(entry->value)) : std::string();
}

bool ReadFrontMatter(std::string_view text, FrontMatter& front, SourceProblem& problem) {
    front = FrontMatter();
    std::size_t next = 0;
    if (LineAt(text, 0, next) != "---") return true;
    front.present = true;
    const std::size_t yamlStart = next;
    int line = 2;
    std::size_t offset = next;
    for (;;) {
        if (offset >= text.size()) {
            problem = SourceProblem{SourceProblem::kBadFrontMatter, kNotClosed, 1, 1};
            return false;
        }
        const std::string_view current = LineAt(text, offset, next);
        if (current == "---" || current == "...") break;
        offset = next;
        ++line;
    }
    front.bodyOffset = next;
    front.bodyLine = line + 1;
    const std::string_view yaml = text.substr(yamlStart, offset - yamlStart);

    // yaml-cpp tells of a text it cannot read by throwing, with the place it stopped.
    try {
        const YAML::Node root = YAML::Load(std::string(yaml));
        if (root.IsNull()) return true;
        if (!root.IsMap()) {
            problem = SourceProblem{SourceProblem::kBadFrontMatter, kNotAMap, 2, 1};
            return false;
        }
        for (const auto& item : root) {
            FrontMatter::Entry entry;
            entry.key = ScalarText(item.first);
            const YAML::Node& value = item.second;
            if (value.IsSequence()) {
                entry.isList = true;
                for (const auto& element : value) entry.list.push_back(ScalarText(element));
            } else {
                entry.value = ScalarText(value);
            }
            front.entries.push_back(std::move(entry));
        }
        return true;
    } catch (const YAML::Exception& error) {
        const int yamlLine = error.mark.is_null() ? 0 : error.mark.line;
        const int column =
            error.mark.is_null() ? 0 : CharacterColumn(yaml, error.mark.line, error.mark.column);
        problem = SourceProblem{SourceProblem::kBadFrontMatter, kNotYaml,
                                error.mark.is_null() ? 1 : yamlLine + 2, column};
        return false;
    }
}

}  // namespace markdown
}  // namespace pshelp
