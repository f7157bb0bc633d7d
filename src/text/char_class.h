// char_class.h: character classes, each named by the rule it serves.
//
//   while (end > begin && text::IsXmlBlank(s[end - 1])) --end;   // MAML text trimming
//
// The blank sets differ on purpose: XML white space is space, tab, CR and LF; the profile
// functions trim space, tab, vertical tab and form feed (never a line end, which ends the
// line first); HTML white space is XML's plus form feed.
#pragma once

namespace pshelp {
namespace text {

// A letter (L*) or a decimal digit (Nd).
bool IsAlphaNumeric(char16_t c);

// Space, tab, CR or LF.
constexpr bool IsXmlBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
// Space, tab, vertical tab or form feed.
constexpr bool IsProfileBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}
// Space, tab, CR, LF or form feed.
constexpr bool IsHtmlBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

}  // namespace text
}  // namespace pshelp
