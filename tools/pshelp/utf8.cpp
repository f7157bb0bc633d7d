// utf8.cpp: UTF-8 <-> UTF-16 conversion.
#include "utf8.h"

namespace cli {
namespace {

// Stands in for undecodable input in the two lossy directions, FromUtf8Lossy and ToUtf8;
// Utf8ToUtf16 reports failure instead.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at utf8[i]; returns its length, or 0 when it is not valid UTF-8.
std::size_t DecodeOne(std::string_view utf8, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // The lead byte's high bits give the length, and `minimum` is the smallest code that needs
    // that many bytes.
    std::size_t length;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte (0x80-0xBF) or 0xF8 and above cannot start a sequence.
        return 0;
    }
    // Must come before the loop, which reads up to utf8[i + length - 1].
    if (i + length > utf8.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // The bytes C0 80 pass the loop and give code 0, but 0 is below the two-byte minimum 0x80, so
    // the overlong form is refused here.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Codes from 0x10000 up become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper bits
// 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
void AppendUtf16(pshelp::String& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

}  // namespace

bool Utf8ToUtf16(std::string_view utf8, pshelp::String& out) {
    out.clear();
    // Enough for any input: one to three bytes yield one unit, four bytes yield two.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code;
        const std::size_t length = DecodeOne(utf8, i, code);
        if (length == 0) return false;
        AppendUtf16(out, code);
        i += length;
    }
    return true;
}

pshelp::String FromUtf8Lossy(std::string_view utf8) {
    pshelp::String out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code;
        const std::size_t length = DecodeOne(utf8, i, code);
        AppendUtf16(out, length == 0 ? kReplacement : code);
        // Skipping a single byte lets decoding resume at the next valid lead: E2 82 41 gives two
        // U+FFFD, then "A".
        i += length == 0 ? 1 : length;
    }
    return out;
}

// Does not check `code`: a surrogate would be written as three invalid bytes, so ToUtf8 replaces
// those before calling.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string ToUtf8(const pshelp::String& text) {
    std::string out;
    // Only an estimate; a unit can take three bytes, and the string then grows.
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // ++i keeps the low half from being read again as unpaired.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        // Counts the bytes that are not continuations, without validating: C3 A9 counts as one.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace cli
