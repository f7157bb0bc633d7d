// type_codes.cpp: the item type code names.
#include "type_codes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace cli {

// One table ties item type codes to the names users type, and parsing, labelling and the help
// table all walk it from the top. Order matters where a code repeats: 2 is listed as "command" and
// then "provider", so both names parse to 2 but 2 is labelled "command". Names must be lower case,
// because the comparison folds only the user's text.
const TypeCodeName kTypeCodeNames[] = {
    {1, "about", "about topic (about_Name, or the name without about_)"},
    {2, "command", "command or provider page"},
    {2, "provider", "the same as command"},
    {3, "vbscript", "VBScript topic page (text of the page)"},
    {4, "item", "command, provider or alias"},
    {5, "ebook", "e-book (path of the PDF)"},
    {6, "quickguide", "quick guide (path of the PDF)"},
    {7, "bookmark", "bookmark, as CATEGORY\\NAME (its URL)"},
    {8, "file", "notes only: NAME is the path of a file"},
    {10, "alias", "alias, command or about topic"},
    {11, "manual", "manual (path of the whole document)"},
    {12, "chapter", "manual chapter, as MANUAL\\CHAPTER (path of its page)"},
    {14, "video", "video (its URL)"},
    {100, "any", "anything with a page: item, alias or VBScript topic"},
    {101, "path", "notes only: NAME is a path"},
};
const std::size_t kTypeCodeNameCount = sizeof(kTypeCodeNames) / sizeof(kTypeCodeNames[0]);

namespace {

bool EqualsIgnoreCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    // Both must end together, so "items" does not match "item".
    return i == a.size() && b[i] == '\0';
}

}  // namespace

// Leaves `code` untouched when it returns false. A number need not be in the table: "9" gives 9.
bool ParseTypeCode(const std::string& text, int& code) {
    if (text.empty()) return false;
    const char first = text[0];
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
        // number.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // Trailing text fails, as in "2x", and so does a lone "-", where strtol stops at the
        // start. The INT bounds matter where long is wider than int.
        if (end == nullptr || *end != '\0' || errno == ERANGE || value < INT_MIN ||
            value > INT_MAX) {
            return false;
        }
        code = static_cast<int>(value);
        return true;
    }
    for (const TypeCodeName& entry : kTypeCodeNames) {
        if (EqualsIgnoreCase(text, entry.name)) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

std::string TypeCodeLabel(int code) {
    for (const TypeCodeName& entry : kTypeCodeNames) {
        if (entry.code == code) return entry.name;
    }
    // A code without a name becomes its digits, which ParseTypeCode reads back.
    return std::to_string(code);
}

std::string TypeCodeTable(bool includeNoteCodes) {
    std::string table;
    for (const TypeCodeName& entry : kTypeCodeNames) {
        const bool forNotes = entry.code == 8 || entry.code == 101;
        if (forNotes && !includeNoteCodes) continue;
        std::string line = "  ";
        line += entry.name;
        // Pads to column 14, counting the two leading blanks; a name over 12 characters would be
        // cut.
        line.resize(14, ' ');
        const std::string number = std::to_string(entry.code);
        // Right-aligns the code in four columns: 2 gets three blanks, 100 gets one. The
        // subtraction is unsigned, so codes must stay within four characters.
        line += std::string(4 - number.size(), ' ') + number + "  " + entry.kind + "\n";
        table += line;
    }
    return table;
}

}  // namespace cli
