// module_manifest.cpp: the static reader of module manifests.
//
// The grammar read is the subset of PowerShell that manifests are written in:
//   manifest  := blank* hashtable blank*
//   hashtable := "@{" (entry (newline | ";")*)* "}"
//   entry     := (word | string) "=" value
//   value     := element ("," newline* element)*
//   element   := string | here-string | number | $true | $false | $null | "@(" values ")"
//              | "(" value ")" | hashtable
// `blank` takes spaces, tabs, `#` line comments, `<# #>` block comments and a backtick before a
// line end. Anything else where a value stands (a variable, `if`, a command, an operator after
// an element) makes the whole value computed: it is skipped up to the end of its statement,
// bracket and quote aware, and its text kept.
#include "import/module_manifest.h"

#include <string_view>
#include <vector>

#include "text/case.h"
#include "text/find.h"
#include "textio/text_file.h"

namespace pshelp {

String ManifestValue::Text() const { return kind == Kind::Text && !items.empty() ? items[0] : String(); }

StringArray ManifestValue::Names() const {
    StringArray names;
    if (kind != Kind::Text && kind != Kind::List) return names;
    for (const String& item : items) {
        if (!item.empty()) names.push_back(item);
    }
    return names;
}

bool IsWildcardName(const String& name) {
    return name.find_first_of(u"*?[") != String::npos;
}

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\f' || c == u'\v' || c == 0xA0 || c == 0xFEFF; }
bool IsNewline(char16_t c) { return c == u'\n' || c == u'\r'; }
bool IsWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-' || c == u'.' || c > 0x7F;
}

// The parse failed: where and why.
struct ParseError {
    std::size_t at;
    const char* what;
};

class ManifestParser {
  public:
    explicit ManifestParser(const String& text) : m_Text(text) {}

    struct Entry {
        String key;
        ManifestValue value;
    };

    ManifestStatus Parse(std::vector<Entry>& entries, ParseError& error) {
        try {
            SkipBlanks(true);
            if (!StartsWith(u"@{")) return ManifestStatus::NoHashtable;
            m_Pos += 2;
            ParseTable(&entries);
            SkipBlanks(true);
            if (m_Pos < m_Text.size()) Fail("text after the manifest's hashtable");
            return ManifestStatus::Read;
        } catch (const ParseError& e) {
            error = e;
            return ManifestStatus::Malformed;
        }
    }

    int LineOf(std::size_t at) const {
        int line = 1;
        for (std::size_t i = 0; i < at && i < m_Text.size(); ++i) {
            if (m_Text[i] == u'\n' || (m_Text[i] == u'\r' && (i + 1 >= m_Text.size() || m_Text[i + 1] != u'\n')))
                ++line;
        }
        return line;
    }

  private:
    // Thrown to a computed value's start: the element cannot be read statically.
    struct NotStatic {};

    [[noreturn]] void Fail(const char* what) { throw ParseError{m_Pos, what}; }

    bool AtEnd() const { return m_Pos >= m_Text.size(); }
    char16_t Peek(std::size_t ahead = 0) const {
        return m_Pos + ahead < m_Text.size() ? m_Text[m_Pos + ahead] : u'\0';
    }
    bool StartsWith(const char16_t* s) const {
        std::size_t i = 0;
        for (; s[i]; ++i) {
            if (m_Pos + i >= m_Text.size() || m_Text[m_Pos + i] != s[i]) return false;
        }
        return true;
    }

    // Skips spaces and comments, and line ends too when `lines`; a backtick before a line end
    // always continues the line.
    void SkipBlanks(bool lines) {
        while (!AtEnd()) {
            const char16_t c = Peek();
            if (IsSpace(c) || (lines && IsNewline(c))) {
                ++m_Pos;
            } else if (c == u'`' && IsNewline(Peek(1))) {
                m_Pos += 2;
                if (Peek() == u'\n' && m_Text[m_Pos - 1] == u'\r') ++m_Pos;
            } else if (c == u'<' && Peek(1) == u'#') {
                const std::size_t end = m_Text.find(u"#>", m_Pos + 2);
                if (end == String::npos) Fail("a block comment without its end #>");
                m_Pos = end + 2;
            } else if (c == u'#') {
                // The comment runs to the first line end, LF or CR.
                const char16_t* const text = m_Text.data();
                const char16_t* const end = text + m_Text.size();
                const char16_t* const lf = text::FindUnit(text + m_Pos, end, u'\n');
                m_Pos = static_cast<std::size_t>(text::FindUnit(text + m_Pos, lf, u'\r') - text);
            } else {
                return;
            }
        }
    }

    // After "@{": entries up to the closing brace. Nested tables pass no entries.
    void ParseTable(std::vector<Entry>* entries) {
        for (;;) {
            SkipBlanks(true);
            while (Peek() == u';') {
                ++m_Pos;
                SkipBlanks(true);
            }
            if (AtEnd()) Fail("a hashtable without its closing }");
            if (Peek() == u'}') {
                ++m_Pos;
                return;
            }
            String key;
            if (Peek() == u'\'' || Peek() == u'"') {
                try {
                    key = ReadQuoted();
                } catch (const NotStatic&) {
                    Fail("a computed key");
                }
            } else {
                const std::size_t start = m_Pos;
                while (!AtEnd() && IsWordChar(Peek())) ++m_Pos;
                if (m_Pos == start) Fail("a key expected");
                key.assign(m_Text, start, m_Pos - start);
            }
            SkipBlanks(false);
            if (Peek() != u'=') Fail("'=' expected after a key");
            ++m_Pos;
            SkipBlanks(true);
            if (AtEnd() || Peek() == u'}') Fail("a value expected after '='");
            ManifestValue value = ParseValue();
            SkipBlanks(false);
            if (!AtEnd() && !IsNewline(Peek()) && Peek() != u';' && Peek() != u'}')
                Fail("a line end, ';' or '}' expected after a value");
            if (entries) entries->push_back(Entry{std::move(key), std::move(value)});
        }
    }

    // A value, or its computed form when any part of it cannot be read statically.
    ManifestValue ParseValue() {
        const std::size_t start = m_Pos;
        ManifestValue value;
        try {
            value.kind = ParseSequence(value.items, value.boolean);
            return value;
        } catch (const NotStatic&) {
            m_Pos = start;
            return SkipComputed();
        }
    }

    // Elements separated by commas, their strings appended to `items`: the kind of the one
    // element, or List. Throws NotStatic when any part cannot be read statically.
    ManifestValue::Kind ParseSequence(StringArray& items, bool& boolean) {
        ManifestValue::Kind kind = ParseElement(items, boolean);
        SkipBlanks(false);
        while (Peek() == u',') {
            kind = ManifestValue::Kind::List;
            ++m_Pos;
            SkipBlanks(true);
            // A comma before the end of an @() list leaves nothing after it.
            if (Peek() == u')') break;
            bool ignored = false;
            ParseElement(items, ignored);
            SkipBlanks(false);
        }
        // An operator or a further word after the elements: an expression.
        if (!AtEnd() && !IsNewline(Peek()) && Peek() != u';' && Peek() != u'}' && Peek() != u')')
            throw NotStatic{};
        return kind;
    }

    // One element, its strings appended to `items` (a hashtable gives its ModuleName); its kind.
    ManifestValue::Kind ParseElement(StringArray& items, bool& boolean) {
        const char16_t c = Peek();
        if (c == u'\'' || c == u'"') {
            items.push_back(ReadQuoted());
            return ManifestValue::Kind::Text;
        }
        if (c == u'@' && (Peek(1) == u'\'' || Peek(1) == u'"')) {
            items.push_back(ReadHereString());
            return ManifestValue::Kind::Text;
        }
        if (c == u'@' && Peek(1) == u'(') {
            m_Pos += 2;
            for (;;) {
                SkipBlanks(true);
                while (Peek() == u';' || Peek() == u',') {
                    ++m_Pos;
                    SkipBlanks(true);
                }
                if (AtEnd()) Fail("a list without its closing )");
                if (Peek() == u')') {
                    ++m_Pos;
                    return ManifestValue::Kind::List;
                }
                bool ignored = false;
                ParseSequence(items, ignored);
            }
        }
        if (c == u'(') {
            ++m_Pos;
            SkipBlanks(true);
            const ManifestValue::Kind kind = ParseSequence(items, boolean);
            SkipBlanks(true);
            if (Peek() != u')') throw NotStatic{};
            ++m_Pos;
            return kind;
        }
        if (c == u'@' && Peek(1) == u'{') {
            m_Pos += 2;
            std::vector<Entry> entries;
            ParseTable(&entries);
            // A hashtable in a module list (@{ ModuleName = ...; ModuleVersion = ... }) stands
            // for its module's name.
            for (Entry& entry : entries) {
                if (entry.value.kind == ManifestValue::Kind::Text &&
                    text::ToUpper(entry.key) == u"MODULENAME")
                    items.push_back(std::move(entry.value.items[0]));
            }
            return ManifestValue::Kind::Table;
        }
        if (c == u'$') {
            String word;
            std::size_t i = m_Pos + 1;
            while (i < m_Text.size() && IsWordChar(m_Text[i])) word += m_Text[i++];
            const String upper = text::ToUpper(word);
            m_Pos = i;
            if (upper == u"TRUE" || upper == u"FALSE") {
                boolean = upper == u"TRUE";
                return ManifestValue::Kind::Boolean;
            }
            if (upper == u"NULL") return ManifestValue::Kind::Null;
            throw NotStatic{};
        }
        if ((c >= u'0' && c <= u'9') ||
            ((c == u'-' || c == u'.') && Peek(1) >= u'0' && Peek(1) <= u'9')) {
            const std::size_t start = m_Pos++;
            while (!AtEnd() && IsWordChar(Peek())) ++m_Pos;
            const String number = m_Text.substr(start, m_Pos - start);
            // 1..3 is a range, 1kb a multiplier: both are computed.
            for (char16_t d : number.substr(1)) {
                if (!((d >= u'0' && d <= u'9') || d == u'.')) throw NotStatic{};
            }
            if (number.find(u"..") != String::npos) throw NotStatic{};
            items.push_back(number);
            return ManifestValue::Kind::Text;
        }
        throw NotStatic{};
    }

    // A quoted string: '' inside '...'; backtick escapes and "" inside "...". An expanding
    // "$name", "$(...)" or "${...}" is computed.
    String ReadQuoted() {
        const char16_t quote = m_Text[m_Pos++];
        const bool expanding = quote == u'"';
        const char16_t* const chars = m_Text.data();
        const std::size_t size = m_Text.size();
        String text;
        for (;;) {
            // The run up to the next character that means something in this kind of string.
            std::size_t stop = m_Pos;
            if (expanding) {
                while (stop < size && chars[stop] != quote && chars[stop] != u'`' &&
                       chars[stop] != u'$')
                    ++stop;
            } else {
                stop = static_cast<std::size_t>(
                    text::FindUnit(chars + m_Pos, chars + size, quote) - chars);
            }
            if (stop == size) {
                m_Pos = size;
                Fail("a string without its closing quote");
            }
            text.append(chars + m_Pos, stop - m_Pos);
            m_Pos = stop;
            const char16_t c = m_Text[m_Pos++];
            if (c == quote) {
                if (Peek() == quote) {
                    text += quote;
                    ++m_Pos;
                    continue;
                }
                return text;
            }
            if (quote == u'"' && c == u'`' && !AtEnd()) {
                text += Unescape(m_Text[m_Pos++]);
            } else if (quote == u'"' && c == u'$' && StartsExpansion(Peek())) {
                throw NotStatic{};
            } else {
                text += c;
            }
        }
    }

    // @'...'@ or @"..."@: the lines between the opening line and the closing line, which
    // begins with the quote and '@'.
    String ReadHereString() {
        const char16_t quote = Peek(1);
        m_Pos += 2;
        while (!AtEnd() && IsSpace(Peek())) ++m_Pos;
        if (!IsNewline(Peek())) Fail("a here-string's text must start on a new line");
        if (Peek() == u'\r') ++m_Pos;
        if (Peek() == u'\n') ++m_Pos;
        const char16_t* const chars = m_Text.data();
        const std::size_t size = m_Text.size();
        String text;
        bool lineStart = true;
        for (;;) {
            if (AtEnd()) Fail("a here-string without its closing line");
            if (lineStart && Peek() == quote && Peek(1) == u'@') {
                m_Pos += 2;
                // The line end before the closing line belongs to no line of the text.
                if (!text.empty() && text.back() == u'\n') text.pop_back();
                if (!text.empty() && text.back() == u'\r') text.pop_back();
                return text;
            }
            // The run up to the next line end or, in "...", the next backtick or '$' is
            // plain text.
            std::size_t stop = m_Pos;
            while (stop < size && !IsNewline(chars[stop]) &&
                   !(quote == u'"' && (chars[stop] == u'`' || chars[stop] == u'$')))
                ++stop;
            if (stop > m_Pos) {
                text.append(chars + m_Pos, stop - m_Pos);
                m_Pos = stop;
                lineStart = false;
                continue;
            }
            const char16_t c = m_Text[m_Pos++];
            if (quote == u'"' && c == u'`' && !AtEnd()) {
                text += Unescape(m_Text[m_Pos++]);
                lineStart = false;
                continue;
            }
            if (quote == u'"' && c == u'$' && StartsExpansion(Peek())) throw NotStatic{};
            text += c;
            lineStart = IsNewline(c);
        }
    }

    static bool StartsExpansion(char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'{' ||
               c == u'(' || c == u'?' || c == u':' || c == u'$' || c == u'^';
    }

    static char16_t Unescape(char16_t c) {
        switch (c) {
            case u'n': return u'\n';
            case u'r': return u'\r';
            case u't': return u'\t';
            case u'0': return u'\0';
            case u'a': return u'\a';
            case u'b': return u'\b';
            case u'f': return u'\f';
            case u'v': return u'\v';
            case u'e': return 0x1B;
            default: return c;
        }
    }

    // Skips the statement that starts at m_Pos, minding brackets, strings and comments; it
    // ends at a line end, ';', '}' or ')' outside brackets, unless the next line goes on with
    // `else`/`elseif` or the line ends with a comma or an operator's backtick.
    ManifestValue SkipComputed() {
        const std::size_t start = m_Pos;
        std::vector<char16_t> closers;
        std::size_t lastSignificant = m_Pos;
        while (!AtEnd()) {
            const char16_t c = Peek();
            if (c == u'\'' || c == u'"') {
                SkipString();
            } else if (c == u'@' && (Peek(1) == u'\'' || Peek(1) == u'"')) {
                SkipHereString();
            } else if (c == u'<' && Peek(1) == u'#') {
                SkipBlanks(false);
                continue;
            } else if (c == u'#') {
                SkipBlanks(false);
                continue;
            } else if (c == u'(' || c == u'{' || c == u'[') {
                closers.push_back(c == u'(' ? u')' : c == u'{' ? u'}' : u']');
                ++m_Pos;
            } else if (c == u')' || c == u'}' || c == u']') {
                if (closers.empty()) break;
                if (closers.back() != c) Fail("brackets that do not match");
                closers.pop_back();
                ++m_Pos;
            } else if (closers.empty() && (IsNewline(c) || c == u';')) {
                if (c == u';') break;
                // A line that ends with a comma, or an if whose else follows, goes on.
                const bool comma = m_Text[lastSignificant] == u',';
                const std::size_t lineEnd = m_Pos;
                SkipBlanks(true);
                if (comma || StartsWithWord(u"else") || StartsWithWord(u"elseif")) continue;
                m_Pos = lineEnd;
                break;
            } else {
                ++m_Pos;
            }
            if (m_Pos > 0 && !IsSpace(m_Text[m_Pos - 1]) && !IsNewline(m_Text[m_Pos - 1]))
                lastSignificant = m_Pos - 1;
        }
        if (!closers.empty()) Fail("a bracket without its closing partner");
        ManifestValue value;
        value.kind = ManifestValue::Kind::Computed;
        std::size_t end = m_Pos;
        while (end > start && (IsSpace(m_Text[end - 1]) || IsNewline(m_Text[end - 1]))) --end;
        value.computed = m_Text.substr(start, end - start);
        return value;
    }

    bool StartsWithWord(const char16_t* word) const {
        std::size_t i = 0;
        for (; word[i]; ++i) {
            const std::size_t at = m_Pos + i;
            if (at >= m_Text.size() || text::ToUpper(String(1, m_Text[at])) != text::ToUpper(String(1, word[i])))
                return false;
        }
        return m_Pos + i >= m_Text.size() || !IsWordChar(m_Text[m_Pos + i]);
    }

    void SkipString() {
        try {
            ReadQuoted();
        } catch (const NotStatic&) {
            // An expanding string: skip to its closing quote by hand, minding $(...) in it.
            int depth = 0;
            while (!AtEnd()) {
                const char16_t c = m_Text[m_Pos++];
                if (c == u'`') {
                    ++m_Pos;
                } else if (c == u'(') {
                    ++depth;
                } else if (c == u')' && depth > 0) {
                    --depth;
                } else if (c == u'"' && depth == 0) {
                    if (Peek() == u'"') {
                        ++m_Pos;
                        continue;
                    }
                    return;
                }
            }
            Fail("a string without its closing quote");
        }
    }

    void SkipHereString() {
        const char16_t quote = Peek(1);
        m_Pos += 2;
        bool lineStart = false;
        while (!AtEnd()) {
            if (lineStart && Peek() == quote && Peek(1) == u'@') {
                m_Pos += 2;
                return;
            }
            lineStart = IsNewline(m_Text[m_Pos++]);
        }
        Fail("a here-string without its closing line");
    }

    const String& m_Text;
    std::size_t m_Pos = 0;
};

}  // namespace

ManifestStatus ParseModuleManifest(const String& text, ModuleManifest& manifest) {
    manifest = ModuleManifest();
    ManifestParser parser(text);
    std::vector<ManifestParser::Entry> entries;
    ParseError error{0, ""};
    manifest.status = parser.Parse(entries, error);
    if (manifest.status == ManifestStatus::Malformed) {
        manifest.error = error.what;
        manifest.line = parser.LineOf(error.at);
        return manifest.status;
    }
    if (manifest.status != ManifestStatus::Read) return manifest.status;

    struct Field {
        std::u16string_view key;
        ManifestValue ModuleManifest::*member;
    };
    static const Field kFields[] = {
        {u"ROOTMODULE", &ModuleManifest::rootModule},
        {u"NESTEDMODULES", &ModuleManifest::nestedModules},
        {u"MODULEVERSION", &ModuleManifest::moduleVersion},
        {u"GUID", &ModuleManifest::guid},
        {u"AUTHOR", &ModuleManifest::author},
        {u"COMPANYNAME", &ModuleManifest::companyName},
        {u"DESCRIPTION", &ModuleManifest::description},
        {u"CMDLETSTOEXPORT", &ModuleManifest::cmdletsToExport},
        {u"FUNCTIONSTOEXPORT", &ModuleManifest::functionsToExport},
        {u"ALIASESTOEXPORT", &ModuleManifest::aliasesToExport},
        {u"HELPINFOURI", &ModuleManifest::helpInfoUri},
    };
    ManifestValue moduleToProcess;
    for (ManifestParser::Entry& entry : entries) {
        if (entry.value.kind == ManifestValue::Kind::Computed) manifest.computedKeys.push_back(entry.key);
        const String upper = text::ToUpper(entry.key);
        const std::u16string_view key = upper;
        if (key == u"MODULETOPROCESS") {
            if (moduleToProcess.kind == ManifestValue::Kind::Absent) moduleToProcess = entry.value;
            continue;
        }
        for (const Field& field : kFields) {
            ManifestValue& target = manifest.*(field.member);
            // A key given twice: the first stands.
            if (key == field.key && target.kind == ManifestValue::Kind::Absent)
                target = std::move(entry.value);
        }
    }
    if (manifest.rootModule.kind == ManifestValue::Kind::Absent &&
        moduleToProcess.kind != ManifestValue::Kind::Absent) {
        manifest.rootModule = std::move(moduleToProcess);
        manifest.usesModuleToProcess = true;
    }
    return manifest.status;
}

ManifestStatus ReadModuleManifestFile(const String& path, ModuleManifest& manifest) {
    manifest = ModuleManifest();
    CTextFileRead reader;
    String text;
    if (!reader.Open(path) || !reader.LoadScriptText(text)) return manifest.status;
    reader.Close();
    return ParseModuleManifest(text, manifest);
}

}  // namespace pshelp
