// name_resolution.cpp: the item a typed name means, tried kind by kind in the order a reader
// expects, and the close names for one that means nothing.
#include "name_resolution.h"

#include "module_text.h"

#include "about_topics.h"
#include "ascii.h"
#include "list_kinds.h"
#include "module_text.h"
#include "result_text.h"
#include "text/utf8.h"

namespace cli {
namespace {

using pshelp::text::Utf16ToUtf8;
using pshelp::text::Utf8ToUtf16;

Found FromAbout(pshelp::CPowerShellHelpManager& manager, const std::vector<AboutTopic>& topics,
                const std::string& typed) {
    Found found;
    const std::vector<const AboutTopic*> matches = MatchAbout(topics, typed);
    if (matches.size() == 1) {
        found.what = Found::kPage;
        found.content = AboutPage(manager, *matches[0]);
        found.title = matches[0]->name;
    } else if (matches.size() > 1) {
        found.what = Found::kSeveral;
        for (const AboutTopic* topic : matches)
            found.several.push_back({topic->name, "about", {}, topic->description});
    }
    return found;
}

// The chapter key "MANUAL\CHAPTER" of a typed chapter: as given when its manual lists it,
// else the one manual whose chapter it is.
std::vector<std::string> ChapterKeys(pshelp::CPowerShellHelpManager& manager,
                                     const std::string& typed) {
    pshelp::StringArray manuals;
    manager.GetManuals(manuals);
    std::vector<std::string> keys;
    for (const pshelp::String& manualName : manuals) {
        const std::string manual = Utf16ToUtf8(manualName);
        pshelp::StringArray chapters;
        manager.GetChapters(manualName, chapters);
        for (const pshelp::String& chapterName : chapters) {
            const std::string chapter = Utf16ToUtf8(chapterName);
            // A search hit names a chapter as "MANUAL - PART - CHAPTER".
            std::string dashed = manual + " - " + chapter;
            for (std::size_t at = dashed.find('\\'); at != std::string::npos;
                 at = dashed.find('\\', at))
                dashed.replace(at, 1, " - ");
            if (EqualsNoCaseAscii(manual + "\\" + chapter, typed) ||
                EqualsNoCaseAscii(dashed, typed))
                return {manual + "\\" + chapter};
            if (EqualsNoCaseAscii(chapter, typed)) keys.push_back(manual + "\\" + chapter);
        }
    }
    return keys;
}

// The bookmark keys "CATEGORY\NAME" of a typed bookmark, the same way.
std::vector<std::string> BookmarkKeys(pshelp::CPowerShellHelpManager& manager,
                                      const std::string& typed) {
    pshelp::StringArray categories;
    manager.GetBookmarkCategories(categories);
    std::vector<std::string> keys;
    for (const pshelp::String& categoryName : categories) {
        const std::string category = Utf16ToUtf8(categoryName);
        pshelp::StringArray bookmarks;
        manager.GetBooksmarks(categoryName, bookmarks);
        for (const pshelp::String& bookmarkName : bookmarks) {
            const std::string bookmark = Utf16ToUtf8(bookmarkName);
            if (EqualsNoCaseAscii(category + "\\" + bookmark, typed))
                return {category + "\\" + bookmark};
            if (EqualsNoCaseAscii(bookmark, typed)) keys.push_back(category + "\\" + bookmark);
        }
    }
    return keys;
}

Found FromKeys(pshelp::CPowerShellHelpManager& manager, const std::vector<std::string>& keys,
               int type, const char* kind) {
    Found found;
    if (keys.size() == 1) {
        found.what = Found::kAddress;
        found.content = manager.GetHelp(type, Utf8ToUtf16(keys[0]));
        found.title = keys[0];
        if (found.content.empty()) found.what = Found::kNone;
    } else if (keys.size() > 1) {
        found.what = Found::kSeveral;
        for (const std::string& key : keys) found.several.push_back({key, kind, {}, {}});
    }
    return found;
}

// True when the catalog lists a command or provider of exactly that name, in any case.
bool IsListedItem(pshelp::CPowerShellHelpManager& manager, const pshelp::String& name) {
    const std::string typed = pshelp::text::Utf16ToUtf8(name);
    pshelp::StringArray items;
    manager.GetCmdLets(items);
    pshelp::StringArray providers;
    manager.GetProviderHelp(providers);
    items.insert(items.end(), providers.begin(), providers.end());
    for (const pshelp::String& item : items) {
        if (EqualsNoCaseAscii(pshelp::text::Utf16ToUtf8(item), typed)) return true;
    }
    return false;
}

}  // namespace

Found Resolve(pshelp::CPowerShellHelpManager& manager, const std::string& typed) {
    const std::vector<AboutTopic> topics = AboutTopics(manager);
    const bool aboutName = typed.size() > 6 && EqualsNoCaseAscii(typed.substr(0, 6), "about_");
    if (aboutName) {
        // An about display string ("about_X: description") names its topic.
        const std::size_t colon = typed.find(": ");
        return FromAbout(manager, topics,
                         colon == std::string::npos ? typed : typed.substr(0, colon));
    }
    const pshelp::String name = Utf8ToUtf16(typed);
    Found found;
    // Code 100 ends with the VBScript reference; without one it would only start the index
    // tool in vain, so code 4 (item or alias) answers alone.
    found.content = manager.GetHelp(manager.HasVBScriptReference() ? 100 : 4, name);
    // An alias line of `pshelp list aliases` ("glk -- Get-LarkItem") names its alias.
    if (found.content.empty() && typed.find(" -- ") != std::string::npos)
        found.content = manager.GetHelp(4, Utf8ToUtf16(AliasName(typed)));
    // The catalog files an item by its name up to the first blank, so a listed name that
    // holds blanks (a template's "Verb-Noun cmdlet name") opens by that first word.
    if (found.content.empty() && typed.find(' ') != std::string::npos &&
        IsListedItem(manager, name))
        found.content = manager.GetHelp(4, name.substr(0, name.find(u' ')));
    if (!found.content.empty()) {
        found.what = Found::kPage;
        found.title = typed;
        // The item wins over an about topic of the same name (Properties and
        // about_Properties); the reader is told of the topic.
        for (const AboutTopic& topic : topics) {
            if (EqualsNoCaseAscii(topic.name, "about_" + typed)) found.alsoAbout = topic.name;
        }
        return found;
    }
    // A module wins over its about topic (PSReadLine and about_PSReadLine); the topic is
    // named to the reader, as it is beside an item.
    if (const pshelp::CModuleMap* map = manager.GetModuleMap(name)) {
        found.what = Found::kModule;
        found.content = Utf8ToUtf16(ModuleText(manager, name, *map));
        found.title = typed;
        for (const AboutTopic& topic : topics) {
            if (EqualsNoCaseAscii(topic.name, "about_" + typed)) found.alsoAbout = topic.name;
        }
        return found;
    }
    found = FromAbout(manager, topics, typed);
    if (found.what != Found::kNone) return found;
    const std::size_t colon = typed.find(": ");
    if (colon != std::string::npos) {
        found = FromAbout(manager, topics, typed.substr(0, colon));
        if (found.what == Found::kPage) return found;
        found = Found();
    }
    for (const int type : {11, 5, 6, 14}) {
        found.content = manager.GetHelp(type, name);
        if (!found.content.empty()) {
            found.what = Found::kAddress;
            found.title = typed;
            return found;
        }
    }
    found = FromKeys(manager, ChapterKeys(manager, typed), 12, "chapter");
    if (found.what != Found::kNone) return found;
    found = FromKeys(manager, BookmarkKeys(manager, typed), 7, "bookmark");
    if (found.what != Found::kNone) return found;
    // A bookmark category stands for its bookmarks.
    pshelp::StringArray bookmarks;
    manager.GetBooksmarks(name, bookmarks);
    if (!bookmarks.empty()) {
        found.what = Found::kListing;
        for (const pshelp::String& bookmark : bookmarks)
            found.several.push_back({typed + "\\" + Utf16ToUtf8(bookmark), "bookmark", {}, {}});
    }
    return found;
}

std::string CloseNamesHint(pshelp::CPowerShellHelpManager& manager, const std::string& typed) {
    std::string hint;
    for (const pshelp::String& name : manager.SuggestNames(Utf8ToUtf16(typed)))
        hint += (hint.empty() ? "" : ", ") + Utf16ToUtf8(name);
    return hint;
}

bool CatalogIsEmpty(pshelp::CPowerShellHelpManager& manager) {
    pshelp::StringArray items;
    return manager.GetCmdLets(items) == 0 && manager.GetProviderHelp(items) == 0 &&
           manager.GetAboutItems(items) == 0;
}

}  // namespace cli
