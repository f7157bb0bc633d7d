// alias_table.cpp: reading, merging and writing the alias table.
#include "engine/store/alias_table.h"

#include <unordered_set>

#include "engine/store/store_bounds.h"
#include "platform/platform.h"
#include "text/case.h"

namespace pshelp {

namespace {

// Turns the alias table file into lines and back, and merges alias definitions into those lines.
// Reading splits the text and notes its encoding and line ends, which writing uses to join the
// lines again. Both merges work on the lines in memory, so nothing reaches the disk until
// WriteAliasTable is called. They parse each line into alias and command and compare upper-cased
// names, while lines they keep stay unchanged, even those that do not parse.
bool IsTrailingBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

std::unordered_set<String> UpperSet(const StringArray& names) {
    std::unordered_set<String> set;
    for (const String& name : names) set.insert(text::ToUpper(name));
    return set;
}

}  // namespace

// The first space splits the line, so a command may contain spaces. "gci Get-ChildItem" followed
// by blanks has its space at 3 and its end at 17, giving a 13-character command. For "gci " the
// end drops to 3, the space is no longer before it, and both parts come back empty.
AliasDefinition ParseAliasLine(const String& line) {
    std::size_t end = line.size();
    while (end > 0 && IsTrailingBlank(line[end - 1])) --end;
    const std::size_t space = line.find(u' ');
    if (space == String::npos || space == 0 || space >= end) return {};
    return {line.substr(0, space), line.substr(space + 1, end - space - 1)};
}

bool ReadAliasTable(const String& path, AliasTable& table) {
    table = AliasTable();
    if (!platform::FileExists(path)) return true;
    CTextFileRead reader;
    String text;
    // A false return must stop the caller from writing, because the table is already reset and
    // would replace the file with an empty one.
    if (!reader.OpenRegular(path, kAliasTableMaxBytes) || !reader.LoadWholeText(text) ||
        reader.PastBound())
        return false;
    table.encoding = reader.GetEncoding();
    // A table with a UTF-32 mark is written back as UTF-8: the writer has no UTF-32.
    if (table.encoding == Utf32BigEndian || table.encoding == Utf32LittleEndian)
        table.encoding = Utf8;
    reader.Close();
    bool sawLineEnd = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        // CR LF counts as one line end; taken as two, it would add an empty line after every line.
        const std::size_t length = (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        // Only the first line end is kept, so a file with mixed ends is written back with that one
        // throughout.
        if (!sawLineEnd) {
            table.lineEnd = text.substr(i, length);
            sawLineEnd = true;
        }
        table.lines.push_back(text.substr(start, i - start));
        i += length - 1;
        start = i + 1;
    }
    // "a" plus CR LF leaves start at 3, the text's size, so no empty last line is added; "a", CR
    // LF, "b" leaves "b" to be added.
    table.finalLineEnd = start == text.size();
    if (!table.finalLineEnd) table.lines.push_back(text.substr(start));
    // An empty file is written as a new table is.
    if (text.empty()) table.finalLineEnd = false;
    return true;
}

bool WriteAliasTable(const String& path, const AliasTable& table, bool sync) {
    String text;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        text += table.lines[i];
        if (i + 1 < table.lines.size() || table.finalLineEnd) text += table.lineEnd;
    }
    CTextFileWrite writer;
    if (!writer.OpenReplacement(path, table.encoding, sync)) return false;
    writer.Write(text);
    writer.Close();
    return !writer.WriteFailed();
}

AliasMergeCount MergeAliasLines(AliasTable& table, const std::vector<AliasDefinition>& aliases) {
    AliasMergeCount count;
    std::unordered_set<String> held;
    for (const String& line : table.lines) {
        const AliasDefinition definition = ParseAliasLine(line);
        if (!definition.alias.empty()) held.insert(text::ToUpper(definition.alias));
    }
    for (const AliasDefinition& alias : aliases) {
        // A blank inside the alias would move the split when the line is read back, and a line
        // break would make two lines. Such definitions are skipped without being counted.
        if (alias.alias.empty() || alias.command.empty() ||
            alias.alias.find_first_of(u" \t\r\n") != String::npos ||
            alias.command.find_first_of(u"\r\n") != String::npos)
            continue;
        // The insert also catches repeats within the definitions: the first is appended, later
        // ones count as kept.
        if (!held.insert(text::ToUpper(alias.alias)).second) {
            ++count.kept;
            continue;
        }
        table.lines.push_back(alias.alias + u' ' + alias.command);
        ++count.added;
    }
    return count;
}

// Removal has to come before the merge, since MergeAliasLines leaves a held alias alone and the
// old command would stay.
AliasMergeCount MergeModuleAliases(AliasTable& table, const StringArray& previous,
                                   const StringArray& previousCommands,
                                   const StringArray& current,
                                   const std::vector<AliasDefinition>& aliases) {
    const std::unordered_set<String> had = UpperSet(previous);
    const std::unordered_set<String> commands = UpperSet(previousCommands);
    const std::unordered_set<String> listed = UpperSet(current);
    std::unordered_set<String> defined;
    for (const AliasDefinition& alias : aliases) defined.insert(text::ToUpper(alias.alias));
    AliasMergeCount removed;
    StringArray kept;
    kept.reserve(table.lines.size());
    for (String& line : table.lines) {
        const AliasDefinition definition = ParseAliasLine(line);
        const String upper = text::ToUpper(definition.alias);
        // Both alias and command must match what the module had, so a line pointing the same alias
        // at another command is not taken for its own.
        const bool own = !upper.empty() && had.count(upper) != 0 &&
                         commands.count(text::ToUpper(definition.command)) != 0;
        if (own && (defined.count(upper) != 0 || listed.count(upper) == 0)) {
            ++removed.removed;
            continue;
        }
        kept.push_back(std::move(line));
    }
    table.lines = std::move(kept);
    AliasMergeCount count = MergeAliasLines(table, aliases);
    // The merge starts its own count with removed at 0, so the earlier number is carried over. A
    // replaced alias counts once as removed and once as added.
    count.removed = removed.removed;
    return count;
}

}  // namespace pshelp
