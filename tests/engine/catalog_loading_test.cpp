// Tests of Init and the catalog: lists and their order, about pages and their short
// descriptions, the alias table and module maps in each encoding, and reloads that reuse
// unchanged files yet end exactly where a fresh load ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "engine/store/bundle_cache.h"
#include "engine_test_util.h"
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "platform/process_state.h"
#include "xml/ox_parser.h"

namespace pshelp {
namespace {

using test_support::EngineTest;
using test_support::LoadedCatalog;
using test_support::TestManager;
using test_support::Utf16BeWithMark;
using test_support::Utf16LeWithMark;
using test_support::Utf8;
using test_support::Wide;
using test_support::WriteBytes;

using CatalogTest = EngineTest;

// The text in each encoding the text file reader recognises.
struct Encoded {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing and
    // convert to it.
    std::string (*encode)(const String&);
};
// The ANSI entry has no mark. The texts passed through this table are ASCII, for which UTF-8 and
// the ANSI code pages give the same bytes.
const Encoded kEncodings[] = {
    {"UTF-16LE", [](const String& t) { return Utf16LeWithMark(t); }},
    {"UTF-16BE", [](const String& t) { return Utf16BeWithMark(t); }},
    {"UTF-8 with mark", [](const String& t) { return "\xEF\xBB\xBF" + Utf8(t); }},
    {"ANSI", [](const String& t) { return Utf8(t); }},
};

// The layout that tells a command page from a provider page. Other stands for a page that shows
// neither, and in the filing test also for an item without a page.
enum class Layout { Command, Provider, Other };

// The page of an item of this name as the page builder writes it, or a page of neither
// layout.
String PageOf(Layout layout, const String& name) {
    if (layout == Layout::Other) return u"<HTML><BODY>\n<P>" + name + u"</P>\n</BODY></HTML>\n";
    const std::string xml = layout == Layout::Provider
                                ? "<providerHelp><Name>" + Utf8(name) + "</Name></providerHelp>"
                                : "<command:command><command:details><command:name>" + Utf8(name) +
                                      "</command:name></command:details></command:command>";
    COXParser parser;
    // ASSERT macros return without a value and so cannot be used in a function that returns a
    // String; a failed parse is recorded and the function goes on.
    EXPECT_TRUE(parser.ParseText(Wide(xml)));
    const COXParserElement* item = parser.Root()->FindElement(
        layout == Layout::Provider ? u"providerHelp" : u"command:command", false);
    // An element that was not found gives an empty page, so the null pointer is never
    // dereferenced.
    return item ? BuildHelpPage(CHelpImporter(), *item) : String();
}

TEST_F(CatalogTest, EmptyStore_EverythingEmpty_AndInitialized) {
    EXPECT_FALSE(m_Manager->IsInitialized());
    EXPECT_TRUE(m_Manager->Init());
    EXPECT_TRUE(m_Manager->IsInitialized());
    // The entry left in the array shows that GetCmdLets clears it even when it has nothing to
    // list.
    StringArray items{u"stale"};
    EXPECT_EQ(m_Manager->GetCmdLets(items), 0);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(m_Manager->GetProviderHelp(items), 0);
    EXPECT_EQ(m_Manager->GetAliasItems(items), 0);
    EXPECT_EQ(m_Manager->GetAboutItems(items), 0);
    // GetModules returns the last index and not a count: -1 without modules, and 1 for the two
    // modules in ModuleMaps_NamesExact_OldObjectsSurviveReload. The other getters here return 0
    // for an empty list.
    EXPECT_EQ(m_Manager->GetModules(items), -1);
    EXPECT_EQ(m_Manager->GetModuleMap(u"x"), nullptr);
}

TEST_F(CatalogTest, Bundles_ListsInBundleThenLineOrder_LaterDuplicateFoundByName) {
    ASSERT_TRUE(WriteBundle("One", {u"Get-Foo", u"Alias", u"Set-Foo"}, {u"foo", u"alias", u"set"}));
    ASSERT_TRUE(WriteBundle("Two", {u"GET-FOO", u"FileSystem"}, {u"FOO", u"fs"}));
    // Replaces the list that WriteBundle wrote, so that the same two names have an empty line
    // between them.
    Put("PowerShell/Two.index", "GET-FOO\r\n\r\nFileSystem\r\n");  // an empty line
    m_Manager->Init();
    StringArray items;
    EXPECT_EQ(m_Manager->GetCmdLets(items), 3);
    // Both spellings are listed: names that differ only in letter case are not merged in the
    // lists, only in the lookup by name.
    EXPECT_EQ(items, (StringArray{u"Get-Foo", u"Set-Foo", u"GET-FOO"}));
    EXPECT_EQ(m_Manager->GetProviderHelp(items), 3);
    // The empty line counts as an item with an empty name. It has no page and no '-', so it lands
    // among the providers.
    EXPECT_EQ(items, (StringArray{u"Alias", u"", u"FileSystem"}));
    // Five is the number of pages, three in One and two in Two; the empty line of the list adds
    // none.
    EXPECT_EQ(m_Manager->m_ItemPages.size(), 5u);
    EXPECT_EQ(m_Manager->GetHelp(2, u"get-foo"), u"FOO\n");
    // The lookup ignores case and the later bundle wins. One's pages take positions 0 to 2, so the
    // first page of Two, the one with the text FOO, is at 3.
    EXPECT_EQ(m_Manager->m_ItemIndex.at(u"GET-FOO"), 3);
}

// A name is filed by the page its own bundle holds for it: a provider page makes a provider
// and a command page a command, whatever the name; without either page there, a name
// without '-' is a provider.
TEST_F(CatalogTest, ItemNames_FiledByThePageInTheirBundle_ElseByTheDash) {
    struct Item {
        const char16_t* name;
        // False leaves the item out of the page file but keeps it in the item list, so that only
        // its name, or another item's page, can decide where it is filed.
        bool hasPage;
        Layout layout;
        bool provider;
    } items[] = {
        {u"Task", true, Layout::Command, false},       {u"Get-Foo", true, Layout::Command, false},
        {u"FileSystem", true, Layout::Provider, true}, {u"Get-Drive", true, Layout::Provider, true},
        {u"Alias", true, Layout::Other, true},         {u"Get-Other", true, Layout::Other, false},
        {u"Orphan", false, Layout::Other, true},       {u"Get-Orphan", false, Layout::Other, false},
        {u"TASK", false, Layout::Other, false},         // the page GetHelp opens for it
        {u"Make thing", true, Layout::Command, false},  // its record reads back as "Make"
        {u"Psake", true, Layout::Command, false},
    };
    StringArray names, pages, commands, providers;
    std::string list;
    for (const Item& item : items) {
        if (item.hasPage) {
            names.push_back(item.name);
            pages.push_back(PageOf(item.layout, item.name));
        }
        // The list takes every item, with or without a page, in table order. The expected lists
        // are filled in the same pass and so have the order the getters must return.
        list += Utf8(item.name) + "\r\n";
        (item.provider ? providers : commands).push_back(item.name);
    }
    ASSERT_TRUE(WriteBundle("One", names, pages));
    // Replaces the list WriteBundle wrote, which covered only the items with a page, by the full
    // one.
    Put("PowerShell/One.index", list);
    // Psake's page is in the first bundle, not in this one.
    ASSERT_TRUE(WriteBundle("Two", {u"Get-Two"}, {PageOf(Layout::Provider, u"Get-Two")}));
    Put("PowerShell/Two.index", "Psake\r\nGet-Two\r\n");
    // Two holds no page for Psake, and the name has no '-', so it becomes a provider here although
    // One files it as a command. Get-Two is one because of its page, despite the '-'.
    providers.push_back(u"Psake");
    providers.push_back(u"Get-Two");

    m_Manager->Init();
    StringArray got;
    EXPECT_EQ(m_Manager->GetCmdLets(got), static_cast<int>(commands.size()));
    EXPECT_EQ(got, commands);
    EXPECT_EQ(m_Manager->GetProviderHelp(got), static_cast<int>(providers.size()));
    EXPECT_EQ(got, providers);
}

TEST_F(CatalogTest, MissingItemList_PagesFoundButNotListed) {
    ASSERT_TRUE(WriteBundle("One", {u"Get-Foo"}, {u"foo"}));
    // Pages come from the .html file and the lists from the .index file, so losing the second
    // empties the list while the lookup by name still works.
    std::filesystem::remove(m_Store / "One.index");
    m_Manager->Init();
    StringArray items;
    EXPECT_EQ(m_Manager->GetCmdLets(items), 0);
    EXPECT_EQ(m_Manager->GetHelp(2, u"Get-Foo"), u"foo\n");
}

TEST_F(CatalogTest, AboutPages_NamesDisplayStringsAndTexts) {
    Put("PowerShell/about_X.help.html",
        Utf16LeWithMark(u"<STRONG>SHORT DESCRIPTION</STRONG>\n<P CLASS=\"indented\">Does<BR>things "
                        u"well&nbsp;\r\n</P>\n"));
    // The three about files cover the endings .help.html, .html and .help.txt.html, all cut from
    // the name. About_Z shows that the prefix matches in any letter case; other.html lacks it and
    // is left out.
    Put("PowerShell/about_Y.html", Utf16LeWithMark(u"no description\n"));
    Put("PowerShell/About_Z.help.txt.html", Utf8(u"x"));
    Put("PowerShell/other.html", Utf16LeWithMark(u"not an about page"));
    m_Manager->Init();
    StringArray items;
    EXPECT_EQ(m_Manager->GetAboutItems(items), 3);
    // A page with a short description is shown as "name: description", one without it as the bare
    // name. m_AboutNames below keeps the bare names in the same order.
    EXPECT_EQ(items, (StringArray{u"about_X: Does things well", u"about_Y", u"About_Z"}));
    EXPECT_EQ(m_Manager->m_AboutNames, (StringArray{u"about_X", u"about_Y", u"About_Z"}));
    EXPECT_EQ(m_Manager->m_AboutPages[1], u"no description\r\n");  // lines joined by CR LF
}

TEST_F(CatalogTest, ExtractShortDescription_Cases) {
    // The result is the text from the first indented paragraph after the heading up to its </P>. A
    // <BR> becomes a blank, while &nbsp; and line ends vanish, so "A<BR>b&nbsp;c\r\n" gives "A
    // bc". If the heading, the paragraph or its end is missing, or the letter case differs, the
    // result is empty.
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"<STRONG>SHORT DESCRIPTION\n<P CLASS=\"indented\">A<BR>b&nbsp;c\r\n</P>", u"A bc"},
        {u"<STRONG>SHORT DESCRIPTION<P CLASS=\"indented\"> kept  blanks </P>", u" kept  blanks "},
        {u"no heading <P CLASS=\"indented\">x</P>", u""},
        {u"<STRONG>SHORT DESCRIPTION but no paragraph", u""},
        {u"<STRONG>SHORT DESCRIPTION<P CLASS=\"indented\">no end", u""},
        {u"<P CLASS=\"indented\">before</P><STRONG>SHORT DESCRIPTION<P "
         u"CLASS=\"indented\">after</P>",
         u"after"},
        {u"<strong>short description<P CLASS=\"indented\">case matters</P>", u""},
    };
    for (const Case& c : cases) {
        String text = c.text;
        EXPECT_EQ(m_Manager->ExtractShortDescription(text), c.expected) << Utf8(c.text);
    }
}

TEST_F(CatalogTest, AliasTable_EachEncoding_DisplayStrings) {
    for (const Encoded& e : kEncodings) {
        SCOPED_TRACE(e.name);
        Put("PowerShell/Alias.table",
            e.encode(u"gci Get-ChildItem   \r\n\r\nls Get-ChildItem\t\nx y z"));
        // The same manager loads the table once per encoding, so each pass after the first is also
        // a reload of a changed file.
        m_Manager->Init();
        StringArray items;
        m_Manager->GetAliasItems(items);
        // The words of a line are joined with " -- " however many there are; blanks and tabs at
        // its end are dropped. An empty line stays as an empty entry, and the last line counts
        // without a line end.
        EXPECT_EQ(items, (StringArray{u"gci -- Get-ChildItem", u"", u"ls -- Get-ChildItem",
                                      u"x -- y -- z"}));
    }
}

TEST_F(CatalogTest, ModuleMaps_SectionRulesInEachEncoding) {
    // Lines before the first section are dropped. An unknown heading such as [Other] does not end
    // the section before it, so b joins a under Functions. Empty lines add nothing, and a second
    // [Functions] adds d to the same list.
    const String text =
        u"before\n[Functions]\na\n[Other]\nb\n\n[CmdLets]\nc\n[cmdlets]\n[Aliases]\nal\n"
        u"[Workflows]\nw\n[Functions]\nd\n";
    for (const Encoded& e : kEncodings) {
        SCOPED_TRACE(e.name);
        Put("PowerShell/Mod.map", e.encode(text));
        m_Manager->Init();
        const CModuleMap* map = m_Manager->GetModuleMap(u"Mod");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->m_Functions, (StringArray{u"a", u"b", u"d"}));
        EXPECT_EQ(map->m_CmdLets, (StringArray{u"c"}));
        EXPECT_EQ(map->m_Aliases, (StringArray{u"al"}));
        EXPECT_EQ(map->m_Workflows, (StringArray{u"w"}));
    }
}

TEST_F(CatalogTest, ModuleMaps_NamesExact_OldObjectsSurviveReload) {
    Put("PowerShell/a.map", "[CmdLets]\nGet-A\n");
    Put("PowerShell/b.map", "");
    m_Manager->Init();
    StringArray modules;
    // The return value is the last index, 1 for two modules. The empty b.map counts as a module as
    // well.
    EXPECT_EQ(m_Manager->GetModules(modules), 1);
    EXPECT_EQ(modules, (StringArray{u"a", u"b"}));
    // Unlike the lookup of help items, the lookup of modules minds letter case.
    EXPECT_EQ(m_Manager->GetModuleMap(u"A"), nullptr);
    CModuleMap* first = m_Manager->GetModuleMap(u"a");
    ASSERT_NE(first, nullptr);

    m_Manager->Init();
    CModuleMap* second = m_Manager->GetModuleMap(u"a");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->m_CmdLets, (StringArray{u"Get-A"}));  // still readable
    // Two modules loaded twice make four objects: a reload adds new ones and keeps the old, which
    // is why the pointer in first can still be read.
    EXPECT_EQ(m_Manager->m_ModuleMaps.size(), 4u);

    // A map file that cannot be read still registers an empty map.
    m_Manager->ReadMap(0, u"gone", StorePath("gone.map"));
    ASSERT_NE(m_Manager->GetModuleMap(u"gone"), nullptr);
    EXPECT_TRUE(m_Manager->GetModuleMap(u"gone")->m_CmdLets.empty());
    m_Manager->ClearMap();
    EXPECT_EQ(m_Manager->GetModuleMap(u"a"), nullptr);
}

// Rewrites a file outside the store writers and waits until its stamp shows the change, as
// the file system's clock may be coarser than the rewrite.
void RewriteOutside(const std::filesystem::path& path, const std::string& bytes) {
    platform::FileStamp before;
    platform::GetFileStamp(test_support::WidePath(path), before);
    // Gives up after 200 tries, about one second of waiting. The file is written again in each
    // pass, because waiting alone would not move its stamp.
    for (int attempt = 0; attempt < 200; ++attempt) {
        WriteBytes(path, bytes);
        platform::FileStamp after;
        if (platform::GetFileStamp(test_support::WidePath(path), after) && after != before) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One manager reloads after each edit while a new one loads the same store from nothing, and both
// must hold the same catalog. The edits build on each other, so their order matters: each starts
// from the store and the loaded state that the ones before it left.
TEST_F(CatalogTest, Reload_AfterEachEdit_EqualsAFreshLoad) {
    ASSERT_TRUE(WriteBundle("One", {u"Get-A", u"Prov"}, {u"a", u"prov"}));
    ASSERT_TRUE(WriteBundle("Two", {u"Get-B"}, {u"b"}));
    // Get-A is also in One. While Three is loaded its page wins as the later one; once Three.html
    // is deleted, the name has to lead back to One's page.
    ASSERT_TRUE(WriteBundle("Three", {u"Get-C", u"Get-A"}, {u"c", u"a3"}));
    // The pages here have real layouts, unlike the short texts of the other bundles, so that later
    // edits can change how the names are filed without touching the item list.
    ASSERT_TRUE(
        WriteBundle("Psake", {u"Task", u"Get-P"},
                    {PageOf(Layout::Command, u"Task"), PageOf(Layout::Provider, u"Get-P")}));
    Put("PowerShell/Alias.table", "gci Get-A\r\n");
    Put("PowerShell/about_T.help.html",
        Utf16LeWithMark(u"<STRONG>SHORT DESCRIPTION<P CLASS=\"indented\">T</P>"));
    Put("PowerShell/m.map", "[CmdLets]\nGet-A\n");
    m_Manager->Init();

    struct Edit {
        const char* what;
        std::function<void(EngineTest&)> apply;
    };
    auto& self = *this;
    const Edit edits[] = {
        {"nothing", [](EngineTest&) {}},
        {"same-size rewrite by the writer",
         [&](EngineTest&) { ASSERT_TRUE(self.WriteBundle("Two", {u"Get-B"}, {u"B"})); }},
        {"same-size rewrite from outside",
         [&](EngineTest&) {
             // This goes past the store writer, so no write is noted for the file, and its size
             // stays the same. Only the file's stamp can tell the reload about it.
             RewriteOutside(self.m_Store / "One.html",
                            Utf16LeWithMark(u"<!-- ITEM:Get-A -->\nA\n<!-- END ITEM:Get-A -->\n"
                                            u"<!-- ITEM:Prov -->\nprov\n<!-- END ITEM:Prov -->\n"));
         }},
        // The item list stays; its names move with their pages' layouts.
        {"page layouts changed by the writer",
         [&](EngineTest&) {
             ASSERT_TRUE(self.WriteBundle(
                 "Psake", {u"Task", u"Get-P"},
                 {PageOf(Layout::Provider, u"Task"), PageOf(Layout::Command, u"Get-P")}));
         }},
        {"page layout changed from outside",
         [&](EngineTest&) {
             // Task is a command again. Get-P loses its page but stays in Psake.index, so from
             // here on its '-' decides.
             RewriteOutside(
                 self.m_Store / "Psake.html",
                 Utf16LeWithMark(u"<!-- ITEM:Task -->\n" + PageOf(Layout::Command, u"Task") +
                                 u"\n<!-- END ITEM:Task -->\n"));
         }},
        {"new bundle",
         [&](EngineTest&) { ASSERT_TRUE(self.WriteBundle("Four", {u"Get-D"}, {u"d"})); }},
        {"middle bundle grows",
         [&](EngineTest&) {
             // The additional page moves the positions of all pages in the bundles after Two, so
             // index entries kept for those would point at the wrong page.
             ASSERT_TRUE(self.WriteBundle("Two", {u"Get-B", u"Get-B2"}, {u"b", u"b2"}));
         }},
        {"bundle hidden by a gap",
         [&](EngineTest&) {
             // Only the store index entry is removed; the bundle's files stay on disk, so the
             // reload must not go on showing it just because they are unchanged.
             ASSERT_TRUE(platform::DeleteProfileKey(u"IDMAP", u"2", self.StoreIndex()));
         }},
        {"gap filled",
         [&](EngineTest&) { ASSERT_TRUE(self.WriteBundle("Five", {u"Get-E"}, {u"e"})); }},
        {"item list edited",
         [&](EngineTest&) {
             // Only the list changes, not One.html: Get-X is listed without a page of its own.
             RewriteOutside(self.m_Store / "One.index", "Get-A\r\nProv\r\nGet-X\r\n");
         }},
        {"bundle deleted",
         [&](EngineTest&) { std::filesystem::remove(self.m_Store / "Three.html"); }},
        {"alias table edited",
         [&](EngineTest&) { RewriteOutside(self.m_Store / "Alias.table", "gci Get-C\r\n"); }},
        {"about page edited",
         [&](EngineTest&) {
             RewriteOutside(
                 self.m_Store / "about_T.help.html",
                 Utf16LeWithMark(u"<STRONG>SHORT DESCRIPTION<P CLASS=\"indented\">U</P>"));
         }},
        {"about page added",
         [&](EngineTest&) {
             WriteBytes(self.m_Store / "about_A.help.html", Utf16LeWithMark(u"a"));
         }},
        {"about page removed",
         [&](EngineTest&) { std::filesystem::remove(self.m_Store / "about_T.help.html"); }},
        {"module map edited",
         [&](EngineTest&) { RewriteOutside(self.m_Store / "m.map", "[Functions]\nf\n"); }},
        // Bundles after the first changed one are read again; the index entries of the
        // unchanged ones before it stay.
        {"last bundle rewritten",
         [&](EngineTest&) {
             ASSERT_TRUE(self.WriteBundle("Four", {u"Get-D", u"Get-D2"}, {u"d", u"d2"}));
         }},
        {"earlier bundle takes a later bundle's name",
         [&](EngineTest&) { ASSERT_TRUE(self.WriteBundle("Five", {u"Get-D"}, {u"d5"})); }},
        {"later bundle gives the name up",
         [&](EngineTest&) { ASSERT_TRUE(self.WriteBundle("Four", {u"Get-F"}, {u"f"})); }},
        {"later bundle rewritten again",
         [&](EngineTest&) { ASSERT_TRUE(self.WriteBundle("Four", {u"Get-G"}, {u"g"})); }},
        {"store index removed",
         [&](EngineTest&) { std::filesystem::remove(self.m_Store / "PowerShellIndex.idx"); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.apply(*this);
        m_Manager->Init();
        // The new manager shares no loaded lists with m_Manager, so its result serves as the
        // expected value and no list has to be written out for each edit.
        std::unique_ptr<TestManager> fresh = NewManager();
        fresh->Init();
        EXPECT_TRUE(LoadedCatalog(*m_Manager) == LoadedCatalog(*fresh));
    }
}

// A reader called outside Init (a derived host, say) changes the lists; the next reload
// still ends where a fresh load ends.
TEST_F(CatalogTest, Reload_AfterDirectReaderCalls_EqualsAFreshLoad) {
    ASSERT_TRUE(WriteBundle("One", {u"Get-A"}, {u"a"}));
    ASSERT_TRUE(WriteBundle("Two", {u"Get-B"}, {u"b"}));
    m_Manager->Init();
    // These two calls read Two's pages and names a second time into lists that already hold them,
    // although no file has changed.
    m_Manager->ReadContent(StorePath("Two.html"));
    m_Manager->ReadIndexFile(StorePath("Two.index"));
    // A change to the list itself that no reader takes part in; the reload has to drop this entry
    // too.
    m_Manager->m_AboutPages.push_back(u"extra");
    m_Manager->Init();
    std::unique_ptr<TestManager> fresh = NewManager();
    fresh->Init();
    EXPECT_TRUE(LoadedCatalog(*m_Manager) == LoadedCatalog(*fresh));
}

// The process-wide caches the loader relies on (store index snapshots, store write counts,
// profile files) dropped around the edits: each reload still ends where a fresh load ends,
// a same-size rewrite by the writer right after a reset included.
TEST_F(CatalogTest, Reload_AcrossProcessCacheResets_EqualsAFreshLoad) {
    ASSERT_TRUE(WriteBundle("One", {u"Get-A"}, {u"a"}));
    ASSERT_TRUE(WriteBundle("Two", {u"Get-B"}, {u"b"}));
    m_Manager->Init();
    auto& self = *this;
    struct Step {
        const char* what;
        // The place of the reset matters: before the edit, counting starts over with the edit's
        // own write; after it, the count that recorded the edit is lost before Init can see it.
        bool resetBefore, resetAfter;
        std::function<void()> apply;
    } steps[] = {
        {"a reset alone", true, false, [] {}},
        {"writer rewrite after a reset", true, false,
         [&] { ASSERT_TRUE(self.WriteBundle("Two", {u"Get-B"}, {u"B"})); }},
        {"writer rewrite before a reset", false, true,
         [&] { ASSERT_TRUE(self.WriteBundle("Two", {u"Get-B"}, {u"b"})); }},
        {"new bundle between resets", true, true,
         [&] { ASSERT_TRUE(self.WriteBundle("Three", {u"Get-C"}, {u"c"})); }},
        {"outside rewrite after a reset", true, false,
         [&] {
             RewriteOutside(self.m_Store / "One.html",
                            Utf16LeWithMark(u"<!-- ITEM:Get-A -->\nA\n<!-- END ITEM:Get-A -->\n"));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.resetBefore) platform::ResetProcessCaches();
        step.apply();
        if (step.resetAfter) platform::ResetProcessCaches();
        m_Manager->Init();
        std::unique_ptr<TestManager> fresh = NewManager();
        fresh->Init();
        EXPECT_TRUE(LoadedCatalog(*m_Manager) == LoadedCatalog(*fresh));
    }
}

// A reset drops the write counts, yet a file key taken before it never equals one taken
// after it: a load that read a file before the reset reads it again, never trusts a count
// that starts over.
TEST_F(CatalogTest, FileKeys_BeforeAndAfterAResetNeverEqual) {
    const String files[] = {RootPath("never.txt"), RootPath("once.txt"), RootPath("twice.txt")};
    std::vector<FileKey> before;
    for (int i = 0; i < 3; ++i) {
        Put(Utf8(platform::PathFileName(files[i])), "x");
        // The file at position i gets i noted writes, so the old keys cover none, one and two.
        // Only the note is made; the file's bytes stay as they are.
        for (int w = 0; w < i; ++w) NoteStoreFileWritten(files[i]);
        FileKey key;
        ASSERT_TRUE(CurrentFileKey(files[i], key));
        before.push_back(key);
    }
    platform::ResetProcessCaches();
    for (const String& file : files) {
        // One key is taken right after the reset and one after a single noted write. For once.txt
        // the second follows one write, just as its old key did, and must differ all the same.
        FileKey unwritten, written;
        ASSERT_TRUE(CurrentFileKey(file, unwritten));
        NoteStoreFileWritten(file);
        ASSERT_TRUE(CurrentFileKey(file, written));
        // The noted write alone has to change the key, as the file itself was not touched in
        // between.
        EXPECT_TRUE(unwritten != written);
        // Each new key is compared with the old keys of all three files, so a restarted count that
        // matches any earlier one would be caught.
        for (const FileKey& old : before) {
            EXPECT_TRUE(unwritten != old);
            EXPECT_TRUE(written != old);
        }
    }
}

}  // namespace
}  // namespace pshelp
