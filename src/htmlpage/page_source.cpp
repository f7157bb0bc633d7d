// page_source.cpp: charsets of HTML files and the HTML part of MIME archives.
#include "htmlpage/page_source.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "htmlpage/help_page.h"
#include "platform/platform.h"
#include "text/find.h"

namespace pshelp {

namespace {

// Turns the bytes of a saved page into UTF-16 text. DecodeHtmlBytes picks the encoding from a byte
// order mark, then from a meta charset, and otherwise takes the ANSI code page. ReadMimeHtml
// searches an archive instead: ReadPart reads a part's headers, and for a multipart body
// ReadMultipart cuts it at the boundary lines and calls ReadPart on each piece until one gives
// HTML. The MIME functions share no state; they pass offsets into one byte string, with `end` one
// past the last byte of the part.
constexpr std::uint32_t kUtf16Le = 1200;
constexpr std::uint32_t kUtf16Be = 1201;
// How far into an HTML file the <meta> charset is looked for.
constexpr std::size_t kSniffLength = 4096;
// Nested multipart levels followed before giving up.
constexpr int kMaxMimeDepth = 8;

// Changes ASCII letters only, so the result does not depend on the locale and bytes above 127 stay
// as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The copy has the same length as the original, which Parameter relies on when it uses positions
// found in the copy to cut the original.
std::string LowerCopy(const std::string& text) {
    std::string lower(text);
    for (char& c : lower) c = Lower(c);
    return lower;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Strips quotes as well as blanks from both ends, so a header value "utf-8" in quotes comes out
// bare. Text made up only of such characters gives an empty string.
std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (IsSpace(text[begin]) || text[begin] == '"' || text[begin] == '\''))
        ++begin;
    while (end > begin && (IsSpace(text[end - 1]) || text[end - 1] == '"' || text[end - 1] == '\''))
        --end;
    return text.substr(begin, end - begin);
}

// The number that ends `text` after `prefix`, or 0.
std::uint32_t NumberAfter(const std::string& text, const char* prefix) {
    if (!text::StartsWith(text, prefix)) return 0;
    const std::string digits = text.substr(std::strlen(prefix));
    // At most five digits, so the value cannot exceed 99999 and the sum below cannot overflow.
    if (digits.empty() || digits.size() > 5) return 0;
    std::uint32_t value = 0;
    for (char c : digits) {
        // One character that is no digit refuses the whole name: "windows-1252" after "windows-"
        // gives 1252, "windows-1252x" gives 0.
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

String DecodeUtf16(const char* bytes, std::size_t size, bool bigEndian) {
    String text;
    text.reserve(size / 2);
    // Takes whole pairs only; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const unsigned char a = static_cast<unsigned char>(bytes[i]);
        const unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
        // Surrogates are passed on unit by unit, without a check for pairs.
        text.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return text;
}

String DecodeAnsi(const char* bytes, std::size_t size) {
    String text;
    if (size > 0) platform::MultiByteToWide(platform::kCodePageAnsi, bytes, size, text);
    return text;
}

String DecodeWithCodePage(const char* bytes, std::size_t size, std::uint32_t codePage) {
    if (size == 0) return String();
    // UTF-16 is decoded here because the Windows conversion function does not take code pages 1200
    // and 1201.
    if (codePage == kUtf16Le || codePage == kUtf16Be) {
        // A mark in the bytes outranks the byte order that the code page names, and is itself left
        // out of the text.
        if (size >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
            static_cast<unsigned char>(bytes[1]) == 0xFE) {
            return DecodeUtf16(bytes + 2, size - 2, false);
        }
        if (size >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
            static_cast<unsigned char>(bytes[1]) == 0xFF) {
            return DecodeUtf16(bytes + 2, size - 2, true);
        }
        return DecodeUtf16(bytes, size, codePage == kUtf16Be);
    }
    // Without this step the mark would stand as U+FEFF at the start of the text.
    if (codePage == platform::kCodePageUtf8 && size >= 3 &&
        std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
        bytes += 3;
        size -= 3;
    }
    String text;
    if (platform::MultiByteToWide(codePage, bytes, size, text)) return text;
    // Reached when the platform cannot convert with the named code page; the bytes are then read
    // as ANSI rather than given up.
    return DecodeAnsi(bytes, size);
}

// ---- MIME ----------------------------------------------------------------------------------

struct MimeHeaders {
    std::string contentType;       // "type/subtype", lower case
    std::string boundary;          // as written
    std::string charset;           // lower case
    std::string transferEncoding;  // lower case
};

// The value of parameter `name` in a header value such as `text/html; charset="utf-8"`.
std::string Parameter(const std::string& value, const char* name) {
    const std::string lower = LowerCopy(value);
    const std::size_t nameLength = std::strlen(name);
    std::size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        // The name must start the value or follow ';' or a blank, so "charset" is not found inside
        // "x-charset=". A hit that fails this test, or has no '=' after it, is passed over and the
        // search goes on.
        const bool startsParameter = at == 0 || lower[at - 1] == ';' || IsSpace(lower[at - 1]);
        std::size_t i = at + nameLength;
        while (i < lower.size() && IsSpace(lower[i])) ++i;
        if (!startsParameter || i >= lower.size() || lower[i] != '=') {
            at += nameLength;
            continue;
        }
        ++i;
        while (i < value.size() && IsSpace(value[i])) ++i;
        if (i < value.size() && value[i] == '"') {
            // Inside quotes the value may hold blanks and semicolons. With no closing quote it
            // runs to the end of the header, which also covers a folded line whose last quote Trim
            // took off in ParseHeaders.
            const std::size_t close = value.find('"', i + 1);
            return value.substr(i + 1,
                                close == std::string::npos ? std::string::npos : close - i - 1);
        }
        // An unquoted value ends at the first ';' or blank: "charset=utf-8; x=1" gives "utf-8".
        std::size_t end = i;
        while (end < value.size() && value[end] != ';' && !IsSpace(value[end])) ++end;
        return value.substr(i, end - i);
    }
    return std::string();
}

// Parses the header block that starts at `from`; sets `body` to where the body begins.
// False when the bytes there are not a header block.
bool ParseHeaders(const std::string& bytes, std::size_t from, std::size_t end, MimeHeaders& headers,
                  std::size_t& body) {
    // Header lines after unfolding, one entry for each header, collected first so that a parameter
    // on a continuation line is seen together with its header.
    std::vector<std::string> lines;
    std::size_t i = from;
    bool sawEnd = false;
    while (i < end) {
        std::size_t eol = bytes.find('\n', i);
        // The search runs over the whole byte string, so a line break beyond this part is cut back
        // to the part's end.
        if (eol == std::string::npos || eol > end) eol = end;
        std::string line = bytes.substr(i, eol - i);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        i = eol < end ? eol + 1 : end;
        // The empty line closes the headers. `i` already stands past it, at the first byte of the
        // body.
        if (line.empty()) {
            sawEnd = true;
            break;
        }
        // A line that starts with a blank continues the header above; a boundary is often written
        // on such a line.
        if ((line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
            lines.back() += " " + Trim(line);
        } else {
            lines.push_back(line);
        }
    }
    bool anyHeader = false;
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            // A first line without a name and colon means that this is no header block. After a
            // real header, such a line is merely skipped.
            if (!anyHeader) return false;
            continue;
        }
        anyHeader = true;
        const std::string name = LowerCopy(Trim(line.substr(0, colon)));
        const std::string value = line.substr(colon + 1);
        if (name == "content-type") {
            std::string type = value.substr(0, value.find(';'));
            headers.contentType = LowerCopy(Trim(type));
            // Kept in its written case, because NextDelimiter compares the boundary byte for byte.
            headers.boundary = Parameter(value, "boundary");
            headers.charset = LowerCopy(Trim(Parameter(value, "charset")));
        } else if (name == "content-transfer-encoding") {
            headers.transferEncoding = LowerCopy(Trim(value));
        }
    }
    body = i;
    // A part that opens with an empty line has no headers but is still valid; its content type
    // stays empty, so ReadPart then passes it over.
    return anyHeader || sawEnd;
}

// Declared ahead because ReadPart and ReadMultipart call each other.
bool ReadPart(const std::string& bytes, std::size_t from, std::size_t end, int depth, String& html);

// Position of the next delimiter line "--boundary" at or after from (at a line start).
std::size_t NextDelimiter(const std::string& bytes, const std::string& delimiter, std::size_t from,
                          std::size_t end) {
    std::size_t at = from;
    while ((at = bytes.find(delimiter, at)) != std::string::npos && at < end) {
        // The delimiter counts only at the start of a line; the same characters in the middle of a
        // line are content.
        if (at == 0 || bytes[at - 1] == '\n') return at;
        at += delimiter.size();
    }
    return std::string::npos;
}

bool ReadMultipart(const std::string& bytes, std::size_t from, std::size_t end,
                   const std::string& boundary, int depth, String& html) {
    // An empty boundary would make the delimiter a bare "--", and any line starting with two
    // hyphens would split the body.
    if (boundary.empty()) return false;
    const std::string delimiter = "--" + boundary;
    std::size_t at = NextDelimiter(bytes, delimiter, from, end);
    while (at != std::string::npos) {
        std::size_t i = at + delimiter.size();
        if (bytes.compare(i, 2, "--") == 0) return false;  // closing delimiter
        // The part begins on the line after the delimiter, so whatever else stands on the
        // delimiter line is ignored.
        const std::size_t eol = bytes.find('\n', i);
        if (eol == std::string::npos || eol >= end) return false;
        const std::size_t partStart = eol + 1;
        const std::size_t next = NextDelimiter(bytes, delimiter, partStart, end);
        // An archive cut short has no further delimiter; its last part then runs to the end of the
        // enclosing part.
        std::size_t partEnd = next == std::string::npos ? end : next;
        // The line break before a delimiter belongs to the delimiter.
        if (partEnd > partStart && bytes[partEnd - 1] == '\n') --partEnd;
        // Taken off after the LF, so both CR LF and a lone LF are removed whole, and at most one
        // line break is lost from the content.
        if (partEnd > partStart && bytes[partEnd - 1] == '\r') --partEnd;
        // The first part that yields HTML ends the search, and later parts are not looked at.
        if (ReadPart(bytes, partStart, partEnd, depth + 1, html)) return true;
        at = next;
    }
    return false;
}

bool ReadPart(const std::string& bytes, std::size_t from, std::size_t end, int depth,
              String& html) {
    // Bounds the recursion on nested archives. The whole file is level 0 and each multipart adds
    // one, so parts down to level 8 are read.
    if (depth > kMaxMimeDepth) return false;
    MimeHeaders headers;
    std::size_t body = from;
    if (!ParseHeaders(bytes, from, end, headers, body)) return false;
    if (text::StartsWith(headers.contentType, "multipart/")) {
        return ReadMultipart(bytes, body, end, headers.boundary, depth, html);
    }
    // Parts of other types, such as images and style sheets, are refused here, and ReadMultipart
    // moves on to the next one.
    if (headers.contentType != "text/html") return false;
    const char* data = bytes.data() + body;
    const std::size_t size = end > body ? end - body : 0;
    std::string decoded;
    // The transfer encoding is undone before the charset is applied, since the charset describes
    // the bytes as they were before encoding.
    if (headers.transferEncoding == "quoted-printable") {
        decoded = DecodeQuotedPrintable(data, size);
    } else if (headers.transferEncoding == "base64") {
        decoded = DecodeBase64(data, size);
    } else {
        decoded.assign(data, size);
    }
    // A charset in the part's header is used ahead of the page's own meta tag; without one the
    // page is examined like a plain HTML file.
    html = headers.charset.empty()
               ? DecodeHtmlBytes(decoded)
               : DecodeWithCharset(decoded.data(), decoded.size(), headers.charset);
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Tries exact aliases first, then the ISO 8859 family, then prefixes followed by a code page
// number. `codePage` is written only when the result is true.
bool CodePageForCharset(const std::string& charset, std::uint32_t& codePage) {
    const std::string name = LowerCopy(Trim(charset));
    struct Alias {
        const char* name;
        std::uint32_t codePage;
    };
    static const Alias kAliases[] = {
        {"utf-8", 65001},
        {"utf8", 65001},
        {"unicode-1-1-utf-8", 65001},
        {"utf-16", kUtf16Le},
        {"utf-16le", kUtf16Le},
        {"ucs-2", kUtf16Le},
        {"unicode", kUtf16Le},
        {"utf-16be", kUtf16Be},
        {"unicodefffe", kUtf16Be},
        {"us-ascii", 20127},
        {"ascii", 20127},
        {"ansi_x3.4-1968", 20127},
        {"latin1", 28591},
        {"l1", 28591},
        {"latin2", 28592},
        {"koi8-r", 20866},
        {"koi8-u", 21866},
        {"macintosh", 10000},
        {"mac", 10000},
        {"ibm437", 437},
        {"shift_jis", 932},
        {"shift-jis", 932},
        {"sjis", 932},
        {"x-sjis", 932},
        {"gb2312", 936},
        {"gbk", 936},
        {"big5", 950},
        {"euc-kr", 949},
        {"ks_c_5601-1987", 949},
    };
    for (const Alias& alias : kAliases) {
        if (name == alias.name) {
            codePage = alias.codePage;
            return true;
        }
    }
    for (const char* prefix : {"iso-8859-", "iso8859-", "iso_8859-"}) {
        const std::uint32_t n = NumberAfter(name, prefix);
        if (n >= 1 && n <= 16) {
            // ISO 8859 code pages are numbered in sequence: "iso-8859-15" gives 28590 + 15 =
            // 28605.
            codePage = 28590 + n;
            return true;
        }
    }
    for (const char* prefix : {"windows-", "x-cp", "cp-", "cp", "ibm"}) {
        const std::uint32_t n = NumberAfter(name, prefix);
        // The lower limit also covers the 0 that NumberAfter gives when the prefix or the digits
        // do not match.
        if (n >= 37) {
            codePage = n;
            return true;
        }
    }
    return false;
}

String DecodeWithCharset(const char* bytes, std::size_t size, const std::string& charset) {
    std::uint32_t codePage = 0;
    // An unknown charset name is no failure; the bytes are read as ANSI.
    if (!CodePageForCharset(charset, codePage)) return DecodeAnsi(bytes, size);
    return DecodeWithCodePage(bytes, size, codePage);
}

std::string SniffMetaCharset(const char* bytes, std::size_t size) {
    // The search is done on a lower-case copy, so tags match in any case and the name returned is
    // in lower case.
    const std::string head = LowerCopy(std::string(bytes, std::min(size, kSniffLength)));
    std::size_t at = 0;
    while ((at = head.find("<meta", at)) != std::string::npos) {
        const std::size_t close = head.find('>', at);
        // The tag is cut at its '>' so that the word "charset" in later text is not taken for this
        // tag's.
        const std::string tag =
            head.substr(at, close == std::string::npos ? std::string::npos : close - at);
        // Finds both forms, charset="utf-8" and content="text/html; charset=utf-8", because it
        // looks through the whole tag and not for an attribute.
        std::size_t c = tag.find("charset");
        if (c != std::string::npos) {
            c += 7;
            while (c < tag.size() && IsSpace(tag[c])) ++c;
            if (c < tag.size() && tag[c] == '=') {
                ++c;
                while (c < tag.size() && (IsSpace(tag[c]) || tag[c] == '"' || tag[c] == '\'')) ++c;
                std::size_t e = c;
                while (e < tag.size() &&
                       (std::isalnum(static_cast<unsigned char>(tag[e])) || tag[e] == '-' ||
                        tag[e] == '_' || tag[e] == '.' || tag[e] == ':')) {
                    ++e;
                }
                // An empty name does not end the search; a later meta tag may still give one.
                if (e > c) return tag.substr(c, e - c);
            }
        }
        // Steps over the five characters of "<meta", so the same tag is not found again.
        at += 5;
    }
    return std::string();
}

String DecodeHtmlBytes(const std::string& bytes) {
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    // Marks are tested before the meta tag because they describe the bytes as they were really
    // saved.
    if (size >= 2 && static_cast<unsigned char>(data[0]) == 0xFF &&
        static_cast<unsigned char>(data[1]) == 0xFE) {
        return DecodeUtf16(data + 2, size - 2, false);
    }
    if (size >= 2 && static_cast<unsigned char>(data[0]) == 0xFE &&
        static_cast<unsigned char>(data[1]) == 0xFF) {
        return DecodeUtf16(data + 2, size - 2, true);
    }
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        return DecodeWithCodePage(data + 3, size - 3, platform::kCodePageUtf8);
    }
    // The search is for one-byte letters. In UTF-16 text a zero byte stands beside each of them,
    // so a name found here already shows that the page is not UTF-16.
    const std::string charset = SniffMetaCharset(data, size);
    std::uint32_t codePage = 0;
    // A page that names UTF-16 but has no mark was saved as 8-bit text after all.
    if (!charset.empty() && CodePageForCharset(charset, codePage) && codePage != kUtf16Le &&
        codePage != kUtf16Be) {
        return DecodeWithCodePage(data, size, codePage);
    }
    // Also taken when the page names no charset or one that CodePageForCharset does not know.
    return DecodeAnsi(data, size);
}

bool ReadMimeHtml(const std::string& bytes, String& html) {
    html.clear();
    // `html` is assigned only when a part succeeds, so it stays empty when the search fails.
    if (ReadPart(bytes, 0, bytes.size(), 0, html)) return true;
    // Some files carry an archive's name but hold a plain page; these are decoded like any HTML
    // file.
    if (HasHtmlDocumentStart(bytes)) {
        html = DecodeHtmlBytes(bytes);
        return true;
    }
    return false;
}

std::string DecodeQuotedPrintable(const char* bytes, std::size_t size) {
    std::string out;
    // Decoding never makes the text longer, so this one reservation is enough.
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '=') {
            out.push_back(c);
            continue;
        }
        // Soft line break: '=' then optional blanks, then CR LF or LF.
        std::size_t j = i + 1;
        while (j < size && (bytes[j] == ' ' || bytes[j] == '\t')) ++j;
        if (j < size && (bytes[j] == '\r' || bytes[j] == '\n')) {
            // Leaves j on the last character of the line break, so that the loop's own step lands
            // on the next line. The two lines join with nothing between them.
            if (bytes[j] == '\r' && j + 1 < size && bytes[j + 1] == '\n') ++j;
            i = j;
            continue;
        }
        // An '=' followed only by blanks up to the end is a soft break whose line break is gone;
        // it is dropped with its blanks.
        if (j >= size && j > i + 1) {
            i = size;
            break;
        }
        // Takes hex digits in either case: "=3D" gives 3 * 16 + 13 = 61, which is '='. The length
        // test keeps both digits inside the input.
        if (i + 2 < size && HexValue(bytes[i + 1]) >= 0 && HexValue(bytes[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(bytes[i + 1]) * 16 + HexValue(bytes[i + 2])));
            i += 2;
            continue;
        }
        out.push_back(c);  // a stray '=' stays as written
    }
    return out;
}

std::string DecodeBase64(const char* bytes, std::size_t size) {
    std::string out;
    // Four characters carry three bytes.
    out.reserve(size / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        // Six-bit value of the character. An '=' ends the data, and characters outside the
        // alphabet are skipped, so wrapped lines need no preparation.
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        else
            continue;  // line breaks and other noise
        // Old bits run off the top of the unsigned buffer without effect, since only the newest
        // ones are read below.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // For "TWFu" the values are 19, 22, 5 and 46. After two of them 12 bits are held: 19 *
            // 64 + 22 = 1238, shifted right by 4, gives 77, 'M', and 4 bits wait for the next
            // character. The whole gives "Man".
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Fewer than eight bits may be left over at the end; they are padding and are dropped.
    return out;
}

}  // namespace pshelp
