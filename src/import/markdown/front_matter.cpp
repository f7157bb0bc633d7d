// front_matter.cpp: finding the front matter block and reading it: plain lines by hand, the
// rest with yaml-cpp.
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

bool IsKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '.' || c == '_' || c == '-' || c == '/';
}

// True for text that YAML reads as a plain scalar standing for itself: no indicator at its
// start, no ": " or " #" inside, no control character, and not a word YAML reads as null.
bool IsPlainScalar(std::string_view value) {
    if (value.empty() || value.front() == ' ') return false;
    if (std::string_view("-?:,[]{}#&*!|>'\"%@`").find(value.front()) != std::string_view::npos)
        return false;
    if (value.back() == ':') return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == ':' && i + 1 < value.size() && value[i + 1] == ' ') return false;
        if (c == '#' && value[i - 1] == ' ') return false;
    }
    return value != "~" && !SameAsciiNoCase(value, "null");
}

}  // namespace

bool ReadPlainFrontMatter(std::string_view yaml, std::vector<FrontMatter::Entry>& entries) {
    entries.clear();
    std::size_t offset = 0;
    std::size_t listIndent = std::string_view::npos;  // of the items of the last key's list
    while (offset < yaml.size()) {
        std::size_t next = 0;
        const std::string_view line = LineAt(yaml, offset, next);
        offset = next;
        if (line.empty()) continue;
        std::size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ') ++indent;
        if (indent == line.size()) continue;
        if (line.compare(indent, 2, "- ") == 0) {
            // An item of the list of the key above, which has no value of its own.
            if (entries.empty() || !entries.back().value.empty()) return false;
            if (listIndent != std::string_view::npos && indent != listIndent) return false;
            const std::string_view item = TrimBlanks(line.substr(indent + 2));
            if (!IsPlainScalar(item)) return false;
            listIndent = indent;
            entries.back().isList = true;
            entries.back().list.emplace_back(item);
            continue;
        }
        if (indent != 0) return false;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return false;
        const std::string_view key = line.substr(0, colon);
        if (!((key.front() >= 'A' && key.front() <= 'Z') ||
              (key.front() >= 'a' && key.front() <= 'z')) ||
            key.back() == ' ')
            return false;
        for (const char c : key) {
            if (!IsKeyCharacter(c)) return false;
        }
        if (colon + 1 < line.size() && line[colon + 1] != ' ') return false;
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        if (!value.empty() && !IsPlainScalar(value)) return false;
        for (const FrontMatter::Entry& entry : entries) {
            if (entry.key == key) return false;  // what YAML makes of that is its own affair
        }
        FrontMatter::Entry entry;
        entry.key = std::string(key);
        entry.value = std::string(value);
        entries.push_back(std::move(entry));
        listIndent = std::string_view::npos;
    }
    return true;
}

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

    // Most front matter is plain "key: value" lines and lists of plain items; yaml-cpp, which
    // takes far longer, reads the rest.
    if (ReadPlainFrontMatter(yaml, front.entries)) return true;
    front.entries.clear();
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
