// type_codes.cpp: the item type code names.
#include "type_codes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "ascii.h"

namespace cli {

using pshelp::ItemType;

// Row order matters where a code has two names. Command is listed as "command" and then as
// "provider", and TypeCodeLabel returns the first match, so its label is "command", while
// ParseTypeCode accepts both.
const TypeCodeName kTypeCodeNames[] = {
    {ItemType::About, "about",
     "about topic (about_Name; 'pshelp show' also takes it without about_)"},
    {ItemType::Command, "command", "command or provider page"},
    {ItemType::Command, "provider", "the same as command"},
    {ItemType::VBScript, "vbscript", "VBScript topic page (text of the page)"},
    {ItemType::Item, "item", "command, provider or alias"},
    {ItemType::EBook, "ebook", "e-book (path of the PDF)"},
    {ItemType::QuickGuide, "quickguide", "quick guide (path of the PDF)"},
    {ItemType::Bookmark, "bookmark", "bookmark, as CATEGORY\\NAME (its URL)"},
    {ItemType::File, "file", "notes only: NAME is the path of a file"},
    {ItemType::Alias, "alias", "alias, command or about topic"},
    {ItemType::Manual, "manual", "manual (path of the whole document)"},
    {ItemType::Chapter, "chapter", "manual chapter, as MANUAL\\CHAPTER (path of its page)"},
    {ItemType::Video, "video", "video (its URL)"},
    {ItemType::Any, "any", "anything with a page: item, alias or VBScript topic"},
    {ItemType::Path, "path", "notes only: NAME is a path"},
};
const std::size_t kTypeCodeNameCount = sizeof(kTypeCodeNames) / sizeof(kTypeCodeNames[0]);

bool ParseTypeCode(const std::string& text, int& code) {
    if (text.empty()) return false;
    const char first = text[0];
    // A leading digit or sign commits the text to being a number: "12x" is refused and not tried
    // as a name afterwards.
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // make a good number fail.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // A lone "+" converts nothing and leaves `end` on the sign, so it fails here. The INT
        // bounds matter where long is wider than int: 3000000000 fits a 64-bit long but would not
        // survive the cast.
        if (end == nullptr || *end != '\0' || errno == ERANGE || value < INT_MIN ||
            value > INT_MAX) {
            return false;
        }
        code = static_cast<int>(value);
        return true;
    }
    for (const TypeCodeName& entry : kTypeCodeNames) {
        if (EqualsNoCaseAscii(text, entry.name)) {
            code = TypeCode(entry.code);
            return true;
        }
    }
    return false;
}

bool TypeHasContent(int code) {
    for (const TypeCodeName& entry : kTypeCodeNames) {
        // File and Path are in the table for naming only. A number without a row falls through to
        // false as well, though ParseTypeCode accepts it.
        if (entry.code == ItemType::File || entry.code == ItemType::Path) continue;
        if (TypeCode(entry.code) == code) return true;
    }
    return false;
}

bool TypeHasNotes(int code) {
    // A number that matches no case ends in the default, so an arbitrary int from ParseTypeCode
    // may be passed in.
    switch (static_cast<ItemType>(code)) {
        case ItemType::About:
        case ItemType::Command:
        case ItemType::VBScript:
        case ItemType::Item:
        case ItemType::Bookmark:
        case ItemType::File:
        case ItemType::Alias:
        case ItemType::Video:
        case ItemType::Path:
            return true;
        default:
            return false;
    }
}

std::string TypeCodeLabel(int code) {
    for (const TypeCodeName& entry : kTypeCodeNames) {
        if (TypeCode(entry.code) == code) return entry.name;
    }
    return std::to_string(code);
}

std::string TypeCodeTable(bool includeNoteCodes) {
    std::string table;
    for (const TypeCodeName& entry : kTypeCodeNames) {
        const bool forNotes = entry.code == ItemType::File || entry.code == ItemType::Path;
        if (forNotes && !includeNoteCodes) continue;
        std::string line = "  ";
        line += entry.name;
        // Pads the name column: "  about" has 7 characters and gets 7 spaces. A name must stay
        // under 13 characters, or resize cuts it.
        line.resize(14, ' ');
        const std::string number = std::to_string(TypeCode(entry.code));
        // Right-aligns the number in four columns: "8" gets three spaces, "101" one. The
        // subtraction is unsigned, so a code may have at most four characters.
        line += std::string(4 - number.size(), ' ') + number + "  " + entry.kind + "\n";
        table += line;
    }
    return table;
}

const char* LookupKindName(pshelp::LookupKind kind) {
    switch (kind) {
        case pshelp::LookupKind::Command:
            return "command";
        case pshelp::LookupKind::Provider:
            return "provider";
        case pshelp::LookupKind::About:
            return "about";
        case pshelp::LookupKind::VBScript:
            return "vbscript";
        case pshelp::LookupKind::Chapter:
            return "chapter";
    }
    return "item";
}

}  // namespace cli
