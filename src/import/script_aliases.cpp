// script_aliases.cpp: the functions, aliases and module exports a script defines, read from
// its tokens.
#include "import/script_aliases.h"

#include "import/script_tokens.h"
#include "text/case.h"

namespace pshelp {

namespace {

using Kind = ScriptTokenKind;

bool IsComment(Kind kind) { return kind == Kind::LineComment || kind == Kind::BlockComment; }

// Where an argument list of a command ends.
bool EndsStatement(const ScriptToken& token, const String& text) {
    // A block comment is not among these, since a command goes on after it on the same line. The
    // bar is looked up in the text because it has no token kind of its own here; one inside a
    // quoted string belongs to a String token and does not match.
    return token.kind == Kind::NewLine || token.kind == Kind::Semicolon ||
           token.kind == Kind::CloseBrace || token.kind == Kind::LineComment ||
           (token.kind == Kind::Other && text[token.start] == u'|');
}

// The parameters of Set-Alias and New-Alias (and the common ones) that take a value.
const char16_t* const kValueParameters[] = {
    u"name",          u"value",           u"description",         u"option",
    u"scope",         u"erroraction",     u"warningaction",       u"informationaction",
    u"errorvariable", u"warningvariable", u"informationvariable", u"outvariable",
    u"outbuffer",     u"pipelinevariable"};

// Reads the definitions in one pass over the tokens. Run keeps track of the open braces and hands
// each keyword or command at a statement start to a Read method, which looks ahead from that token
// and adds to m_Found. Those methods do not move Run's own position, so Run still visits the
// tokens of a function's body and finds functions nested in it.
class DefinitionReader {
  public:
    // The text is held by reference and the tokens are offsets into it, so it must outlive the
    // reader and stay unchanged.
    explicit DefinitionReader(const String& text)
        : m_Text(text), m_Tokens(TokenizeScript(text).tokens) {}

    ScriptDefinitions Run() {
        for (std::size_t i = 0; i < m_Tokens.size(); ++i) {
            const ScriptToken& token = m_Tokens[i];
            if (token.kind == Kind::OpenBrace) {
                // ReadFunction has already stored the index of the body's brace in m_NextBody, so
                // a match marks this brace as a body. In "function F { if ($x) { } }" the stack
                // becomes true, false, and m_InBodies stays 1 until the last brace closes.
                m_Braces.push_back(i == m_NextBody);
                if (i == m_NextBody) ++m_InBodies;
                continue;
            }
            if (token.kind == Kind::CloseBrace) {
                // A closing brace without an open one is ignored, which keeps m_InBodies from
                // falling below zero.
                if (!m_Braces.empty()) {
                    if (m_Braces.back()) --m_InBodies;
                    m_Braces.pop_back();
                }
                continue;
            }
            // Requiring a statement start keeps a word such as "function" from counting when it is
            // only an argument of another command.
            if (token.kind != Kind::Word || !AtStatementStart(i)) continue;
            const String word = text::ToLower(TokenText(i));
            if (word == u"function" || word == u"filter" || word == u"workflow") {
                // Only the alias commands depend on m_InBodies. Functions and Export-ModuleMember
                // are read at every depth.
                ReadFunction(i);
            } else if (m_InBodies == 0 && (word == u"set-alias" || word == u"new-alias" ||
                                           word == u"sal" || word == u"nal")) {
                ReadAliasCommand(i);
            } else if (word == u"export-modulemember") {
                ReadExports(i);
            }
        }
        // Moves the result out of the member, so a reader is good for one run.
        return std::move(m_Found);
    }

  private:
    String TokenText(std::size_t i) const {
        return m_Text.substr(m_Tokens[i].start, m_Tokens[i].end - m_Tokens[i].start);
    }
    Kind KindAt(std::size_t i) const {
        // An index past the end counts as Other, which none of the lookaheads search for, so they
        // can step forward without a bounds test of their own.
        return i < m_Tokens.size() ? m_Tokens[i].kind : Kind::Other;
    }

    // The next token from `i` that is no line end and no comment.
    std::size_t Skip(std::size_t i) const {
        while (i < m_Tokens.size() &&
               (m_Tokens[i].kind == Kind::NewLine || IsComment(m_Tokens[i].kind)))
            ++i;
        return i;
    }

    bool AtStatementStart(std::size_t i) const {
        if (i == 0) return true;
        const Kind before = m_Tokens[i - 1].kind;
        return before == Kind::NewLine || before == Kind::Semicolon || before == Kind::OpenBrace ||
               before == Kind::CloseBrace || IsComment(before);
    }

    // The index of the bracket that closes the one at `open`, or the token count.
    std::size_t Closing(std::size_t open) const {
        // Expects an opening bracket at `open`. Only brackets of that same kind change the depth:
        // for the tokens ( ( a ) b ) it goes 1, 2, 1, 0, and the last index, 5, is returned.
        const Kind opens = m_Tokens[open].kind;
        const Kind closes = opens == Kind::OpenParen     ? Kind::CloseParen
                            : opens == Kind::OpenBracket ? Kind::CloseBracket
                                                         : Kind::CloseBrace;
        int depth = 0;
        for (std::size_t i = open; i < m_Tokens.size(); ++i) {
            if (m_Tokens[i].kind == opens) ++depth;
            if (m_Tokens[i].kind == closes && --depth == 0) return i;
        }
        return m_Tokens.size();
    }

    // A plain value: a word or a string without anything to expand. False for anything
    // that only running the script gives.
    bool PlainValue(std::size_t i, String& value) const {
        // A backtick is PowerShell's escape character, so a word that holds one does not stand for
        // its literal text and is refused. `value` is filled even then, so callers must go by the
        // result.
        if (KindAt(i) == Kind::Word) {
            value = TokenText(i);
            return value.find(u'`') == String::npos;
        }
        if (KindAt(i) != Kind::String) return false;
        const ScriptToken& token = m_Tokens[i];
        // In a here-string the quote is the second character, after the @.
        const char16_t quote =
            m_Text[token.start] == u'@' ? m_Text[token.start + 1] : m_Text[token.start];
        value = StringTokenValue(m_Text, token);
        // PowerShell also accepts the curly double quotes U+201C to U+201E. Only double-quoted
        // text expands, so "a$b" is refused while 'a$b' is taken literally.
        const bool expands = quote == u'"' || (quote >= 0x201C && quote <= 0x201E);
        return !(expands && (value.find(u'$') != String::npos || value.find(u'`') != String::npos));
    }

    static String WithoutScope(const String& name) {
        for (const char16_t* scope : {u"global:", u"script:", u"local:", u"private:"}) {
            const String prefix(scope);
            // The name must be longer than the prefix, so "global:" alone is kept as it stands.
            // "Global:Get-Foo" gives "Get-Foo".
            if (name.size() > prefix.size() &&
                text::ToLower(name.substr(0, prefix.size())) == prefix)
                return name.substr(prefix.size());
        }
        return name;
    }

    // function Name [(params)] { [attributes] param(...) ... }: the name, the brace that opens
    // its body, and the aliases of an [Alias()] among the attributes before param().
    void ReadFunction(std::size_t keyword) {
        const std::size_t nameAt = Skip(keyword + 1);
        if (KindAt(nameAt) != Kind::Word) return;
        std::size_t next = Skip(nameAt + 1);
        // When the parameter list is never closed, Closing returns the token count, the next test
        // sees no brace, and the function is not recorded.
        if (KindAt(next) == Kind::OpenParen) next = Skip(Closing(next) + 1);
        if (KindAt(next) != Kind::OpenBrace) return;
        const String name = WithoutScope(TokenText(nameAt));
        // The name is stored before the attributes are read, so the early returns below lose only
        // the aliases, not the function.
        m_Found.functions.push_back(name);
        m_NextBody = next;

        StringArray aliases;
        std::size_t i = Skip(next + 1);
        while (KindAt(i) == Kind::OpenBracket) {
            const std::size_t close = Closing(i);
            if (close >= m_Tokens.size()) return;
            const std::size_t attribute = i + 1;
            if (KindAt(attribute) == Kind::Word &&
                text::ToLower(TokenText(attribute)) == u"alias" &&
                KindAt(attribute + 1) == Kind::OpenParen) {
                // Starts after the parenthesis. In [Alias('gf', 'gfoo')] the comma and the closing
                // parenthesis are neither strings nor words, so only the two names are kept.
                for (std::size_t k = attribute + 2; k < close; ++k) {
                    String value;
                    if ((KindAt(k) == Kind::String || KindAt(k) == Kind::Word) &&
                        PlainValue(k, value) && !value.empty())
                        aliases.push_back(value);
                }
            }
            i = Skip(close + 1);
        }
        // Without a param() after them the brackets are expressions, not attributes.
        if (KindAt(i) != Kind::Word || text::ToLower(TokenText(i)) != u"param") return;
        // Aliases are held back until param() is seen, and each takes the line of the function
        // keyword, not that of its attribute.
        for (const String& alias : aliases)
            m_Found.aliases.push_back({alias, name, m_Tokens[keyword].line});
    }

    // The parameter `-word` names among those that take a value ("" when it
    // takes none): a name or a prefix of it that no other parameter shares.
    static String ValueParameter(const String& word) {
        // "-desc" gives "description", the one name it begins. "-o" fits option, outvariable and
        // outbuffer, so it gives "" and the caller treats it as a switch.
        const String lower = text::ToLower(word.substr(1));
        if (lower.empty()) return String();
        String found;
        for (const char16_t* parameter : kValueParameters) {
            const String name(parameter);
            if (name == lower) return name;
            if (name.compare(0, lower.size(), lower) == 0) {
                if (!found.empty()) return String();  // ambiguous
                found = name;
            }
        }
        // -v alone could be -Verbose too.
        return found == u"value" && lower.size() < 2 ? String() : found;
    }

    // Takes the name and value from named or positional arguments in whatever order they come.
    // Each early return drops the whole command, because half an alias is of no use to the caller.
    void ReadAliasCommand(std::size_t command) {
        String name, value;
        int positional = 0;
        for (std::size_t i = command + 1;
             i < m_Tokens.size() && !EndsStatement(m_Tokens[i], m_Text); ++i) {
            const ScriptToken& token = m_Tokens[i];
            if (token.kind == Kind::Word && m_Text[token.start] == u'-' &&
                token.end > token.start + 1) {
                // -Name:value is one word; -Name: and -Name take the next token.
                const String word = TokenText(i);
                const std::size_t colon = word.find(u':');
                const String parameter = ValueParameter(word.substr(0, colon));
                if (parameter.empty()) continue;  // a switch
                String argument;
                bool plain;
                // "-Name:gi" has its colon at 5, so the argument is "gi". "-Name: gi" ends in the
                // colon, so the value is read from the next token instead.
                if (colon != String::npos && colon + 1 < word.size()) {
                    argument = word.substr(colon + 1);
                    plain = argument.find(u'`') == String::npos;
                } else {
                    ++i;
                    if (i >= m_Tokens.size() || EndsStatement(m_Tokens[i], m_Text)) return;
                    plain = PlainValue(i, argument);
                }
                if (parameter == u"name" || parameter == u"value") {
                    // Only the name and the value must be plain. A computed -Description, for
                    // example, does not matter to the alias and leaves it in the result.
                    if (!plain) return;
                    (parameter == u"name" ? name : value) = argument;
                } else if (colon == String::npos && KindAt(i) == Kind::OpenParen) {
                    // Jumps to the closing parenthesis, so that the words of an expression such as
                    // (Get-X a) are not taken for positional arguments.
                    i = Closing(i);
                }
                continue;
            }
            String argument;
            if (!PlainValue(i, argument)) return;
            // "Set-Alias gi Get-Item" fills name, then value. In "Set-Alias -Name gi Get-Item" the
            // name is already set, so the first positional argument becomes the value.
            if (positional == 0 && name.empty()) {
                name = argument;
            } else if (value.empty()) {
                value = argument;
            }
            ++positional;
        }
        if (name.empty() || value.empty()) return;
        m_Found.aliases.push_back({name, value, m_Tokens[command].line});
    }

    // The names of a list argument at `i` (a, b, 'c' or @(...)); false when the list is
    // computed. `i` is left on its last token.
    bool ReadList(std::size_t& i, StringArray& names) {
        // Once false it stays false, but reading goes on: the plain names are still collected and
        // `i` still reaches the end of the list. For ('a', $b) the result is false with "a" in
        // `names`.
        bool plain = true;
        while (i < m_Tokens.size()) {
            if (KindAt(i) == Kind::OpenParen) {
                const std::size_t close = Closing(i);
                for (std::size_t k = i + 1; k < close; ++k) {
                    const Kind kind = KindAt(k);
                    if (kind == Kind::Comma || kind == Kind::NewLine || IsComment(kind)) continue;
                    String value;
                    if (PlainValue(k, value)) {
                        names.push_back(value);
                    } else {
                        plain = false;
                    }
                }
                i = close;
            } else {
                String value;
                if (PlainValue(i, value)) {
                    names.push_back(value);
                } else {
                    plain = false;
                }
            }
            // Without a comma the list ends here, and `i` stays on its last token because the
            // caller's loop makes the next step.
            if (KindAt(i + 1) != Kind::Comma) return plain;
            // Skipping after the comma lets a list go on over line ends and comments.
            i = Skip(i + 2);
        }
        // Reached only when the text ends after a comma. `i` is then the token count, and one step
        // back puts it on the last token.
        --i;
        return plain;
    }

    void ReadExports(std::size_t command) {
        bool positionalTaken = false;
        for (std::size_t i = command + 1;
             i < m_Tokens.size() && !EndsStatement(m_Tokens[i], m_Text); ++i) {
            const ScriptToken& token = m_Tokens[i];
            String parameter;
            if (token.kind == Kind::Word && m_Text[token.start] == u'-' &&
                token.end > token.start + 1) {
                parameter = text::ToLower(TokenText(i).substr(1));
                if (parameter.find(u':') != String::npos) parameter.erase(parameter.find(u':'));
                ++i;
                if (i >= m_Tokens.size() || EndsStatement(m_Tokens[i], m_Text)) return;
            } else if (!positionalTaken) {
                parameter = u"function";
                positionalTaken = true;
            } else {
                continue;
            }
            StringArray names;
            // The list is read even for a parameter that is not wanted, such as -Cmdlet, so that
            // its values are not taken for positional arguments.
            const bool plain = ReadList(i, names);
            // A shortened parameter counts as well: "fu" is compared with the first two letters of
            // "function".
            const bool function = String(u"function").compare(0, parameter.size(), parameter) == 0;
            const bool alias = String(u"alias").compare(0, parameter.size(), parameter) == 0;
            if (!function && !alias) continue;
            if (!plain) m_Found.computedExports = true;
            (function ? m_Found.exportsFunctions : m_Found.exportsAliases) = true;
            StringArray& into = function ? m_Found.exportedFunctions : m_Found.exportedAliases;
            // Appends, so several Export-ModuleMember calls in one file add up.
            into.insert(into.end(), names.begin(), names.end());
        }
    }

    const String& m_Text;
    std::vector<ScriptToken> m_Tokens;
    std::vector<bool> m_Braces;  // the open braces; true for a function's body
    int m_InBodies = 0;          // the function bodies open
    // The index of the latest function's opening brace. The starting value matches no token, so a
    // brace met before the first function is never taken for a body.
    std::size_t m_NextBody = static_cast<std::size_t>(-1);
    ScriptDefinitions m_Found;
};

}  // namespace

// The reader lives only for this expression, so its reference to `text` stays valid throughout.
ScriptDefinitions ReadScriptDefinitions(const String& text) { return DefinitionReader(text).Run(); }

}  // namespace pshelp
