// safe_text.cpp: the stand-ins for the characters that would steer a terminal.
#include "safe_text.h"

#include <algorithm>

#include "text/utf8.h"

namespace cli {

// Replaces the characters a terminal would act on by visible ones. Shown decodes the text, asks
// IsSteering about each code point and lets AppendStandIn write the replacement; ShownCut and
// Quoted build on its result.
bool IsSteering(char32_t c) {
    if (c < 0x20) return c != U'\t' && c != U'\n';
    if (c >= 0x7F && c <= 0x9F) return true;
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void AppendStandIn(std::string& out, char32_t c) {
    if (c < 0x20) {
        // ESC, 0x1B, becomes U+241B.
        pshelp::text::AppendCodePointAsUtf8(out, 0x2400 + c);
    } else if (c == 0x7F) {
        pshelp::text::AppendCodePointAsUtf8(out, 0x2421);
    } else {
        pshelp::text::AppendCodePointAsUtf8(out, 0xFFFD);
    }
}

std::string Shown(std::string_view utf8) {
    bool plain = true;
    for (const char byte : utf8) {
        const unsigned char b = static_cast<unsigned char>(byte);
        // DEL and any byte of a multi-byte sequence end the shortcut, as does a CR, which needs
        // its neighbour checked.
        if ((b < 0x20 && b != '\t' && b != '\n') || b >= 0x7F) {
            plain = false;
            break;
        }
    }
    if (plain) return std::string(utf8);
    const pshelp::String wide = pshelp::text::Utf8ToUtf16(utf8);
    std::string out;
    out.reserve(utf8.size() + 16);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the increment skips the
            // low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        }
        const bool lineEnd = c == U'\r' && i + 1 < wide.size() && wide[i + 1] == u'\n';
        if (IsSteering(c) && !lineEnd) {
            AppendStandIn(out, c);
        } else {
            pshelp::text::AppendCodePointAsUtf8(out, c);
        }
    }
    return out;
}

std::string ShownCut(std::string_view utf8, std::size_t points) {
    // A code point takes at most four bytes, so this prefix still holds one point more than
    // allowed, enough to notice that a cut is due, while long input is not converted whole.
    std::string shown = Shown(utf8.substr(0, std::min(utf8.size(), points * 4 + 4)));
    std::size_t counted = 0;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        // Continuation bytes are not counted, so the cut falls before a whole code point.
        if ((static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80) continue;
        if (counted++ == points) {
            shown.resize(at);
            shown += "...";
            break;
        }
    }
    return shown;
}

std::string Quoted(std::string_view utf8) { return "'" + ShownCut(utf8, kQuotedLength) + "'"; }

}  // namespace cli
