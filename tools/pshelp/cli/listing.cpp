// listing.cpp: catalog rows for the long listings.
#include "listing.h"

#include <algorithm>
#include <map>

#include "about_topics.h"
#include "ascii.h"
#include "list_kinds.h"
#include "page_fields.h"
#include "patterns.h"
#include "safe_text.h"
#include "text/utf8.h"

namespace cli {

using pshelp::text::Utf16ToUtf8;
using pshelp::text::Utf8ToUtf16;

namespace {

// Upper-cased command name to the module whose map lists it (the first one that does).
std::map<std::string, std::string> ModuleSources(pshelp::CPowerShellHelpManager& manager) {
    // Keys are upper-cased so that lookups ignore ASCII case; callers must upper-case theirs too.
    std::map<std::string, std::string> sources;
    pshelp::StringArray modules;
    manager.GetModules(modules);
    for (const pshelp::String& module : modules) {
        const pshelp::CModuleMap* map = manager.GetModuleMap(module);
        if (map == nullptr) continue;
        // Cmdlets, functions and workflows all count as commands here. emplace leaves an existing
        // key alone, so when two modules list a name, the order from GetModules decides.
        for (const pshelp::StringArray* names :
             {&map->m_CmdLets, &map->m_Functions, &map->m_Workflows}) {
            for (const pshelp::String& name : *names)
                sources.emplace(UpperAscii(Utf16ToUtf8(name)), Utf16ToUtf8(module));
        }
    }
    return sources;
}

// Columns a UTF-8 text takes (one per code point).
std::size_t Width(const std::string& text) {
    std::size_t width = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "é" is C3 A9: C3 counts,
    // A9 masked with C0 gives 80 and doesn't, so the width is 1 where size() says 2.
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

}  // namespace

std::vector<ListingRow> CatalogRows(pshelp::CPowerShellHelpManager& manager,
                                    const std::string& pattern) {
    std::vector<ListingRow> rows;
    // Source and synopsis are left empty for DescribeRows to fill in.
    const auto add = [&](const pshelp::StringArray& names, const char* kind) {
        for (const pshelp::String& name : names) {
            const std::string text = Utf16ToUtf8(name);
            if (MatchesPattern(text, pattern)) rows.push_back({text, kind, {}, {}});
        }
    };
    pshelp::StringArray items;
    manager.GetCmdLets(items);
    add(items, "command");
    // The one array serves three getters; clearing it keeps names of one kind from being added
    // again under the next.
    items.clear();
    manager.GetProviderHelp(items);
    add(items, "provider");
    items.clear();
    manager.GetAliasItems(items);
    // Aliases can't go through the helper above: the display string has to be cut to the alias
    // before it is matched and stored.
    for (const pshelp::String& display : items) {
        const std::string text = Utf16ToUtf8(display);
        const std::string alias = AliasName(text);
        if (MatchesPattern(alias, pattern)) rows.push_back({alias, "alias", {}, {}});
    }
    for (const AboutTopic& topic : AboutTopics(manager)) {
        const std::string bare = topic.name.size() > 6 ? topic.name.substr(6) : topic.name;
        if (MatchesPattern(topic.name, pattern) || MatchesPattern(bare, pattern))
            rows.push_back({topic.name, "about", {}, topic.description});
    }
    return rows;
}

// Works in place in two passes: modules first, then commands, providers and aliases. Rows of other
// kinds keep what they came with.
void DescribeRows(pshelp::CPowerShellHelpManager& manager, std::vector<ListingRow>& rows) {
    // A module: its version as the source, its counts and description as the synopsis.
    for (ListingRow& row : rows) {
        if (row.kind != "module") continue;
        const pshelp::String name = Utf8ToUtf16(row.name);
        const pshelp::CModuleMap* map = manager.GetModuleMap(name);
        if (!map) continue;
        pshelp::String version, description;
        manager.GetModuleDetails(name, version, description);
        // With 3 cmdlets, 2 functions, no workflows and 1 alias, the synopsis reads "5 commands, 1
        // alias", then a colon and the description if there is one.
        const std::size_t commands =
            map->m_CmdLets.size() + map->m_Functions.size() + map->m_Workflows.size();
        row.source = Utf16ToUtf8(version);
        row.synopsis = std::to_string(commands) + (commands == 1 ? " command" : " commands");
        if (!map->m_Aliases.empty())
            row.synopsis += ", " + std::to_string(map->m_Aliases.size()) +
                            (map->m_Aliases.size() == 1 ? " alias" : " aliases");
        if (!description.empty()) row.synopsis += ": " + Utf16ToUtf8(description);
    }
    // Stops here when no row needs the second pass, since ModuleSources walks the map of every
    // module.
    const bool any = std::any_of(rows.begin(), rows.end(), [](const ListingRow& row) {
        return row.kind == "command" || row.kind == "provider" || row.kind == "alias";
    });
    if (!any) return;
    const std::map<std::string, std::string> modules = ModuleSources(manager);
    pshelp::StringArray aliases;
    manager.GetAliasItems(aliases);
    for (ListingRow& row : rows) {
        // The name to look up. For an alias it becomes the command behind it, so the source found
        // below is the command's.
        std::string item = row.name;
        if (row.kind == "alias") {
            for (const pshelp::String& display : aliases) {
                const std::string text = Utf16ToUtf8(display);
                // The size test makes sure something follows the separator. For "glk --
                // Get-LarkItem" the name's 3 characters plus 4 for " -- " make 7, and the text
                // from 7 on is "Get-LarkItem". If no display string fits, item stays the alias
                // itself.
                if (EqualsNoCaseAscii(AliasName(text), row.name) &&
                    text.size() > row.name.size() + 4) {
                    item = text.substr(row.name.size() + 4);
                    break;
                }
            }
            row.synopsis = "alias of " + item;
        } else if (row.kind == "command" || row.kind == "provider") {
            row.synopsis = PageSynopsis(manager.GetHelp(2, Utf8ToUtf16(item)));
        } else {
            continue;
        }
        // Where the item came from: the module that lists it, else its help file.
        const auto module = modules.find(UpperAscii(item));
        // ModuleSources is asked first; ItemHelpFile is called only for an item that no module
        // lists.
        const std::string source = module != modules.end()
                                       ? module->second
                                       : Utf16ToUtf8(manager.ItemHelpFile(Utf8ToUtf16(item)));
        // An empty answer leaves the source the row already had.
        if (!source.empty()) row.source = source;
    }
}

std::string RowsText(const std::vector<ListingRow>& given, bool columns) {
    // Cells as they will be shown, so that the columns are measured as printed.
    std::vector<ListingRow> rows = given;
    for (ListingRow& row : rows) {
        for (std::string* cell : {&row.name, &row.kind, &row.source, &row.synopsis})
            *cell = Shown(*cell);
    }
    std::string text;
    // Piped output has no heading and no padding. Each line has the same four fields, empty ones
    // included, so a script can split on tabs by position.
    if (!columns) {
        for (const ListingRow& row : rows)
            text += row.name + '\t' + row.kind + '\t' + row.source + '\t' + row.synopsis + '\n';
        return text;
    }
    // The starting widths are the lengths of "Name", "Kind" and "Source", so the headings fit even
    // above shorter cells.
    std::size_t nameWidth = 4, kindWidth = 4, sourceWidth = 6;
    for (const ListingRow& row : rows) {
        nameWidth = std::max(nameWidth, Width(row.name));
        kindWidth = std::max(kindWidth, Width(row.kind));
        sourceWidth = std::max(sourceWidth, Width(row.source));
    }
    // Pads by Width rather than by bytes and adds two spaces between columns: "glk" in a column of
    // 12 gets 9 + 2 = 11. The subtraction is unsigned, so a cell must never be wider than its
    // column; the maxima above see to that.
    const auto pad = [](std::string cell, std::size_t width) {
        return cell + std::string(width - Width(cell) + 2, ' ');
    };
    text +=
        pad("Name", nameWidth) + pad("Kind", kindWidth) + pad("Source", sourceWidth) + "Synopsis\n";
    for (const ListingRow& row : rows) {
        // A row without a synopsis would end in the padding of its source column, so trailing
        // spaces are stripped.
        std::string line = pad(row.name, nameWidth) + pad(row.kind, kindWidth) +
                           pad(row.source, sourceWidth) + row.synopsis;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + '\n';
    }
    return text;
}

}  // namespace cli
