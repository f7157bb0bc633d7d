// help_retrieval.cpp: GetHelp by item type code, and its helpers TranslateAlias,
// FindAboutArticle and ResolveShortcut.
//
// Names that become paths (documents, shortcuts, VBScript topics) must stay inside their
// folder: an absolute name, one with a drive, or one with a ".." segment is not found.
// Sub-folders are allowed (chapters and bookmark categories use them).
#include "engine/store/store_bounds.h"
#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "search/html_index.h"
#include "text/case.h"
#include "text/find.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// The separator is four code units long, and TranslateAlias skips it with a literal 4, so the two
// must change together.
const char16_t kAliasSeparator[] = u" -- ";

bool Holds(const String& text, const char16_t* part) { return text.find(part) != String::npos; }

// A segment that the file system takes for the parent folder: two or more dots, on Windows
// also with trailing dots or blanks ("..", "...", ".. ").
bool IsParentSegment(const String& name, std::size_t begin, std::size_t end) {
    while (end > begin && name[end - 1] == u' ') --end;
    // An empty segment or a single dot stays in the same folder, so "a//b" and "./a" are accepted.
    if (end - begin < 2) return false;
    for (std::size_t i = begin; i < end; ++i) {
        if (name[i] != u'.') return false;
    }
    return true;
}

// True when a name, joined to a folder, names something inside that folder.
bool IsNameInsideFolder(const String& name) {
    if (platform::IsAbsolutePath(name)) return false;
    // A name such as "C:page" need not count as absolute, yet it can lead away from the folder, so
    // a colon in second place is refused on its own.
    if (name.size() >= 2 && name[1] == u':') return false;
    std::size_t begin = 0;
    // The loop runs one step past the last character because the final segment has no separator
    // after it. For "a/.." it checks "a" at i = 1 and ".." at i = 4.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || platform::IsPathSeparator(name[i])) {
            if (IsParentSegment(name, begin, i)) return false;
            begin = i + 1;
        }
    }
    return true;
}

// The path of `name` in `folder`, or empty when the name leaves the folder.
String PathInFolder(const String& folder, const String& name) {
    // Callers must test for the empty path before they append an extension, or the refused name
    // would turn into a path made of the extension alone.
    if (!IsNameInsideFolder(name)) return String();
    return platform::JoinPath(folder, name);
}

}  // namespace

// What the returned string holds depends on the kind: a file path for documents, manuals and
// chapters, a URL for bookmarks and videos, and page text for the others. Except for chapters, an
// empty string means nothing was found.
String CPowerShellHelpManager::GetHelp(int type, const String& name) {
    String result;
    const String& root = m_ContentRoot;
    // The number comes unchecked from the C interface; a value outside the known kinds ends in the
    // default branch and gives an empty result.
    const ItemType kind = static_cast<ItemType>(type);
    switch (kind) {
        case ItemType::EBook:
        case ItemType::QuickGuide: {
            const String folder = platform::JoinPath(
                root, kind == ItemType::EBook ? kEBooksFolder : kQuickGuidesFolder);
            String path = PathInFolder(folder, name);
            if (path.empty()) return result;
            if (!Holds(name, kDocumentExtension)) path += kDocumentExtension;
            if (platform::FileExists(path))
                result = platform::NativePath(platform::PathAsOnDisk(path));
            return result;
        }
        case ItemType::Bookmark:
        case ItemType::Video: {
            const String folder = platform::JoinPath(
                root, kind == ItemType::Bookmark ? kShortcutsFolder : kVideosFolder);
            String path = PathInFolder(folder, name);
            if (path.empty()) return result;
            if (!Holds(name, kShortcutExtension)) path += kShortcutExtension;
            if (platform::FileExists(path)) {
                String title;
                result = ResolveShortcut(path, title);
            }
            return result;
        }
        case ItemType::Manual: {
            const String path = PathInFolder(platform::JoinPath(root, kManualsFolder), name);
            if (path.empty()) return result;
            // When both page forms exist, the archive page wins over the HTML page.
            if (platform::FileExists(path + kArchivePageExtension))
                return platform::NativePath(platform::PathAsOnDisk(path + kArchivePageExtension));
            if (platform::FileExists(path + kHtmlPageExtension)) {
                return platform::NativePath(platform::PathAsOnDisk(path + kHtmlPageExtension));
            }
            return result;
        }
        case ItemType::Chapter: {
            const String folder = platform::JoinPath(root, kManualsFolder);
            const String path = PathInFolder(folder, name);
            if (!path.empty()) {
                const String mht =
                    Holds(name, kArchivePageExtension) ? path : path + kArchivePageExtension;
                if (platform::FileExists(mht))
                    return platform::NativePath(platform::PathAsOnDisk(mht));
                const String html =
                    Holds(name, kHtmlPageExtension) ? path : path + kHtmlPageExtension;
                if (platform::FileExists(html))
                    return platform::NativePath(platform::PathAsOnDisk(html));
            }
            // Chapters have a fallback page: a refused name and a chapter with no file both end
            // here, and the path is returned without checking that the page exists.
            return platform::NativePath(platform::JoinPath(folder, kMissingChapterPage));
        }
        case ItemType::VBScript:
            return VBScriptTopic(name, result);
        case ItemType::Item:
            return FindItemOrAlias(name, result);
        // These four kinds leave the switch for the shared catalog lookup below.
        case ItemType::About:
        case ItemType::Command:
        case ItemType::Alias:
        case ItemType::Any:
            break;
        default:
            return result;
    }

    // Catalog items: about topics, commands, aliases and any kind.
    if (text::StartsWith(name, u"about_") || text::StartsWith(name, u"About_")) {
        // The prefix outranks the kind: a Command request for "about_Scopes" is answered here too,
        // and a miss does not go on to the item index.
        return FindAboutArticle(name);
    }
    String upper = text::ToUpper(name);
    if (FindItemPage(upper, result)) return result;
    // The name itself was tried first, so an alias request that gives a command's own name
    // succeeds before this point.
    if (kind == ItemType::Alias) {
        const String command = TranslateAlias(upper);
        if (!command.empty()) upper = text::ToUpper(command);
        if (FindItemPage(upper, result)) return result;
        return FindAboutArticle(name);
    }
    if (kind == ItemType::Any) {
        String translated = name;
        // For "gci" with the alias item "gci -- Get-ChildItem", translated becomes
        // "GET-CHILDITEM". A VBScript topic found under that name replaces the item page;
        // otherwise VBScriptTopic hands the item page back.
        result = FindItemOrAlias(name, result, &translated);
        return VBScriptTopic(translated, result);
    }
    return result;
}

// Expects a name already in upper case. On a miss `page` is left untouched, which lets callers
// pass in a fallback and ignore the return value.
bool CPowerShellHelpManager::FindItemPage(const String& upperName, String& page) {
    auto it = m_ItemIndex.find(upperName);
    if (it == m_ItemIndex.end()) return false;
    page = ItemPage(static_cast<std::size_t>(it->second));
    return true;
}

// `result` is the fallback, returned unchanged when neither the name nor its alias target has a
// page.
String CPowerShellHelpManager::FindItemOrAlias(const String& name, String result,
                                               String* lookedUp) {
    String upper = text::ToUpper(name);
    if (!FindItemPage(upper, result)) {
        const String command = TranslateAlias(upper);
        if (!command.empty()) upper = text::ToUpper(command);
        FindItemPage(upper, result);
    }
    // Set even when no page was found, so the caller can go on searching with the translated name.
    if (lookedUp != nullptr) *lookedUp = upper;
    return result;
}

// Tries the name as a file first, then searches the folder's HTML index. Every failure returns the
// `result` passed in.
String CPowerShellHelpManager::VBScriptTopic(const String& name, String result) {
    const String folder = platform::JoinPath(m_ContentRoot, kVBScriptFolder);
    String path = PathInFolder(folder, name);
    if (path.empty()) return result;
    if (!Holds(name, kTopicPageExtension)) path += kTopicPageExtension;  // ".html" holds ".htm"
    if (!platform::FileExists(path)) {
        CHTMLIndex index;
        // A failed read triggers one rebuild, after which the index is read again.
        if (!index.ReadIndex(folder) && index.RebuildIndex(folder)) index.ReadIndex(folder);
        StringArray titles;
        StringArray files;
        index.FindItems(name, titles, files);
        path = titles.empty() ? String() : files[0];
    }
    if (path.empty()) return result;
    CTextFileRead reader;
    if (!reader.OpenRegular(path, kContentPageMaxBytes)) return result;
    String text;
    // The text is swapped in only after a complete read within the size bound, so a partial page
    // never replaces the fallback.
    if (reader.ReadAll(text, u"\r\n") && !reader.PastBound()) result.swap(text);
    return result;
}

// `name` must be in upper case, while the command comes back as stored, so callers convert it
// again. The first matching item wins.
String CPowerShellHelpManager::TranslateAlias(const String& name) {
    for (const String& item : m_AliasItems) {
        const std::size_t at = item.find(kAliasSeparator);
        if (at == String::npos) continue;
        // In "gci -- Get-ChildItem" the separator is at 3, so the alias is the first three
        // characters and the command starts at 7.
        if (text::ToUpper(item.substr(0, at)) == name) return item.substr(at + 4);
    }
    return String();
}

String CPowerShellHelpManager::FindAboutArticle(const String& name) {
    // Topics may be spelled with a colon or an underscore, so both forms are prepared:
    // "about_Scopes" also gives "about:Scopes".
    String colons = name;
    for (char16_t& c : colons) {
        if (c == u'_') c = u':';
    }
    String underscores = name;
    for (char16_t& c : underscores) {
        if (c == u':') c = u'_';
    }
    const std::size_t count = m_AboutItems.size();
    // The three arrays are read in parallel, and the loop stops at the shortest.
    for (std::size_t i = 0; i < count && i < m_AboutNames.size() && i < m_AboutPages.size(); ++i) {
        const String& display = m_AboutItems[i];
        const String& topic = m_AboutNames[i];
        // Position 6 is the length of "about_", so "Scopes" matches a display name "about:Scopes"
        // without its prefix. The first entry to pass any test wins, so an earlier prefix match
        // comes before a later exact one.
        if (text::EqualsNoCase(display, name) || text::StartsWith(display, name) ||
            text::EqualsNoCase(display, colons) || display.find(colons) == 6 ||
            text::EqualsNoCase(display, underscores) || display.find(underscores) == 6 ||
            text::EqualsNoCase(topic, name) || text::StartsWith(topic, name)) {
            return AboutPage(i);
        }
    }
    return String();
}

// The title comes from the path alone and is set even when the shortcut has no URL entry and the
// result is empty.
String CPowerShellHelpManager::ResolveShortcut(const String& path, String& title) {
    const String url = platform::ReadProfileString(u"InternetShortcut", u"URL", String(), path);
    title = platform::PathTitle(path);
    return url;
}

}  // namespace pshelp
