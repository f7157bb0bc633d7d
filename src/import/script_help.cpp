// script_help.cpp: finding the functions of a script, the help comment each one owns by
// where it stands, and the parameters of their param() blocks.
#include "import/script_help.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "import/script_tokens.h"
#include "text/case.h"
#include "text/utf8.h"

namespace pshelp {

namespace {

using Kind = ScriptTokenKind;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsComment(Kind kind) { return kind == Kind::LineComment || kind == Kind::BlockComment; }
bool Opens(Kind kind) {
    return kind == Kind::OpenBrace || kind == Kind::OpenParen || kind == Kind::OpenBracket;
}
bool Closes(Kind kind) {
    return kind == Kind::CloseBrace || kind == Kind::CloseParen || kind == Kind::CloseBracket;
}
Kind CloserOf(Kind kind) {
    return kind == Kind::OpenBrace   ? Kind::CloseBrace
           : kind == Kind::OpenParen ? Kind::CloseParen
                                     : Kind::CloseBracket;
}

void SplitLinesInto(const String& text, StringArray& lines) {
    const auto isLineEnd = [](char16_t c) { return c == u'\r' || c == u'\n'; };
    auto at = text.begin();
    while (true) {
        const auto end = std::find_if(at, text.end(), isLineEnd);
        lines.emplace_back(at, end);
        if (end == text.end()) return;
        at = end + (*end == u'\r' && end + 1 != text.end() && end[1] == u'\n' ? 2 : 1);
    }
}

// A help comment candidate: one <# #> comment, or a run of # comments on consecutive lines,
// each alone on its line.
struct CommentBlock {
    std::size_t first = 0, last = 0;  // token indices
    int firstLine = 0, lastLine = 0;
    bool isHelp = false;
    bool used = false;
    CommentHelp help;
};

class ScriptReader {
  public:
    ScriptReader(const String& text, const ScriptTokens& tokens)
        : m_Text(text), m_Tokens(tokens.tokens) {
        MatchBrackets();
        FindBlocks();
    }

    ScriptHelp Read(const String& fileName, bool isScript) {
        ScriptHelp result;
        std::vector<std::pair<std::size_t, ScriptCommand>> found;  // keyword index, command
        for (std::size_t i = 0; i < m_Tokens.size(); ++i) {
            std::size_t nameAt = kNone, open = kNone, parens = kNone;
            if (!IsFunctionAt(i, nameAt, parens, open)) continue;
            ScriptCommand command;
            command.name = FunctionName(nameAt);
            command.line = m_Tokens[i].line;
            const std::size_t close = m_Match[open];
            const CommentBlock* help = HelpBefore(i);
            if (!help) help = HelpAtStart(open, close);
            if (!help && close != kNone) help = HelpAtEnd(open, close);
            if (parens != kNone) {
                ReadParamList(parens, command);
            } else {
                ReadParamBlock(open + 1, close == kNone ? m_Tokens.size() : close, command);
            }
            if (help) {
                const_cast<CommentBlock*>(help)->used = true;
                command.help = help->help;
            }
            found.emplace_back(help ? i : kNone, std::move(command));
        }
        if (isScript) {
            if (const CommentBlock* help = ScriptHelpBlock()) {
                ScriptCommand script;
                script.name = fileName;
                script.line = help->firstLine;
                script.help = help->help;
                const std::size_t start = FirstStatement();
                ReadParamBlock(start == kNone ? m_Tokens.size() : start, m_Tokens.size(), script);
                result.commands.push_back(std::move(script));
            }
        }
        // A name defined twice is the later definition, as when the script runs.
        std::unordered_map<String, std::size_t> lastOf;
        for (std::size_t i = 0; i < found.size(); ++i)
            lastOf[text::ToUpper(found[i].second.name)] = i;
        for (std::size_t i = 0; i < found.size(); ++i) {
            ScriptCommand& command = found[i].second;
            const std::size_t last = lastOf[text::ToUpper(command.name)];
            if (last != i) {
                if (found[i].first != kNone)
                    Refuse(result, command,
                           u"defined again on line " + Number(found[last].second.line) +
                               u", whose help is used");
                continue;
            }
            if (found[i].first == kNone) {
                result.withoutHelp.push_back(std::move(command));
            } else if (!command.help.forwardTarget.empty()) {
                Refuse(result, command,
                       u"its help is that of " + command.help.forwardTarget + u" (forwarded)");
            } else if (!command.help.remoteRunspace.empty() && command.help.synopsis.empty() &&
                       command.help.description.empty()) {
                Refuse(result, command, u"its help comes from a remote session at run time");
            } else {
                result.commands.push_back(std::move(command));
            }
        }
        std::stable_sort(
            result.commands.begin(), result.commands.end(),
            [](const ScriptCommand& a, const ScriptCommand& b) { return a.line < b.line; });
        return result;
    }

  private:
    static String Number(int n) { return text::Utf8ToUtf16(std::to_string(n)); }

    static void Refuse(ScriptHelp& result, const ScriptCommand& command, const String& why) {
        result.refused.push_back(u"line " + Number(command.line) + u": function " + command.name +
                                 u": " + why);
    }

    String TokenText(std::size_t i) const {
        return m_Text.substr(m_Tokens[i].start, m_Tokens[i].end - m_Tokens[i].start);
    }
    String LowerText(std::size_t i) const { return text::ToLower(TokenText(i)); }
    // True when token `i` is the ASCII word `lower` in any letter case.
    bool WordIs(std::size_t i, std::u16string_view lower) const {
        const ScriptToken& t = m_Tokens[i];
        if (t.end - t.start != lower.size()) return false;
        for (std::size_t k = 0; k < lower.size(); ++k) {
            char16_t c = m_Text[t.start + k];
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
            if (c != lower[k]) return false;
        }
        return true;
    }

    // True when some line of the comment starts with '.' after blanks (and, in a # comment,
    // the '#'s): only then can it hold a help keyword.
    bool MayHoldKeyword(std::size_t first, std::size_t last) const {
        for (std::size_t i = first; i <= last; ++i) {
            const ScriptToken& t = m_Tokens[i];
            if (!IsComment(t.kind)) continue;
            bool lineStart = true;
            for (std::size_t k = t.start + (t.kind == Kind::BlockComment ? 2 : 0); k < t.end; ++k) {
                const char16_t c = m_Text[k];
                if (c == u'\n' || c == u'\r') {
                    lineStart = true;
                } else if (lineStart && c == u'.') {
                    return true;
                } else if (c != u' ' && c != u'\t' && !(c == u'#' && t.kind == Kind::LineComment)) {
                    lineStart = false;
                }
            }
        }
        return false;
    }
    // True when [from, to) of the text holds blanks only, as the tokenizer passes over them.
    bool OnlyBlanks(std::size_t from, std::size_t to) const {
        for (std::size_t k = from; k < to; ++k) {
            const char16_t c = m_Text[k];
            if (c != u' ' && c != u'\t' && c != u'\f' && c != 0xA0 && c != 0xFEFF) return false;
        }
        return true;
    }

    // The line ends (LF, CR LF, a lone CR) in [from, to) of the text.
    int LineEndsIn(std::size_t from, std::size_t to) const {
        // LFs and CRs are counted in one pass; only text with CRs is looked at again for
        // the CR LF pairs, which are one line end.
        int lf = 0;
        int cr = 0;
        for (std::size_t k = from; k < to; ++k) {
            lf += m_Text[k] == u'\n';
            cr += m_Text[k] == u'\r';
        }
        if (cr == 0) return lf;
        int pairs = 0;
        for (std::size_t k = from; k + 1 < to; ++k)
            pairs += m_Text[k] == u'\r' && m_Text[k + 1] == u'\n';
        return lf + cr - pairs;
    }

    Kind KindAt(std::size_t i) const {
        return i < m_Tokens.size() ? m_Tokens[i].kind : Kind::Other;
    }

    // The index of the next token from `i` that is no line end (and, with `comments`, no
    // comment); the token count when there is none.
    std::size_t Skip(std::size_t i, bool comments) const {
        while (i < m_Tokens.size() &&
               (m_Tokens[i].kind == Kind::NewLine || (comments && IsComment(m_Tokens[i].kind))))
            ++i;
        return i;
    }

    void MatchBrackets() {
        m_Match.assign(m_Tokens.size(), kNone);
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < m_Tokens.size(); ++i) {
            const Kind kind = m_Tokens[i].kind;
            if (Opens(kind)) {
                open.push_back(i);
            } else if (Closes(kind)) {
                // An unmatched closer is passed over; openers left inside a matched pair
                // stay unmatched.
                auto it = std::find_if(open.rbegin(), open.rend(), [&](std::size_t o) {
                    return CloserOf(m_Tokens[o].kind) == kind;
                });
                if (it == open.rend()) continue;
                const std::size_t o = *it;
                open.erase(std::next(it).base(), open.end());
                m_Match[o] = i;
                m_Match[i] = o;
            }
        }
    }

    void FindBlocks() {
        for (std::size_t i = 0; i < m_Tokens.size(); ++i) {
            const Kind kind = m_Tokens[i].kind;
            if (!IsComment(kind)) continue;
            const bool aloneOnLine =
                i == 0 || m_Tokens[i - 1].kind == Kind::NewLine || IsComment(m_Tokens[i - 1].kind);
            if (!aloneOnLine) continue;
            CommentBlock block;
            block.first = block.last = i;
            block.firstLine = block.lastLine = m_Tokens[i].line;
            if (kind == Kind::BlockComment) {
                const ScriptToken& t = m_Tokens[i];
                // A comment that ends its line ends on the line of that line end, which the
                // tokenizer counted; else its line ends are counted here.
                const std::size_t next = i + 1;
                if (next < m_Tokens.size() && m_Tokens[next].kind == Kind::NewLine &&
                    OnlyBlanks(t.end, m_Tokens[next].start)) {
                    block.lastLine = m_Tokens[next].line;
                } else {
                    block.lastLine += LineEndsIn(t.start, t.end);
                }
            } else {
                // Line comments on consecutive lines, each alone on its line.
                while (block.last + 2 < m_Tokens.size() &&
                       m_Tokens[block.last + 1].kind == Kind::NewLine &&
                       m_Tokens[block.last + 2].kind == Kind::LineComment &&
                       m_Tokens[block.last + 2].line == block.lastLine + 1) {
                    block.last += 2;
                    block.lastLine = m_Tokens[block.last].line;
                }
                i = block.last;
            }
            // Only a comment that may hold a keyword is read as lines (most are no help).
            if (MayHoldKeyword(block.first, block.last)) {
                StringArray lines;
                if (kind == Kind::BlockComment) {
                    const ScriptToken& t = m_Tokens[block.first];
                    SplitLinesInto(m_Text.substr(t.start + 2, t.end - t.start - 4), lines);
                } else {
                    for (std::size_t k = block.first; k <= block.last; k += 2) {
                        const ScriptToken& t = m_Tokens[k];
                        // Every '#' that starts the comment goes: "####" lines frame a block.
                        std::size_t text = t.start;
                        while (text < t.end && m_Text[text] == u'#') ++text;
                        lines.push_back(m_Text.substr(text, t.end - text));
                    }
                }
                block.isHelp = ParseCommentHelp(lines, block.help);
            }
            m_Blocks.push_back(std::move(block));
        }
    }

    // True when a function, filter, workflow or configuration is defined at token `i`: the
    // keyword at the start of a statement, a name, perhaps a parameter list, a body.
    bool IsFunctionAt(std::size_t i, std::size_t& nameAt, std::size_t& parens,
                      std::size_t& open) const {
        if (m_Tokens[i].kind != Kind::Word) return false;
        const char16_t first = m_Text[m_Tokens[i].start] | 0x20;
        if (first != u'f' && first != u'w' && first != u'c') return false;
        if (!WordIs(i, u"function") && !WordIs(i, u"filter") && !WordIs(i, u"workflow") &&
            !WordIs(i, u"configuration"))
            return false;
        if (i > 0) {
            const Kind before = m_Tokens[i - 1].kind;
            if (before != Kind::NewLine && before != Kind::Semicolon && before != Kind::OpenBrace &&
                before != Kind::CloseBrace && !IsComment(before))
                return false;
        }
        nameAt = Skip(i + 1, false);
        if (KindAt(nameAt) != Kind::Word) return false;
        std::size_t next = Skip(nameAt + 1, false);
        parens = kNone;
        if (KindAt(next) == Kind::OpenParen && m_Match[next] != kNone) {
            parens = next;
            next = Skip(m_Match[next] + 1, false);
        }
        if (KindAt(next) != Kind::OpenBrace) return false;
        open = next;
        return true;
    }

    String FunctionName(std::size_t at) const {
        String name = TokenText(at);
        static const char16_t* const kScopes[] = {u"global:", u"script:", u"local:", u"private:"};
        for (const char16_t* scope : kScopes) {
            const String prefix(scope);
            if (name.size() > prefix.size() &&
                text::ToLower(name.substr(0, prefix.size())) == prefix)
                return name.substr(prefix.size());
        }
        return name;
    }

    // The blocks are in the file's order and do not overlap, so both their first and their
    // last tokens ascend: a block is found by a binary search.
    const CommentBlock* BlockAt(std::size_t token) const {
        const auto it = std::lower_bound(
            m_Blocks.begin(), m_Blocks.end(), token,
            [](const CommentBlock& block, std::size_t t) { return block.first < t; });
        return it != m_Blocks.end() && it->first == token ? &*it : nullptr;
    }

    // The block that ends right before token `i`, with only line ends between.
    const CommentBlock* BlockEndingBefore(std::size_t i) const {
        std::size_t j = i;
        while (j > 0 && m_Tokens[j - 1].kind == Kind::NewLine) --j;
        if (j == 0) return nullptr;
        const auto it = std::lower_bound(
            m_Blocks.begin(), m_Blocks.end(), j - 1,
            [](const CommentBlock& block, std::size_t t) { return block.last < t; });
        return it != m_Blocks.end() && it->last == j - 1 ? &*it : nullptr;
    }

    // True when a function keyword follows the block with at most one blank line between,
    // so that the block is that function's.
    bool PrecedesFunction(const CommentBlock& block) const {
        const std::size_t next = Skip(block.last + 1, false);
        if (next >= m_Tokens.size() || m_Tokens[next].line - block.lastLine > 2) return false;
        std::size_t nameAt, parens, open;
        return IsFunctionAt(next, nameAt, parens, open);
    }

    const CommentBlock* HelpBefore(std::size_t keyword) const {
        const CommentBlock* block = BlockEndingBefore(keyword);
        if (!block || !block->isHelp || block->used) return nullptr;
        if (m_Tokens[keyword].line - block->lastLine > 2) return nullptr;
        return block;
    }

    // The first help block among the comments that open the body, unless it is a nested
    // function's.
    const CommentBlock* HelpAtStart(std::size_t open, std::size_t close) const {
        std::size_t i = Skip(open + 1, false);
        while (i < m_Tokens.size() && i != close) {
            const CommentBlock* block = BlockAt(i);
            if (!block) return nullptr;
            if (block->isHelp && !block->used && !PrecedesFunction(*block)) return block;
            i = Skip(block->last + 1, false);
        }
        return nullptr;
    }

    const CommentBlock* HelpAtEnd(std::size_t open, std::size_t close) const {
        const CommentBlock* block = BlockEndingBefore(close);
        if (!block || block->first <= open || !block->isHelp || block->used) return nullptr;
        return block;
    }

    std::size_t FirstStatement() const {
        const std::size_t i = Skip(0, true);
        return i < m_Tokens.size() ? i : kNone;
    }

    // Help at the top of the script that is no function's, else help at its very end.
    const CommentBlock* ScriptHelpBlock() const {
        const std::size_t start = FirstStatement();
        for (const CommentBlock& block : m_Blocks) {
            if (start != kNone && block.first > start) break;
            if (block.isHelp && !block.used && !PrecedesFunction(block)) return &block;
        }
        if (m_Blocks.empty() || start == kNone) return nullptr;
        const CommentBlock& last = m_Blocks.back();
        if (last.isHelp && !last.used && Skip(last.last + 1, true) >= m_Tokens.size() &&
            last.first > start)
            return &last;
        return nullptr;
    }

    // ---- param() ---------------------------------------------------------------------

    // The argument of an attribute as written: a string's value, else the tokens' text.
    String ArgumentValue(std::size_t from, std::size_t to) const {
        from = Skip(from, true);
        if (from >= to) return String();
        if (m_Tokens[from].kind == Kind::String && Skip(from + 1, true) >= to)
            return StringTokenValue(m_Text, m_Tokens[from]);
        return SourceText(from, to);
    }

    String SourceText(std::size_t from, std::size_t to) const {
        while (to > from &&
               (m_Tokens[to - 1].kind == Kind::NewLine || IsComment(m_Tokens[to - 1].kind)))
            --to;
        if (from >= to) return String();
        return m_Text.substr(m_Tokens[from].start, m_Tokens[to - 1].end - m_Tokens[from].start);
    }

    static bool IsTrue(const String& value) {
        const String lower = text::ToLower(value);
        return value.empty() || lower == u"$true" || lower == u"1";
    }

    // Calls visit(name, value, positional) for each argument of the attribute whose
    // parentheses are at `open`: "Name = value", "Name" alone, or a positional value.
    template <typename Visit>
    void ForEachArgument(std::size_t open, Visit visit) const {
        const std::size_t close = m_Match[open];
        if (close == kNone) return;
        std::size_t from = open + 1;
        for (std::size_t i = open + 1; i <= close; ++i) {
            if (i < close && Opens(m_Tokens[i].kind) && m_Match[i] != kNone) {
                i = m_Match[i];
                continue;
            }
            if (i != close && m_Tokens[i].kind != Kind::Comma) continue;
            const std::size_t first = Skip(from, true);
            if (first < i) {
                std::size_t equals = kNone;
                for (std::size_t j = first; j < i; ++j) {
                    if (m_Tokens[j].kind == Kind::Equals) {
                        equals = j;
                        break;
                    }
                }
                if (equals != kNone) {
                    visit(LowerText(first), ArgumentValue(equals + 1, i), false);
                } else if (m_Tokens[first].kind == Kind::Word && Skip(first + 1, true) >= i) {
                    visit(LowerText(first), String(), true);
                } else {
                    visit(String(), ArgumentValue(first, i), true);
                }
            }
            from = i + 1;
        }
    }

    // The attribute whose brackets are at `open`: its name and, for an attribute with
    // arguments, where its parentheses open; a type's text when it has none.
    void ReadAttribute(std::size_t open, String& name, std::size_t& args) const {
        args = kNone;
        const std::size_t close = m_Match[open];
        const std::size_t first = Skip(open + 1, true);
        name.clear();
        if (close == kNone || first >= close) return;
        const std::size_t next = Skip(first + 1, true);
        if (m_Tokens[first].kind == Kind::Word && KindAt(next) == Kind::OpenParen) {
            name = LowerText(first);
            args = next;
            return;
        }
        name = SourceText(first, close);
    }

    // Attributes and param(...) from token `from`, at the start of a body or a script.
    void ReadParamBlock(std::size_t from, std::size_t to, ScriptCommand& command) const {
        std::size_t i = Skip(from, true);
        while (i < to) {
            if (m_Tokens[i].kind == Kind::OpenBracket && m_Match[i] != kNone) {
                String name;
                std::size_t args;
                ReadAttribute(i, name, args);
                if (args != kNone && name == u"cmdletbinding") {
                    command.advanced = true;
                    ForEachArgument(args, [&](const String& key, const String& value, bool) {
                        if (key == u"defaultparametersetname") command.defaultSet = value;
                        if (key == u"supportsshouldprocess") command.shouldProcess = IsTrue(value);
                    });
                }
                i = Skip(m_Match[i] + 1, true);
                continue;
            }
            if (m_Tokens[i].kind == Kind::Word && LowerText(i) == u"param") {
                const std::size_t open = Skip(i + 1, true);
                if (KindAt(open) == Kind::OpenParen && m_Match[open] != kNone)
                    ReadParamList(open, command);
            }
            return;
        }
    }

    // The parameters between the parentheses at `open`, separated by commas.
    void ReadParamList(std::size_t open, ScriptCommand& command) const {
        const std::size_t close = m_Match[open];
        std::size_t from = open + 1;
        for (std::size_t i = open + 1; i <= close; ++i) {
            if (i < close && Opens(m_Tokens[i].kind) && m_Match[i] != kNone) {
                i = m_Match[i];
                continue;
            }
            if (i != close && m_Tokens[i].kind != Kind::Comma) continue;
            ReadParameter(from, i, command);
            from = i + 1;
        }
        bool anyPosition = false;
        for (const ScriptParameter& p : command.parameters) anyPosition |= p.position >= 0;
        if (!anyPosition) {
            int position = 1;
            for (ScriptParameter& p : command.parameters) {
                if (!p.isSwitch) p.position = position++;
            }
        }
    }

    void AppendCommentLines(std::size_t i, StringArray& lines) const {
        const ScriptToken& t = m_Tokens[i];
        if (t.kind == Kind::BlockComment) {
            SplitLinesInto(m_Text.substr(t.start + 2, t.end - t.start - 4), lines);
        } else {
            lines.push_back(m_Text.substr(t.start + 1, t.end - t.start - 1));
        }
    }

    // A parameter's help: the comments right before it (those on the line nearest to it;
    // a run of # lines on consecutive lines as a whole), and any comment among its
    // attributes.
    void ReadParameter(std::size_t from, std::size_t to, ScriptCommand& command) const {
        ScriptParameter parameter;
        StringArray helpLines;
        const std::size_t first = Skip(from, true);
        if (first >= to) return;
        std::size_t runStart = first;
        bool lineCommentsOnly = true;
        for (std::size_t j = first; j > from;) {
            const Kind kind = m_Tokens[j - 1].kind;
            if (IsComment(kind)) {
                lineCommentsOnly &= kind == Kind::LineComment;
                runStart = --j;
                continue;
            }
            if (kind != Kind::NewLine) break;
            if (runStart != first && !lineCommentsOnly) break;
            if (runStart != first && (j < 2 || m_Tokens[j - 2].kind != Kind::LineComment ||
                                      m_Tokens[j - 2].line + 1 != m_Tokens[runStart].line))
                break;
            --j;
        }
        for (std::size_t j = runStart; j < first; ++j) {
            if (IsComment(m_Tokens[j].kind)) AppendCommentLines(j, helpLines);
        }
        std::size_t i = first;
        for (; i < to; ++i) {
            const Kind kind = m_Tokens[i].kind;
            if (IsComment(kind)) {
                AppendCommentLines(i, helpLines);
            } else if (kind == Kind::OpenBracket && m_Match[i] != kNone) {
                ReadParameterAttribute(i, parameter, command);
                i = m_Match[i];
            } else if (kind == Kind::Variable) {
                break;
            }
        }
        if (i >= to) return;
        String name = TokenText(i).substr(1);
        if (name.size() >= 2 && name.front() == u'{' && name.back() == u'}')
            name = name.substr(1, name.size() - 2);
        if (name.empty()) return;
        parameter.name = name;
        const std::size_t equals = Skip(i + 1, true);
        if (equals < to && m_Tokens[equals].kind == Kind::Equals)
            parameter.defaultValue = SourceText(Skip(equals + 1, true), to);
        if (parameter.type.empty()) parameter.type = u"Object";
        if (!helpLines.empty()) {
            CommentHelp ignored;
            if (!ParseCommentHelp(helpLines, ignored)) {
                StringArray lines = helpLines;
                // Trimmed of blank lines at either end and of the common indentation.
                CommentHelp wrapped;
                lines.insert(lines.begin(), u".DESCRIPTION");
                ParseCommentHelp(lines, wrapped);
                parameter.help = wrapped.description;
            }
        }
        command.parameters.push_back(std::move(parameter));
    }

    void ReadParameterAttribute(std::size_t open, ScriptParameter& parameter,
                                ScriptCommand& command) const {
        String name;
        std::size_t args;
        ReadAttribute(open, name, args);
        if (args == kNone) {
            if (name.empty()) return;
            parameter.type = HelpTypeName(name);
            const String lower = text::ToLower(name);
            parameter.isSwitch = lower == u"switch" || lower == u"switchparameter" ||
                                 lower == u"system.management.automation.switchparameter";
            return;
        }
        if (name == u"parameter") {
            command.advanced = true;
            String set;
            ForEachArgument(args, [&](const String& key, const String& value, bool) {
                if (key == u"mandatory") parameter.mandatory |= IsTrue(value);
                if (key == u"position") {
                    try {
                        parameter.position = std::stoi(text::Utf16ToUtf8(value)) + 1;
                    } catch (const std::exception&) {
                    }
                }
                if (key == u"valuefrompipeline") parameter.byValue |= IsTrue(value);
                if (key == u"valuefrompipelinebypropertyname")
                    parameter.byPropertyName |= IsTrue(value);
                if (key == u"parametersetname") set = value;
            });
            if (!set.empty() && text::ToLower(set) != u"__allparametersets")
                parameter.sets.push_back(set);
        } else if (name == u"alias" || name == u"validateset") {
            StringArray& values = name == u"alias" ? parameter.aliases : parameter.validValues;
            ForEachArgument(args, [&](const String& key, const String& value, bool positional) {
                if (!positional) return;
                values.push_back(value.empty() ? key : value);
            });
        }
    }

    const String& m_Text;
    const std::vector<ScriptToken>& m_Tokens;
    std::vector<std::size_t> m_Match;    // the index of the matching bracket, or kNone
    std::vector<CommentBlock> m_Blocks;  // in the file's order
};

}  // namespace

ScriptHelp ReadScriptHelp(const String& text, const String& fileName, bool isScript) {
    const ScriptTokens tokens = TokenizeScript(text);
    if (tokens.error) {
        ScriptHelp result;
        result.error = tokens.error;
        result.errorLine = tokens.errorLine;
        return result;
    }
    return ScriptReader(text, tokens).Read(fileName, isScript);
}

}  // namespace pshelp
