// profile_text.h: the text of a profile (INI) file: its encoding, its lines, where a key
// stands, and its values by section and key.
//
//   ProfileText profile;
//   DecodeProfile(bytes, profile);
//   KeyLocation where = LocateKey(profile.text, u"FILEMAP", u"Core.html");
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "pshelp/types.h"

namespace pshelp {
namespace platform {
namespace profile {

enum class Encoding { Utf16Le, Utf16Be, Utf8Mark, Utf8, Cp1252 };

// The decoded text of a profile file and how to write it back. A new file is UTF-16LE with
// mark and CR LF line ends.
struct ProfileText {
    Encoding encoding = Encoding::Utf16Le;
    String text;
    String lineEnd = u"\r\n";  // the style of the file's first line end
};

// Decodes a file's bytes: UTF-16 (either order) or UTF-8 by their marks, unmarked UTF-8
// when the bytes are valid UTF-8, else Windows-1252.
void DecodeProfile(const std::string& bytes, ProfileText& profile);
// The bytes of the text in its encoding, mark included.
std::string EncodeProfile(const ProfileText& profile);

// Where a key stands in a profile text, found in one pass over its lines.
struct KeyLocation {
    bool sectionFound = false;
    std::size_t sectionInsert = 0;    // just after the last non-blank line of the section
    bool sectionInsertHasEnd = true;  // whether that line has a line end
    bool keyFound = false;
    std::size_t lineBegin = 0, lineNext = 0;   // the key's line, and the start of the next
    std::size_t keyBegin = 0, keyEnd = 0;      // the key as written, trimmed
    std::size_t valueBegin = 0, valueEnd = 0;  // the value, trimmed (quotes kept)
};

// Finds the first line of `key` in a section named `section` (both without regard to case;
// a section may appear more than once) and the end of the first such section.
KeyLocation LocateKey(const String& text, const String& section, const String& key);
// The value as read: without one pair of matching quotes, cut at the reading limit.
String ValueAt(const String& text, const KeyLocation& where);

// Every value of the text by IndexKey(section, key), as ValueAt gives it; the first line of
// a key wins.
using ValueIndex = std::unordered_map<String, String>;
void IndexValues(const String& text, ValueIndex& index);
String IndexKey(const String& section, const String& key);

}  // namespace profile
}  // namespace platform
}  // namespace pshelp
