// script_tokens.h: the tokens of a PowerShell script as far as its help needs them: comments,
// strings and here-strings (whose contents never count), words, variables, brackets and the
// separators of a param() block. Not a PowerShell parser: expressions stay runs of tokens.
//
//   ScriptTokens tokens = TokenizeScript(text);
//   if (!tokens.error) for (const ScriptToken& t : tokens.tokens) ...;
#pragma once

#include <cstddef>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

enum class ScriptTokenKind {
    Word,          // a bare word: a keyword, a command or function name, a number, -Name
    Variable,      // $name, ${name}
    String,        // a quoted string or a here-string, quotes included
    LineComment,   // # to the line end
    BlockComment,  // <# ... #>
    NewLine,
    OpenBrace,  // { and @{
    CloseBrace,
    OpenParen,  // ( $( @(
    CloseParen,
    OpenBracket,
    CloseBracket,
    Comma,
    Semicolon,
    Equals,
    Other,  // any other operator character
};

struct ScriptToken {
    ScriptTokenKind kind;
    std::size_t start;  // offset of the first character
    std::size_t end;    // offset after the last character
    int line;           // counted from 1
};

struct ScriptTokens {
    std::vector<ScriptToken> tokens;
    // Why the text could not be read to its end ("unclosed block comment"), a static text;
    // nullptr when it could. `errorLine` is where the unclosed construct starts.
    const char* error = nullptr;
    int errorLine = 0;
};

// The tokens of `text`. Lines end at LF, CR LF and a lone CR; a backtick before a line end
// joins the lines. An unclosed block comment or here-string is an error (the tokens before
// it are kept); an unclosed quoted string runs to the end of the text.
ScriptTokens TokenizeScript(const String& text);

// The text of a String token without its quotes and with its doubled quotes made single (a
// here-string gives its lines between the opening and the closing line).
String StringTokenValue(const String& text, const ScriptToken& token);

}  // namespace pshelp
