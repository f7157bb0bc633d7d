// profile_text.cpp: decoding, encoding and line structure of profile (INI) files, with the
// rules of the Windows profile functions: names match without regard to case, blanks around
// names and values do not count, a comment line starts with ';', a value loses one pair of
// matching quotes and is cut at 259 characters (the engine reads into 260-unit buffers).
#include "platform/profile_text.h"

#include <algorithm>

#include "platform/platform.h"
#include "text/case.h"
#include "text/char_class.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace profile {

namespace {

// Profile bytes are decoded into one UTF-16 string, and lookups then work with offsets into that
// string. LocateKey and IndexValues both walk it with ReadLine and finish values with CleanValue,
// so a single lookup and the index agree on what a section, key and value are. The offsets in a
// KeyLocation hold only for the exact text they were found in. EncodeProfile goes the other way,
// choosing mark and converter by the encoding DecodeProfile stored.
constexpr std::size_t kValueLimit = 259;

// A range of blanks alone collapses to begin == end, which is how ReadLine recognizes a blank
// line.
void Trim(const String& text, std::size_t& begin, std::size_t& end) {
    while (begin < end && text::IsProfileBlank(text[begin])) ++begin;
    while (end > begin && text::IsProfileBlank(text[end - 1])) --end;
}

// The length test comes first, so the loop cannot read past the span.
bool EqualsNoCaseSpan(const String& text, std::size_t begin, std::size_t end, const String& name) {
    if (end - begin != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (text::ToUpper(text[begin + i]) != text::ToUpper(name[i])) return false;
    return true;
}

// One line of a profile text, classified.
struct Line {
    enum Kind { Blank, Section, Comment, Entry } kind = Blank;
    std::size_t begin = 0, end = 0, next = 0;  // content (without line end); next line
    // These stay 0 for blank and comment lines, and the value offsets also for sections, so test
    // the kind before using them.
    std::size_t nameBegin = 0, nameEnd = 0;    // section name or key, trimmed
    std::size_t valueBegin = 0, valueEnd = 0;  // value, trimmed
};

// Reads the line at `pos`; a line ends at CR LF, LF or a lone CR.
Line ReadLine(const String& text, std::size_t pos) {
    Line line;
    const std::size_t size = text.size();
    line.begin = pos;
    std::size_t end = pos;
    while (end < size && text[end] != u'\r' && text[end] != u'\n') ++end;
    // Kept before Trim narrows the local end; next > end then tells that the line has a line end.
    line.end = end;
    line.next = end;
    // Two tests in this order take CR LF as one end: in "a\r\nb" the first line has end 1 and next
    // 3. For any pos inside the text next lies beyond pos, so the callers' loops finish.
    if (line.next < size && text[line.next] == u'\r') ++line.next;
    if (line.next < size && text[line.next] == u'\n') ++line.next;

    std::size_t begin = pos;
    Trim(text, begin, end);
    if (begin == end) return line;
    if (text[begin] == u'[') {
        line.kind = Line::Section;
        line.nameBegin = begin + 1;
        // The search may run into later lines or find nothing; the minimum holds the name to this
        // line, so an unclosed "[Map" still names Map.
        line.nameEnd = std::min(text.find(u']', line.nameBegin), end);
        Trim(text, line.nameBegin, line.nameEnd);
    } else if (text[begin] == u';') {
        line.kind = Line::Comment;
    } else {
        // A line without '=' is a key with an empty value.
        line.kind = Line::Entry;
        // Only the first '=' on this line splits it: "a = b" gives the name at 0 to 1 and, after
        // trimming, the value at 4 to 5.
        const std::size_t equals = std::min(text.find(u'=', begin), end);
        line.nameBegin = begin;
        line.nameEnd = equals;
        Trim(text, line.nameBegin, line.nameEnd);
        line.valueBegin = equals < end ? equals + 1 : end;
        line.valueEnd = end;
        Trim(text, line.valueBegin, line.valueEnd);
    }
    return line;
}

String CleanValue(const String& text, std::size_t begin, std::size_t end) {
    // At least two units are needed, or a lone quote would pair with itself.
    if (end - begin >= 2) {
        const char16_t first = text[begin], last = text[end - 1];
        if ((first == u'"' || first == u'\'') && first == last) {
            ++begin;
            --end;
        }
    }
    // The cut follows the removal of quotes, so the quotes do not use up the limit.
    return text.substr(begin, std::min(end - begin, kValueLimit));
}

}  // namespace

void DecodeProfile(const std::string& bytes, ProfileText& profile) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // The UTF-8 decoders append, so earlier text has to go first.
    profile.text.clear();
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        profile.encoding = Encoding::Utf16Le;
        MultiByteToWide(1200, bytes.data() + 2, n - 2, profile.text);
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        profile.encoding = Encoding::Utf16Be;
        MultiByteToWide(1201, bytes.data() + 2, n - 2, profile.text);
    } else if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        profile.encoding = Encoding::Utf8Mark;
        text::AppendUtf8AsUtf16(bytes.data() + 3, n - 3, profile.text);
    } else if (text::AppendValidUtf8AsUtf16(bytes.data(), n, profile.text)) {
        // Plain ASCII and empty files end up here too. When the strict decoder fails it restores
        // the text's old length, so the Windows-1252 branch starts from an empty text.
        profile.encoding = Encoding::Utf8;
    } else {
        profile.encoding = Encoding::Cp1252;
        MultiByteToWide(1252, bytes.data(), n, profile.text);
    }
    profile.lineEnd = u"\r\n";
    const std::size_t eol = profile.text.find_first_of(u"\r\n");
    if (eol != String::npos) {
        if (profile.text[eol] == u'\n')
            profile.lineEnd = u"\n";
        else if (eol + 1 >= profile.text.size() || profile.text[eol + 1] != u'\n')
            profile.lineEnd = u"\r";
    }
}

std::string EncodeProfile(const ProfileText& profile) {
    std::string bytes;
    switch (profile.encoding) {
        case Encoding::Utf16Le:
            bytes = "\xFF\xFE";
            break;
        case Encoding::Utf16Be:
            bytes = "\xFE\xFF";
            break;
        case Encoding::Utf8Mark:
            bytes = "\xEF\xBB\xBF";
            break;
        default:
            break;
    }
    std::string body;
    switch (profile.encoding) {
        case Encoding::Utf16Le:
            WideToMultiByte(1200, profile.text, body);
            break;
        case Encoding::Utf16Be:
            WideToMultiByte(1201, profile.text, body);
            break;
        case Encoding::Utf8Mark:
        case Encoding::Utf8:
            text::AppendUtf16AsUtf8(profile.text.data(), profile.text.size(), body);
            break;
        case Encoding::Cp1252:
            WideToMultiByte(1252, profile.text, body);
            break;
    }
    return bytes + body;
}

// The pass runs to the end of the text because a key may stand in a later section of the same
// name. In "[A]\nx=1\n\n[B]\n[a]\ny=2\n", looking for y in A gives lineBegin 17 but sectionInsert
// 8, in the first section.
KeyLocation LocateKey(const String& text, const String& section, const String& key) {
    KeyLocation where;
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = ReadLine(text, pos);
        pos = line.next;
        // Skipping blank lines here keeps sectionInsert ahead of the blank lines that close a
        // section; pos has already moved on.
        if (line.kind == Line::Blank) continue;
        if (line.kind == Line::Section) {
            inSection = EqualsNoCaseSpan(text, line.nameBegin, line.nameEnd, section);
            // Must be computed before sectionFound is set below, or the first section would count
            // as a repeat.
            inFirstSection = inSection && !where.sectionFound;
            if (inFirstSection) where.sectionFound = true;
        } else if (line.kind == Line::Entry && inSection && !where.keyFound &&
                   EqualsNoCaseSpan(text, line.nameBegin, line.nameEnd, key)) {
            where.keyFound = true;
            where.lineBegin = line.begin;
            where.lineNext = line.next;
            where.keyBegin = line.nameBegin;
            where.keyEnd = line.nameEnd;
            where.valueBegin = line.valueBegin;
            where.valueEnd = line.valueEnd;
        }
        // The header line passes here as well, so a section without entries gets its insert
        // position right after its header.
        if (inFirstSection) {
            where.sectionInsert = line.next;
            where.sectionInsertHasEnd = line.next > line.end;
        }
    }
    return where;
}

// For a key that was not found both offsets are 0, and the result is empty.
String ValueAt(const String& text, const KeyLocation& where) {
    return CleanValue(text, where.valueBegin, where.valueEnd);
}

String IndexKey(const String& section, const String& key) {
    // A line break cannot stand in a name, so it separates the two.
    return text::ToUpper(section) + u'\n' + text::ToUpper(key);
}

void IndexValues(const String& text, ValueIndex& index) {
    index.clear();
    String section;
    bool inSection = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = ReadLine(text, pos);
        pos = line.next;
        if (line.kind == Line::Section) {
            section = text.substr(line.nameBegin, line.nameEnd - line.nameBegin);
            // A separate flag, since "[]" is a section with an empty name; entries ahead of the
            // first header are left out, as in LocateKey.
            inSection = true;
        } else if (line.kind == Line::Entry && inSection) {
            // emplace leaves an existing entry alone, so the first line wins even across repeated
            // sections, matching LocateKey.
            index.emplace(
                IndexKey(section, text.substr(line.nameBegin, line.nameEnd - line.nameBegin)),
                CleanValue(text, line.valueBegin, line.valueEnd));
        }
    }
}

}  // namespace profile
}  // namespace platform
}  // namespace pshelp
