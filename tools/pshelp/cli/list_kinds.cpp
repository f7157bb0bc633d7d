// list_kinds.cpp: the kinds of `pshelp list` and the engine's getter of each.
#include "list_kinds.h"

#include "ascii.h"

namespace cli {
namespace {

// ListKindNames prints the kinds in this order. A new kind also needs a branch in ListEntries,
// which compares names as strings, and its singular must suit RowKind. A non-null argument makes
// RunList demand a second positional.
const ListKind kListKinds[] = {
    {"commands", nullptr},  {"providers", nullptr},  {"aliases", nullptr},
    {"about", nullptr},     {"modules", nullptr},    {"manuals", nullptr},
    {"chapters", "MANUAL"}, {"ebooks", nullptr},     {"quickguides", nullptr},
    {"videos", nullptr},    {"categories", nullptr}, {"bookmarks", "CATEGORY"},
    {"vbscript", nullptr},
};

}  // namespace

const ListKind* FindListKind(const std::string& name) {
    // Four spellings are tried against the table: "category" gives "category", "categorys",
    // "categoryes" and "categories", and the last one matches; "alias" matches through "aliases".
    // The empty test guards back(), and an empty name matches no kind. The pointer returned is
    // into the static table, so it stays valid and must not be freed.
    const std::string lower = LowerAscii(name);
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
        // The space goes before each name but the first, so none trails.
        if (!names.empty()) names += ' ';
        names += kind.name;
    }
    return names;
}

pshelp::StringArray ListEntries(pshelp::CPowerShellHelpManager& manager, const ListKind& kind,
                                const pshelp::String& argument) {
    // Stays empty when the name has no branch below, which RunList then reports as an empty list.
    // The argument is read only for chapters and bookmarks.
    pshelp::StringArray items;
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
    return items;
}

std::string AliasName(const std::string& display) {
    // The first separator counts, so "a -- b -- c" gives "a". DescribeRows relies on the same
    // four-character " -- " when it takes the part after it.
    const std::size_t dashes = display.find(" -- ");
    return dashes == std::string::npos ? display : display.substr(0, dashes);
}

}  // namespace cli
