// script_tokens.cpp: the tokenizer of PowerShell script text for the comment-based help
// reader.
#include "import/script_tokens.h"

namespace pshelp {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\f' || c == 0xA0 || c == 0xFEFF;
}
bool IsLineEnd(char16_t c) { return c == u'\n' || c == u'\r'; }
// PowerShell takes the typographic quotes for straight ones.
bool IsSingleQuote(char16_t c) { return c == u'\'' || (c >= 0x2018 && c <= 0x201B); }
bool IsDoubleQuote(char16_t c) { return c == u'"' || (c >= 0x201C && c <= 0x201E); }
// The ASCII characters that end a word, as a bit set.
constexpr bool EndsWordAscii(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\n' || c == u'\r' || c == u'{' ||
           c == u'}' || c == u'(' || c == u')' || c == u'[' || c == u']' || c == u',' ||
           c == u';' || c == u'=' || c == u'|' || c == u'\'' || c == u'"';
}
struct WordEnds {
    bool ends[128] = {};
    constexpr WordEnds() {
        for (char16_t c = 0; c < 128; ++c) ends[c] = EndsWordAscii(c);
    }
};
constexpr WordEnds kWordEnds;
bool EndsWord(char16_t c) {
    if (c < 128) return kWordEnds.ends[c];
    return c == 0xA0 || c == 0xFEFF || IsSingleQuote(c) || IsDoubleQuote(c);
}
bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u':' || c == u'?' || c == u'^' || c >= 0x80;
}

class Tokenizer {
  public:
    explicit Tokenizer(const String& text) : m_Text(text) {
        m_Result.tokens.reserve(text.size() / 4);
    }

    ScriptTokens Run() {
        while (m_At < m_Text.size() && !m_Result.error) Next();
        return std::move(m_Result);
    }

  private:
    char16_t At(std::size_t i) const { return i < m_Text.size() ? m_Text[i] : u'\0'; }

    void Add(ScriptTokenKind kind, std::size_t start, int line) { Push(kind, start, m_At, line); }

    // The token is written field by field where it is kept: built apart and copied in one
    // piece, its fields would be stored narrow and read back wide, which stalls.
    void Push(ScriptTokenKind kind, std::size_t start, std::size_t end, int line) {
        ScriptToken& token = m_Result.tokens.emplace_back();
        token.kind = kind;
        token.start = start;
        token.end = end;
        token.line = line;
    }

    // Steps over one line end at m_At, counting it.
    void SkipLineEnd() {
        if (At(m_At) == u'\r' && At(m_At + 1) == u'\n') ++m_At;
        ++m_At;
        ++m_Line;
    }

    // Moves m_At to the end of the current line (before its line end).
    void ToLineEnd() {
        while (m_At < m_Text.size() && !IsLineEnd(m_Text[m_At])) ++m_At;
    }

    void Next() {
        const char16_t c = m_Text[m_At];
        const std::size_t start = m_At;
        const int line = m_Line;
        // Most tokens are words.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'-' || c == u'.') {
            ReadWord(start, line);
        } else if (IsBlank(c)) {
            ++m_At;
            while (m_At < m_Text.size() && IsBlank(m_Text[m_At])) ++m_At;
        } else if (IsLineEnd(c)) {
            SkipLineEnd();
            Push(ScriptTokenKind::NewLine, start, start + 1, line);
        } else if (c == u'`') {
            // An escaped character; before a line end, a line continuation.
            ++m_At;
            if (IsLineEnd(At(m_At))) {
                SkipLineEnd();
            } else if (m_At < m_Text.size()) {
                ++m_At;
                ReadWord(start, line);
            }
        } else if (c == u'#') {
            ToLineEnd();
            Add(ScriptTokenKind::LineComment, start, line);
        } else if (c == u'<' && At(m_At + 1) == u'#') {
            ReadBlockComment(start, line);
        } else if (c == u'@' && (IsSingleQuote(At(m_At + 1)) || IsDoubleQuote(At(m_At + 1))) &&
                   HereStringOpens(m_At + 2)) {
            ReadHereString(start, line, IsSingleQuote(At(m_At + 1)));
        } else if (IsSingleQuote(c) || IsDoubleQuote(c)) {
            ReadQuoted(IsDoubleQuote(c));
            Add(ScriptTokenKind::String, start, line);
        } else if (c == u'$' && At(m_At + 1) == u'(') {
            m_At += 2;
            Add(ScriptTokenKind::OpenParen, start, line);
        } else if (c == u'@' && At(m_At + 1) == u'(') {
            m_At += 2;
            Add(ScriptTokenKind::OpenParen, start, line);
        } else if (c == u'@' && At(m_At + 1) == u'{') {
            m_At += 2;
            Add(ScriptTokenKind::OpenBrace, start, line);
        } else if (c == u'$') {
            ReadVariable(start, line);
        } else if (const ScriptTokenKind kind = PunctuationKind(c); kind != ScriptTokenKind::Word) {
            ++m_At;
            Add(kind, start, line);
        } else {
            ReadWord(start, line);
        }
    }

    static ScriptTokenKind PunctuationKind(char16_t c) {
        switch (c) {
            case u'{':
                return ScriptTokenKind::OpenBrace;
            case u'}':
                return ScriptTokenKind::CloseBrace;
            case u'(':
                return ScriptTokenKind::OpenParen;
            case u')':
                return ScriptTokenKind::CloseParen;
            case u'[':
                return ScriptTokenKind::OpenBracket;
            case u']':
                return ScriptTokenKind::CloseBracket;
            case u',':
                return ScriptTokenKind::Comma;
            case u';':
                return ScriptTokenKind::Semicolon;
            case u'=':
                return ScriptTokenKind::Equals;
            case u'|':
                return ScriptTokenKind::Other;
            default:
                return ScriptTokenKind::Word;
        }
    }

    // A word runs to a blank, a line end, a bracket or a separator; a '#' or a backtick
    // inside it belongs to it.
    void ReadWord(std::size_t start, int line) {
        const char16_t* const data = m_Text.data();
        const std::size_t size = m_Text.size();
        std::size_t at = m_At;
        while (at < size && !EndsWord(data[at])) {
            if (data[at] == u'`' && at + 1 < size) ++at;
            ++at;
        }
        m_At = at;
        Add(ScriptTokenKind::Word, start, line);
    }

    void ReadVariable(std::size_t start, int line) {
        ++m_At;
        if (At(m_At) == u'{') {
            while (m_At < m_Text.size() && m_Text[m_At] != u'}' && !IsLineEnd(m_Text[m_At])) ++m_At;
            if (At(m_At) == u'}') ++m_At;
        } else {
            while (m_At < m_Text.size() && IsNameChar(m_Text[m_At])) ++m_At;
            // $$, $^, $? and a lone $ are variables of one character.
            if (m_At == start + 1 && m_At < m_Text.size() && m_Text[m_At] == u'$') ++m_At;
        }
        Add(ScriptTokenKind::Variable, start, line);
    }

    void ReadBlockComment(std::size_t start, int line) {
        m_At += 2;
        while (m_At < m_Text.size()) {
            if (m_Text[m_At] == u'#' && At(m_At + 1) == u'>') {
                m_At += 2;
                Add(ScriptTokenKind::BlockComment, start, line);
                return;
            }
            if (IsLineEnd(m_Text[m_At])) {
                SkipLineEnd();
            } else {
                ++m_At;
            }
        }
        m_Result.error = "unclosed block comment";
        m_Result.errorLine = line;
    }

    // True when only blanks stand between `from` and the line end: @' and @" open a
    // here-string only at the end of their line.
    bool HereStringOpens(std::size_t from) const {
        while (from < m_Text.size() && IsBlank(m_Text[from])) ++from;
        return from >= m_Text.size() || IsLineEnd(m_Text[from]);
    }

    // A here-string ends at a line that starts with the quote and '@'.
    void ReadHereString(std::size_t start, int line, bool single) {
        ToLineEnd();
        while (m_At < m_Text.size()) {
            SkipLineEnd();
            const char16_t first = At(m_At);
            if ((single ? IsSingleQuote(first) : IsDoubleQuote(first)) && At(m_At + 1) == u'@') {
                m_At += 2;
                Add(ScriptTokenKind::String, start, line);
                return;
            }
            ToLineEnd();
        }
        m_Result.error = "unclosed here-string";
        m_Result.errorLine = line;
    }

    // A quoted string: a doubled quote stands for one; in double quotes a backtick escapes
    // the next character, and $( ) may hold strings of its own.
    // Strings nested in $( ) deeper than this are read as the text of the outer one, so
    // that no input can exhaust the stack.
    static constexpr int kMaxNesting = 32;

    void ReadQuoted(bool doubleQuoted, int nesting = 0) {
        ++m_At;
        int depth = 0;  // open $( ) inside a double-quoted string
        while (m_At < m_Text.size()) {
            const char16_t c = m_Text[m_At];
            if (IsLineEnd(c)) {
                SkipLineEnd();
                continue;
            }
            if (doubleQuoted && c == u'`') {
                m_At += 2;
                continue;
            }
            if (doubleQuoted && c == u'$' && At(m_At + 1) == u'(') {
                ++depth;
                m_At += 2;
                continue;
            }
            if (depth > 0) {
                if (c == u')') --depth;
                if ((IsSingleQuote(c) || IsDoubleQuote(c)) && nesting < kMaxNesting) {
                    ReadQuoted(IsDoubleQuote(c), nesting + 1);
                    continue;
                }
                ++m_At;
                continue;
            }
            const bool closes = doubleQuoted ? IsDoubleQuote(c) : IsSingleQuote(c);
            ++m_At;
            if (!closes) continue;
            if (doubleQuoted ? IsDoubleQuote(At(m_At)) : IsSingleQuote(At(m_At))) {
                ++m_At;
                continue;
            }
            return;
        }
    }

    const String& m_Text;
    std::size_t m_At = 0;
    int m_Line = 1;
    ScriptTokens m_Result;
};

}  // namespace

ScriptTokens TokenizeScript(const String& text) { return Tokenizer(text).Run(); }

String StringTokenValue(const String& text, const ScriptToken& token) {
    const String raw = text.substr(token.start, token.end - token.start);
    if (raw.size() >= 2 && raw[0] == u'@') {
        // The lines between the opening line and the closing one.
        const std::size_t first = raw.find_first_of(u"\r\n");
        const std::size_t last = raw.find_last_of(u"\r\n");
        if (first == String::npos || last <= first) return String();
        std::size_t from = first + (raw[first] == u'\r' && raw[first + 1] == u'\n' ? 2 : 1);
        std::size_t to = last;
        if (to > 0 && raw[to] == u'\n' && raw[to - 1] == u'\r') --to;
        return from < to ? raw.substr(from, to - from) : String();
    }
    if (raw.empty()) return raw;
    const char16_t quote = raw[0];
    const bool doubled = IsDoubleQuote(quote);
    String value;
    const std::size_t end = raw.size() >= 2 ? raw.size() - 1 : raw.size();
    for (std::size_t i = 1; i < end; ++i) {
        const char16_t c = raw[i];
        if ((doubled ? IsDoubleQuote(c) : IsSingleQuote(c)) && i + 1 < end)
            ++i;
        else if (doubled && c == u'`' && i + 1 < end)
            ++i;
        value += raw[i];
    }
    return value;
}

}  // namespace pshelp
