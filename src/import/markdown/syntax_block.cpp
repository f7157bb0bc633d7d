// syntax_block.cpp: reading the bracket notation of a SYNTAX code block back into parameters:
//   -Name <T>    required, named          [-Name] <T>     required, positional
//   [-Name <T>]  optional, named          [[-Name] <T>]   optional, positional
//   -Name        required switch          [-Name]         optional switch
// "[<CommonParameters>]" and anything else the notation does not know are passed over.
#include "import/markdown/platyps_page.h"

namespace pshelp {
namespace markdown {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class SyntaxScanner {
  public:
    explicit SyntaxScanner(std::string_view text) : m_Text(text) {}

    bool AtEnd() {
        SkipBlanks();
        return m_At >= m_Text.size();
    }
    char Peek() const { return m_At < m_Text.size() ? m_Text[m_At] : '\0'; }

    // A run of characters up to a blank or (unless at its start) a bracket.
    std::string_view Word() {
        SkipBlanks();
        const std::size_t start = m_At;
        while (
            m_At < m_Text.size() && !IsBlank(m_Text[m_At]) &&
            (m_At == start || (m_Text[m_At] != '[' && m_Text[m_At] != ']' && m_Text[m_At] != '<')))
            ++m_At;
        return m_Text.substr(start, m_At - start);
    }

    // "<T>" at the cursor: T, nested angle brackets included; false when there is none.
    bool TypeName(std::string& type) {
        SkipBlanks();
        if (Peek() != '<') return false;
        int depth = 0;
        const std::size_t start = m_At + 1;
        for (; m_At < m_Text.size(); ++m_At) {
            if (m_Text[m_At] == '<') ++depth;
            if (m_Text[m_At] == '>' && --depth == 0) {
                type = std::string(TrimBlanks(m_Text.substr(start, m_At - start)));
                ++m_At;
                return true;
            }
        }
        type = std::string(TrimBlanks(m_Text.substr(start)));
        return true;
    }

    // The text inside the bracket group at the cursor ('['), brackets inside "<...>" not
    // counted; the cursor moves past its ']'.
    std::string_view Group() {
        const std::size_t start = ++m_At;
        int depth = 1;
        int angle = 0;
        for (; m_At < m_Text.size(); ++m_At) {
            const char c = m_Text[m_At];
            if (c == '<') ++angle;
            if (c == '>' && angle > 0) --angle;
            if (angle > 0) continue;
            if (c == '[') ++depth;
            if (c == ']' && --depth == 0) return m_Text.substr(start, m_At++ - start);
        }
        return m_Text.substr(start);
    }

    void SkipBlanks() {
        while (m_At < m_Text.size() && IsBlank(m_Text[m_At])) ++m_At;
    }

  private:
    std::string_view m_Text;
    std::size_t m_At = 0;
};

std::string ParameterName(std::string_view word) {
    if (!word.empty() && word.front() == '-') word.remove_prefix(1);
    return std::string(word);
}

// One bracket group: [-Name], [-Name <T>], [[-Name] <T>], [<CommonParameters>].
bool ReadGroup(std::string_view inner, SyntaxParameter& parameter) {
    inner = TrimBlanks(inner);
    SyntaxScanner scanner(inner);
    if (scanner.AtEnd()) return false;
    if (scanner.Peek() == '[') {
        SyntaxScanner name(TrimBlanks(scanner.Group()));
        const std::string_view word = name.Word();
        if (word.empty() || word.front() != '-') return false;
        parameter.name = ParameterName(word);
        parameter.positional = true;
        scanner.TypeName(parameter.type);
        return true;
    }
    const std::string_view word = scanner.Word();
    if (word.empty() || word.front() != '-') return false;
    parameter.name = ParameterName(word);
    scanner.TypeName(parameter.type);
    return true;
}

SyntaxItem ReadItem(std::string_view line, const std::string& setName) {
    SyntaxItem item;
    item.setName = setName;
    SyntaxScanner scanner(line);
    item.command = std::string(scanner.Word());
    while (!scanner.AtEnd()) {
        SyntaxParameter parameter;
        const char c = scanner.Peek();
        if (c == '[') {
            const std::string_view inner = scanner.Group();
            if (!ReadGroup(inner, parameter)) continue;
            // "[-Name] <T>": the brackets hold the name alone and the value is required.
            if (parameter.type.empty() && !parameter.positional &&
                scanner.TypeName(parameter.type)) {
                parameter.required = true;
                parameter.positional = true;
            }
            item.parameters.push_back(std::move(parameter));
        } else if (c == '-') {
            parameter.name = ParameterName(scanner.Word());
            parameter.required = true;
            scanner.TypeName(parameter.type);
            item.parameters.push_back(std::move(parameter));
        } else if (c == '<') {
            std::string ignored;
            scanner.TypeName(ignored);
        } else {
            scanner.Word();
        }
    }
    return item;
}

}  // namespace

std::vector<SyntaxItem> ParseSyntaxBlock(std::string_view code, const std::string& setName) {
    std::vector<SyntaxItem> items;
    std::string current;
    const auto flush = [&]() {
        if (!TrimBlanks(current).empty()) items.push_back(ReadItem(current, setName));
        current.clear();
    };
    std::size_t from = 0;
    while (from <= code.size()) {
        std::size_t end = code.find('\n', from);
        if (end == std::string_view::npos) end = code.size();
        const std::string_view line = code.substr(from, end - from);
        // A line at the margin that starts with a word (not a parameter) is a new command.
        if (!line.empty() && !IsBlank(line.front()) && line.front() != '[' && line.front() != '-' &&
            line.front() != '<')
            flush();
        current += line;
        current += ' ';
        from = end + 1;
    }
    flush();
    return items;
}

}  // namespace markdown
}  // namespace pshelp
