// safe_text.h: text from pages, from the store and from the user made safe to print. No
// character of it can steer a terminal: control characters and bidirectional formatting
// characters become visible stand-ins, so a page cannot set a window title, clear the screen
// or reorder what a line shows.
//
//   OutLine(Shown(name + '\t' + synopsis));
//   Message("no help found for " + Quoted(typed));
#pragma once

#include <string>
#include <string_view>

namespace cli {

// True for a character that a terminal acts on or that reorders the text around it: C0
// controls other than tab and line feed, DEL, C1 controls, and the bidirectional marks,
// embeddings, overrides and isolates (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069).
bool IsSteering(char32_t c);

// Appends the visible stand-in of a steering character: the control picture of a C0
// control (U+2400 + code, "␛" for ESC) or of DEL (U+2421), else U+FFFD.
void AppendStandIn(std::string& out, char32_t c);

// The UTF-8 text with every steering character replaced by its stand-in and every byte
// that is not well-formed UTF-8 by U+FFFD. Tab, line feed and a CR before a line feed stay.
std::string Shown(std::string_view utf8);

// Shown, cut to at most `points` code points; cut text ends with "...".
std::string ShownCut(std::string_view utf8, std::size_t points);

// The text as a message quotes it: ShownCut to kQuotedLength, between single quotes.
constexpr std::size_t kQuotedLength = 200;
std::string Quoted(std::string_view utf8);

}  // namespace cli
