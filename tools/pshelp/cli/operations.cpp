// operations.cpp: list kinds, module map text and result rendering shared by the commands
// and the demo.
#include "operations.h"

#include <cstdio>

#include "host_os.h"
#include "text/utf8.h"

namespace cli {
namespace {

// Turns a kind name into a catalog query and engine results into terminal text. FindListKind maps
// what the user typed to a row of this table, and ListEntries picks the manager call by that row's
// name, so a new kind needs both a row here and a branch there. ResultAsText renders with a style
// such as the one StandardOutputStyle derives from the terminal and the environment.
const ListKind kListKinds[] = {
    {"commands", nullptr},  {"providers", nullptr},  {"aliases", nullptr},
    {"about", nullptr},     {"modules", nullptr},    {"manuals", nullptr},
    {"chapters", "MANUAL"}, {"ebooks", nullptr},     {"quickguides", nullptr},
    {"videos", nullptr},    {"categories", nullptr}, {"bookmarks", "CATEGORY"},
    {"vbscript", nullptr},
};

}  // namespace

// Tries the lower-cased name as typed, then with "s", "es" and "ies" for a final "y", against the
// whole table each time. So "command" matches at the second form, "alias" at the third and
// "category" at the fourth. The pointer returned is into the static table and is not to be freed;
// an unknown name gives null.
const ListKind* FindListKind(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // The singular form names the kind too: "command", "alias", "category".
    for (const std::string& form :
         {lower, lower + "s", lower + "es",
          lower.empty() || lower.back() != 'y' ? lower
                                               : lower.substr(0, lower.size() - 1) + "ies"}) {
        for (const ListKind& kind : kListKinds) {
            if (form == kind.name) return &kind;
        }
    }
    return nullptr;
}

std::string ListKindNames() {
    std::string names;
    for (const ListKind& kind : kListKinds) {
        if (!names.empty()) names += ' ';
        names += kind.name;
    }
    return names;
}

pshelp::StringArray ListEntries(pshelp::CPowerShellHelpManager& manager, const ListKind& kind,
                                const pshelp::String& argument) {
    pshelp::StringArray items;
    // A std::string, because comparing the char pointer itself with == would compare addresses,
    // not text.
    const std::string name = kind.name;
    if (name == "commands") {
        manager.GetCmdLets(items);
    } else if (name == "providers") {
        manager.GetProviderHelp(items);
    } else if (name == "aliases") {
        manager.GetAliasItems(items);
    } else if (name == "about") {
        manager.GetAboutItems(items);
    } else if (name == "modules") {
        manager.GetModules(items);
    } else if (name == "manuals") {
        manager.GetManuals(items);
    } else if (name == "chapters") {
        // Only this kind and "bookmarks" read the argument; the others ignore it.
        manager.GetChapters(argument, items);
    } else if (name == "ebooks") {
        manager.GetEBooks(items);
    } else if (name == "quickguides") {
        manager.GetQuickGuides(items);
    } else if (name == "videos") {
        manager.GetVideos(items);
    } else if (name == "categories") {
        manager.GetBookmarkCategories(items);
    } else if (name == "bookmarks") {
        manager.GetBooksmarks(argument, items);
    } else if (name == "vbscript") {
        manager.GetVBScriptItems(items);
    }
    // A name that no branch handles gives an empty list, not an error.
    return items;
}

std::string ModuleMapText(const pshelp::CModuleMap& map) {
    // The rows hold references to the map's own arrays, so nothing is copied. A header is printed
    // even when its section is empty.
    const struct {
        const char* header;
        const pshelp::StringArray& names;
    } sections[] = {{"[CmdLets]", map.m_CmdLets},
                    {"[Functions]", map.m_Functions},
                    {"[Aliases]", map.m_Aliases},
                    {"[Workflows]", map.m_Workflows}};
    std::string text;
    for (const auto& section : sections) {
        text += section.header;
        text += '\n';
        for (const pshelp::String& name : section.names)
            text += pshelp::text::Utf16ToUtf8(name) + '\n';
    }
    return text;
}

TextStyle StandardOutputStyle() {
    TextStyle style;
    style.width = TerminalColumns();
    // NO_COLOR with an empty value leaves bold on, and it has no effect on links; TERM=dumb turns
    // off links but not bold.
    style.bold = IsTerminal(stdout) && GetEnvironment("NO_COLOR").empty();
    style.links = IsTerminal(stdout) && GetEnvironment("TERM") != "dumb";
    return style;
}

std::string ResultAsText(const pshelp::String& result, const TextStyle& style) {
    if (LooksLikeHtml(result)) return RenderHtmlAsText(result, style);
    std::string text = pshelp::text::Utf16ToUtf8(result);
    // An empty result stays empty, without a lone line feed, and text that already ends in one
    // gets no second.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

bool TypeHasNotes(int type) {
    using pshelp::ItemType;
    // A code without a case here counts as having no notes, and `pshelp note set` then refuses it.
    switch (static_cast<ItemType>(type)) {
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

}  // namespace cli
