// The ranked lookup on a small catalog: the order of its levels, ties, several words, near
// matches, suggestions and the parameter finder.
#include "search/lookup/help_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "htmlpage/help_page.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/file_system.h"
#include "support/paths.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

// Names are compared as UTF-8 std::string, so a failed expectation prints readable text instead of
// a list of UTF-16 units.
std::string U8(const String& text) { return text::Utf16ToUtf8(text); }

// A page in the layout the importer writes: title, Name, Synopsis, Parameters, Description.
String CommandPage(const String& name, const String& synopsis, const StringArray& parameters,
                   const String& description) {
    // The style rule and the CLASS attribute put words into the page source that a reader never
    // sees. NothingFoundSuggestsNearestNames queries FONT-FAMILY and expects no hit, which means
    // something only while that rule stays here.
    String page = u"<HTML><HEAD><TITLE>" + name +
                  u"</TITLE><STYLE>P { FONT-FAMILY:Arial }</STYLE></HEAD>\n<BODY>\n"
                  u"<DIV><STRONG>Name</STRONG></DIV>\n<P CLASS=\"indented\">" +
                  name + u"</P>\n<DIV><STRONG>Synopsis</STRONG></DIV>\n<P CLASS=\"indented\">" +
                  synopsis + u"</P>\n";
    page += u"<DIV><STRONG>Detailed Description</STRONG></DIV>\n<P CLASS=\"indented\">" +
            description + u"</P>\n<DIV><STRONG>Parameters</STRONG></DIV>\n<TABLE>";
    // Each parameter becomes one table row whose first paragraph reads, once decoded, "-Path
    // <String>". An empty list, as for FileSystem, leaves a table without rows.
    for (const String& parameter : parameters)
        page += u"<TR><TD><P>-" + parameter + u" &lt;String&gt;</P><P>Text.</P></TD></TR>";
    page += u"</TABLE>\n<DIV><STRONG>Examples</STRONG></DIV>\n</BODY></HTML>\n";
    return page;
}

// Each test gets its own freshly built index, since gtest constructs a new fixture object every
// time. The names, texts and parameters are balanced against each other: the tests assert exact
// totals and orders, so one more page containing "remote", "accepts" or "pipeline" changes
// expected numbers elsewhere.
class HelpLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const LookupKind command = LookupKind::Command;
        // The synopsis argument is left empty for the commands, so the synopsis of a hit has to
        // come out of the page. The &amp; in this one lets a test see that it is decoded to a
        // plain ampersand.
        index.AddPage(command, 2, u"Get-ChildItem", {},
                      CommandPage(u"Get-ChildItem", u"Gets the items &amp; child items.",
                                  {u"Path", u"LiteralPath", u"Recurse"},
                                  u"Accepts pipeline input. A location can be a folder."));
        index.AddPage(command, 2, u"Get-Item", {},
                      CommandPage(u"Get-Item", u"Gets the item at the location.",
                                  {u"Path", u"LiteralPath"}, u"Accepts pipeline input."));
        // This page has Path but no LiteralPath, which is why a search for LiteralPath gives two
        // commands while *path also fits this one.
        index.AddPage(command, 2, u"Get-ItemProperty", {},
                      CommandPage(u"Get-ItemProperty", u"Gets the properties of an item.",
                                  {u"Path", u"Name"}, u"Accepts pipeline input."));
        index.AddPage(command, 2, u"Invoke-Command", {},
                      CommandPage(u"Invoke-Command", u"Runs commands on remote computers.",
                                  {u"ComputerName", u"ScriptBlock"}, u"Uses a session."));
        // The spelling "pipline" is relied on: the query "pipeline" must total four hits, which
        // are Get-ChildItem, Get-Item, Get-ItemProperty and about_Pipelines. Spelled in full here,
        // this page would be a fifth.
        index.AddPage(
            command, 2, u"New-PSSession", {},
            CommandPage(u"New-PSSession", u"Creates a persistent connection to a remote computer.",
                        {u"ComputerName"}, u"Accepts pipline input."));
        index.AddPage(LookupKind::Provider, 2, u"FileSystem", {},
                      CommandPage(u"FileSystem", u"Provides access to files and directories.", {},
                                  u"Drives."));
        // About topics hand their synopsis over as an argument, and their pages have neither a
        // title nor a Synopsis section to read it from.
        index.AddPage(LookupKind::About, 1, u"about_Pipelines", u"Combining commands.",
                      u"<HTML><BODY><P>Commands joined by the pipeline operator.</P></BODY>");
        index.AddPage(LookupKind::About, 1, u"about_Remote_Sessions", u"Managing them.",
                      u"<HTML><BODY><P>How to manage remote sessions.</P></BODY>");
        // The VBScript topic and the manual chapter come without synopsis and page text, so their
        // names are all a query can match. For the chapter the part after the backslash counts as
        // a name: "intro" finds it at the Name level.
        index.AddPage(LookupKind::VBScript, 3, u"Split", {}, {});
        index.AddPage(LookupKind::Chapter, 12, u"Guide\\Intro", {}, {});
        index.AddAlias(u"gci", u"Get-ChildItem");
        // The target of this alias is not in the catalog. The index must accept the alias, and a
        // lookup of "gone" must then give no hit.
        index.AddAlias(u"gone", u"Get-Nothing");
        // Finish comes after the last page and alias; the tests query the index only once it has
        // run.
        index.Finish();
    }

    HelpLookupIndex index;
};

TEST_F(HelpLookupTest, RanksTheItemMeantFirst) {
    struct Case {
        const char16_t* query;
        const char16_t* first;
        LookupField field;
        bool nearMatch;
    } cases[] = {
        {u"get-childitem", u"Get-ChildItem", LookupField::Name, false},
        {u"PIPELINES", u"about_Pipelines", LookupField::Name, false},
        {u"about_pipelines", u"about_Pipelines", LookupField::Name, false},
        {u"gci", u"Get-ChildItem", LookupField::Alias, false},
        // A prefix: the shorter of Get-Item and Get-ItemProperty first.
        {u"Get-It", u"Get-Item", LookupField::NamePrefix, false},
        {u"ChildItem", u"Get-ChildItem", LookupField::NamePart, false},
        // A whole noun beats a part of one: Get-Item before Get-ChildItem.
        {u"Item", u"Get-Item", LookupField::NamePart, false},
        {u"-LiteralPath", u"Get-Item", LookupField::Parameter, false},
        {u"access", u"FileSystem", LookupField::Synopsis, false},
        {u"operator", u"about_Pipelines", LookupField::Text, false},
        // A short name's prefix.
        {u"pipeline", u"about_Pipelines", LookupField::NamePrefix, false},
        // Plural and singular find each other.
        {u"commands", u"Invoke-Command", LookupField::NamePart, false},
        {u"Split", u"Split", LookupField::Name, false},
        {u"intro", u"Guide\\Intro", LookupField::Name, false},
        // Typos: whole names, a name part, an about topic.
        {u"Get-ChildItm", u"Get-ChildItem", LookupField::Name, true},
        {u"Invok-Command", u"Invoke-Command", LookupField::Name, true},
        {u"about_Pipline", u"about_Pipelines", LookupField::Name, true},
        {u"ChildItm", u"Get-ChildItem", LookupField::NamePart, true},
        // Both words in one item beat either alone. Words found as typed are meant: no
        // near name for them, though the query is two edits from one.
        {u"remote session", u"about_Remote_Sessions", LookupField::NamePart, false},
        {u"sessions remote", u"about_Remote_Sessions", LookupField::NamePart, false},
        // "remote" also finds PSSession through the task words: a page about it.
        {u"remote persistent", u"New-PSSession", LookupField::Text, false},
    };
    for (const Case& c : cases) {
        const LookupResult found = index.Lookup(c.query, 3);
        ASSERT_FALSE(found.hits.empty()) << U8(c.query);
        const LookupHit& first = found.hits[0];
        EXPECT_EQ(U8(first.name), U8(c.first)) << U8(c.query);
        EXPECT_EQ(first.field, c.field) << U8(c.query);
        EXPECT_EQ(first.nearMatch, c.nearMatch) << U8(c.query);
        EXPECT_TRUE(found.suggestions.empty()) << U8(c.query);
    }
}

TEST_F(HelpLookupTest, HitsCarryTypeKindAndPlainSynopsis) {
    const LookupResult found = index.Lookup(u"Get-ChildItem", 0);
    ASSERT_FALSE(found.hits.empty());
    EXPECT_EQ(found.hits[0].type, 2);
    EXPECT_EQ(found.hits[0].kind, LookupKind::Command);
    // The page source holds "items &amp; child items", so this checks both that the synopsis was
    // cut from the page and that its entity was decoded.
    EXPECT_EQ(U8(found.hits[0].synopsis), "Gets the items & child items.");
    const LookupResult about = index.Lookup(u"Remote_Sessions", 1);
    ASSERT_EQ(about.hits.size(), 1u);
    EXPECT_EQ(about.hits[0].type, 1);
    // The text is the argument given to AddPage, not the body of the page, which reads "How to
    // manage remote sessions."
    EXPECT_EQ(U8(about.hits[0].synopsis), "Managing them.");
}

TEST_F(HelpLookupTest, FewerWordsRankBelowAllWordsAndLimitKeepsTotal) {
    // A limit of 0 means no limit: total and the number of hits are both three here.
    const LookupResult found = index.Lookup(u"remote persistent", 0);
    // New-PSSession holds both words; Invoke-Command and the about topic only "remote".
    ASSERT_EQ(found.total, 3u);
    ASSERT_EQ(found.hits.size(), 3u);
    EXPECT_EQ(U8(found.hits[0].name), "New-PSSession");
    // The order alone would prove little, since New-PSSession has 13 characters and Invoke-Command
    // 14, so the tie rule would also put it first. The strictly greater score shows that holding
    // both words is what counts.
    EXPECT_GT(found.hits[0].score, found.hits[1].score);
    // The limit cuts the list of hits but not the total, so a caller can tell that two of four are
    // shown.
    const LookupResult limited = index.Lookup(u"pipeline", 2);
    EXPECT_EQ(limited.hits.size(), 2u);
    EXPECT_EQ(limited.total, 4u);  // three pages say it, one topic is named so
}

// A word said more often ranks higher, the same count on a longer page lower, and the
// synopsis counts more than the description, which counts more than the rest.
TEST(HelpLookupRanking, FrequencyLengthAndFieldWeigh) {
    String filler;
    for (int i = 0; i < 60; ++i) filler += u" other words here";
    struct Page {
        const char16_t* name;
        String synopsis, description, rest;
    } pages[] = {
        {u"Get-Once", u"Gets.", u"Alpha once." + filler, u""},
        {u"Get-Often", u"Gets.", u"Alpha, alpha and alpha." + filler, u""},
        {u"Get-Short", u"Gets.", u"Alpha once.", u""},
        {u"Get-Synopsis", u"Gets beta.", u"Gamma.", u""},
        {u"Get-Description", u"Gets.", u"Beta.", u"Gamma."},
        {u"Get-Rest", u"Gets.", u"Gamma.", u"Beta."},
    };
    HelpLookupIndex index;
    for (const Page& page : pages) {
        String html = CommandPage(page.name, page.synopsis, {u"Path"}, page.description);
        html.insert(html.find(u"</BODY>"), u"<P>" + page.rest + u"</P>");
        index.AddPage(LookupKind::Command, 2, page.name, {}, html);
    }
    index.Finish();
    auto order = [&](const char16_t* query) {
        std::vector<std::string> names;
        for (const LookupHit& hit : index.Lookup(query, 0).hits) names.push_back(U8(hit.name));
        return names;
    };
    EXPECT_EQ(order(u"alpha"), (std::vector<std::string>{"Get-Short", "Get-Often", "Get-Once"}));
    EXPECT_EQ(order(u"beta"),
              (std::vector<std::string>{"Get-Synopsis", "Get-Description", "Get-Rest"}));
}

TEST(HelpLookupRanking, TiesGoToTheShorterNameThenCatalogOrder) {
    HelpLookupIndex index;
    for (const char16_t* name : {u"Get-Bbb", u"Get-Ccc", u"Get-Aa"}) {
        index.AddPage(LookupKind::About, 1, name, u"The same.",
                      u"<HTML><BODY><P>The same words.</P></BODY>");
    }
    index.Finish();
    const LookupResult found = index.Lookup(u"words", 0);
    ASSERT_EQ(found.hits.size(), 3u);
    EXPECT_EQ(U8(found.hits[0].name), "Get-Aa");
    EXPECT_EQ(U8(found.hits[1].name), "Get-Bbb");
    EXPECT_EQ(U8(found.hits[2].name), "Get-Ccc");
}

// Relevance below the names: words of no meaning, task words, typos where nothing is
// found as typed, a parameter as typed.
TEST(HelpLookupRanking, TextRelevanceTaskWordsTyposAndParameters) {
    const LookupKind command = LookupKind::Command;
    HelpLookupIndex index;
    index.AddPage(command, 2, u"Remove-Item", {},
                  CommandPage(u"Remove-Item", u"Deletes files and folders.", {u"Path", u"Recurse"},
                              u"Removes the items at the path."));
    index.AddPage(
        command, 2, u"Get-Widget", {},
        CommandPage(u"Get-Widget", u"Gets widgets.", {u"Path", u"AsHashtable"},
                    u"A widget is kept in a file. To delete the widget file, remove it."));
    index.AddPage(
        command, 2, u"Rename-Hashtable", {},
        CommandPage(u"Rename-Hashtable", u"Renames a hash table.", {u"Name"}, u"Hashtables."));
    index.AddPage(command, 2, u"Remove-Session", {},
                  CommandPage(u"Remove-Session", u"Ends a session.", {u"Id"}, u"Sessions."));
    index.AddPage(command, 2, u"Enter-Remote", {},
                  CommandPage(u"Enter-Remote", u"Starts a remote session.", {u"Id"},
                              u"A remote session on a remote computer, remote all along."));
    index.AddPage(LookupKind::About, 1, u"about_Regular_Expressions", u"Patterns.",
                  u"<HTML><BODY><P>Regular expressions match text.</P></BODY>");
    index.Finish();
    struct Case {
        const char16_t* query;
        const char16_t* first;
    } cases[] = {
        // The synopsis says "deletes" once; the other page says "delete" in its description.
        {u"delete files", u"Remove-Item"},
        // Words of no meaning are left out, and alone they are the query.
        {u"how do i delete a file", u"Remove-Item"},
        {u"the", u"Remove-Item"},
        // A task word's alternative: "regex" is said nowhere.
        {u"regex", u"about_Regular_Expressions"},
        // Known words: no typo's near name (Remove-Session), the words as typed.
        {u"remote session", u"Enter-Remote"},
        // A word found nowhere finds near ones.
        {u"sesion", u"Remove-Session"},
        // A leading '-': the command with that parameter before the one named like it.
        {u"-AsHashtable", u"Get-Widget"},
    };
    for (const Case& c : cases) {
        const LookupResult found = index.Lookup(c.query, 3);
        ASSERT_FALSE(found.hits.empty()) << U8(c.query);
        EXPECT_EQ(U8(found.hits[0].name), U8(c.first)) << U8(c.query);
    }
    // A word found in no page leaves the hits of the others.
    EXPECT_EQ(index.Lookup(u"delete qqqqzzzz", 0).total, index.Lookup(u"delete", 0).total);
    EXPECT_GT(index.Lookup(u"delete", 0).total, 0u);
}

TEST_F(HelpLookupTest, NothingFoundSuggestsNearestNames) {
    // The last four letters differ from "Item", which makes four substitutions: too far for a near
    // match, yet still closest to Get-ChildItem among the names.
    const LookupResult found = index.Lookup(u"Get-Childxxxx", 20);
    EXPECT_TRUE(found.hits.empty());
    EXPECT_EQ(found.total, 0u);
    ASSERT_FALSE(found.suggestions.empty());
    EXPECT_EQ(U8(found.suggestions[0]), "Get-ChildItem");
    // Short words are never stretched to a near match, and markup is not text.
    EXPECT_TRUE(index.Lookup(u"Splt", 20).hits.empty());
    EXPECT_TRUE(index.Lookup(u"FONT-FAMILY", 20).hits.empty());
    // A query of blanks or dashes holds no word to look for, and must give nothing rather than the
    // whole catalog.
    EXPECT_TRUE(index.Lookup(u"   ", 20).hits.empty());
    EXPECT_TRUE(index.Lookup(u"--", 20).hits.empty());
    EXPECT_TRUE(index.Lookup(u"gone", 20).hits.empty());  // alias of a missing command
}

// A leading dash and letter case do not matter, and a star may stand inside the pattern or at its
// end. Results are in alphabetical order, so Get-ChildItem precedes Get-Item, the reverse of what
// Lookup does with a tie. A lone dash leaves no pattern and matches nothing.
TEST_F(HelpLookupTest, FindParameterTakesWildcardsAndSortsByName) {
    struct Case {
        const char16_t* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {u"LiteralPath", {"Get-ChildItem", "Get-Item"}},
        {u"-literal*", {"Get-ChildItem", "Get-Item"}},
        {u"Comp*Name", {"Invoke-Command", "New-PSSession"}},
        {u"Nope", {}},
        {u"-", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const LookupHit& hit : index.FindParameter(c.pattern)) names.push_back(U8(hit.name));
        // Whole lists are compared, so a missing, surplus, repeated or misplaced command fails the
        // case.
        EXPECT_EQ(names, c.names) << U8(c.pattern);
    }
    const std::vector<LookupHit> hits = index.FindParameter(u"*path");
    ASSERT_FALSE(hits.empty());
    // The first hit is Get-ChildItem, and matched carries the parameter as the page spells it, not
    // as the pattern does.
    EXPECT_EQ(U8(hits[0].matched), "Path");
}

TEST_F(HelpLookupTest, SavedIndexLoadsWholeAndNeverDamagedOrForAnotherCatalog) {
    // The number given to Save ties the bytes to one state of the catalog, and Load must be given
    // the same number to accept them.
    const std::string bytes = index.Save(42);
    HelpLookupIndex loaded;
    ASSERT_TRUE(loaded.Load(bytes, 42));
    // The four queries take different routes through the index: an alias, a misspelt name, words
    // of a synopsis and a part of a name. Equal scores show that the ranking data survived, not
    // just the names.
    for (const char16_t* query : {u"gci", u"Get-ChildItm", u"remote persistent", u"Item"}) {
        const LookupResult a = index.Lookup(query, 0), b = loaded.Lookup(query, 0);
        // The loop below indexes both lists by the size of the first, so unequal sizes must end
        // the test here.
        ASSERT_EQ(a.hits.size(), b.hits.size()) << U8(query);
        for (std::size_t i = 0; i < a.hits.size(); ++i) {
            EXPECT_EQ(a.hits[i].name, b.hits[i].name);
            EXPECT_EQ(a.hits[i].score, b.hits[i].score);
            EXPECT_EQ(a.hits[i].synopsis, b.hits[i].synopsis);
        }
    }
    EXPECT_EQ(loaded.FindParameter(u"LiteralPath").size(), 2u);
    EXPECT_FALSE(loaded.Load(bytes, 43));
    // The index was filled by the earlier Load, so a size of 0 shows that a refused Load empties
    // it and leaves no old content to answer queries.
    EXPECT_EQ(loaded.Size(), 0u);
    // Every cut of the file, and any byte changed, is refused.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        ASSERT_FALSE(loaded.Load(bytes.substr(0, size), 42)) << size;
    // Every seventh byte is tried, at offsets 0, 7, 14 and so on, each in a fresh copy so that one
    // change stands alone.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        std::string changed = bytes;
        // XOR with a nonzero value changes any byte: 0x41 becomes 0x1B, for example. No round can
        // pass an unchanged file by chance.
        changed[at] = static_cast<char>(changed[at] ^ 0x5A);
        ASSERT_FALSE(loaded.Load(changed, 42)) << at;
    }
    EXPECT_FALSE(loaded.Load(bytes + "x", 42));
}

// A catalog large enough to be read on several threads gives the index that page after page
// gives, byte for byte.
TEST(HelpLookupBuild, PagesReadTogetherGiveTheIndexOfPagesReadOneByOne) {
    const char16_t* const words[] = {u"pipeline",  u"Item",        u"remote",
                                     u"&amp;",     u"<B>path</B>", u"session",
                                     u"caf\u00E9", u"x7",          u"<!-- note -->"};
    StringArray pages;
    std::uint32_t seed = 7;
    for (int p = 0; p < 60; ++p) {
        String description;
        while (description.size() < 40000) {
            seed = seed * 1103515245u + 12345u;
            description += words[(seed >> 16) % 9];
            description += (seed & 0x100) ? u" " : u"\n";
        }
        const String name = u"Get-Thing" + String(1, static_cast<char16_t>(u'A' + p % 26)) +
                            text::Utf8ToUtf16(std::to_string(p));
        pages.push_back(
            CommandPage(name, u"Gets thing " + name + u".", {u"Path", u"Name"}, description));
    }
    HelpLookupIndex oneByOne, together;
    std::vector<HelpLookupIndex::PageSource> sources;
    for (const String& page : pages) {
        const String name = PageTitle(page);
        oneByOne.AddPage(LookupKind::Command, 2, name, {}, page);
        sources.push_back({LookupKind::Command, 2, name, {}, &page});
    }
    together.AddPages(sources);
    for (HelpLookupIndex* index : {&oneByOne, &together}) {
        index->AddAlias(u"gt", u"Get-ThingA0");
        index->Finish();
    }
    EXPECT_EQ(oneByOne.Save(1), together.Save(1));
    EXPECT_EQ(together.Lookup(u"remote sesion", 3).total, pages.size());
}

// Through the manager: the index follows the catalog, rebuilt after an import reloads it.
TEST(ManagerLookup, FollowsTheCatalogAcrossImports) {
    // Declared before the manager, the private data home is destroyed after it, so the manager has
    // its folder for its whole life.
    test_support::PrivateDataHome home;
    CPowerShellHelpManager manager;
    manager.Init();
    // This lookup also makes the manager answer once from the catalog without the samples. The hit
    // after the import then proves that it did not hold on to that earlier index.
    EXPECT_TRUE(manager.Lookup(u"Get-LarkItem", 5).hits.empty());
    const std::filesystem::path samples =
        std::filesystem::path(PSHELP_SOURCE_DIR) / "samples/Larkspur.Inventory/en-US";
    ASSERT_TRUE(
        manager.ImportFile(test_support::WidePath(samples / "Larkspur.Inventory.dll-Help.xml"), 0));
    LookupResult found = manager.Lookup(u"get-larkitem", 5);
    ASSERT_FALSE(found.hits.empty());
    EXPECT_EQ(U8(found.hits[0].name), "Get-LarkItem");
    EXPECT_FALSE(found.hits[0].synopsis.empty());
    EXPECT_FALSE(manager.FindParameter(u"*").empty());

    // The index file beside the store: a new manager reads it, a damaged one is rebuilt.
    const std::filesystem::path file =
        test_support::FsPath(manager.ContentRoot()) / "PowerShell" / "HelpLookup.idx";
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto size = std::filesystem::file_size(file);
    {
        CPowerShellHelpManager next;
        next.Init();
        // The at call throws when there is no hit, which fails the test instead of reading past
        // the end of an empty vector.
        EXPECT_EQ(U8(next.Lookup(u"glk", 1).hits.at(0).name), "Get-LarkItem");
    }
    // Half a file is one of the cuts that Load refuses, so the next manager has to build the index
    // from the store.
    std::filesystem::resize_file(file, size / 2);
    {
        CPowerShellHelpManager next;
        next.Init();
        EXPECT_EQ(U8(next.Lookup(u"get-larkitem", 1).hits.at(0).name), "Get-LarkItem");
    }
    // The size is back to what it was before the cut, so the rebuilt index was also written to
    // disk, not just kept in memory.
    EXPECT_EQ(std::filesystem::file_size(file), size);
    // A catalog that changed (the about topics imported) gives a new index, and a new file.
    ASSERT_TRUE(manager.ImportAboutFiles(test_support::WidePath(samples), 0));
    // The same manager has already answered from the smaller catalog, so this finds the topic only
    // if the import made that index out of date.
    EXPECT_EQ(U8(manager.Lookup(u"Larkspur_Bins", 1).hits.at(0).name), "about_Larkspur_Bins");
    CPowerShellHelpManager next;
    next.Init();
    EXPECT_EQ(U8(next.Lookup(u"Larkspur_Bins", 1).hits.at(0).name), "about_Larkspur_Bins");
    EXPECT_GT(std::filesystem::file_size(file), size);
}

// A hit is a command or a provider as the catalog lists it: by its page, not by the '-' in
// its name.
TEST(ManagerLookup, KindFollowsThePageNotTheDash) {
    test_support::PrivateDataHome home;
    const std::filesystem::path file = home.Path("psake-help.xml");
    test_support::WriteBytes(
        file,
        "<helpItems xmlns:maml=\"http://schemas.microsoft.com/maml/2004/10\" "
        "xmlns:command=\"http://schemas.microsoft.com/maml/dev/command/2004/10\">"
        "<command:command><command:details><command:name>Task</command:name></command:details>"
        "</command:command><command:command><command:details><command:name>Invoke-Task"
        "</command:name></command:details></command:command>"
        "<providerHelp><Name>FileSystem</Name></providerHelp></helpItems>");
    CPowerShellHelpManager manager;
    manager.Init();
    ASSERT_TRUE(manager.ImportFile(test_support::WidePath(file), 0));
    struct Case {
        const char16_t* name;
        LookupKind kind;
    } cases[] = {
        {u"Task", LookupKind::Command},
        {u"Invoke-Task", LookupKind::Command},
        {u"FileSystem", LookupKind::Provider},
    };
    for (const Case& c : cases) {
        const LookupResult found = manager.Lookup(c.name, 1);
        ASSERT_EQ(found.hits.size(), 1u) << U8(c.name);
        EXPECT_EQ(U8(found.hits[0].name), U8(c.name));
        EXPECT_EQ(found.hits[0].kind, c.kind) << U8(c.name);
    }
}

// An index file that is a device, a pipe or far larger than the catalog can need is not read:
// the lookup builds the index and a regular file takes the odd one's place.
TEST(ManagerLookup, IndexFileThatIsNoFileOrTooLarge_IsRebuiltUnread) {
    if (!test_support::HasSpecialFiles()) GTEST_SKIP() << test_support::kNoSpecialFiles;
    test_support::PrivateDataHome home;
    const std::filesystem::path samples =
        std::filesystem::path(PSHELP_SOURCE_DIR) / "samples/Larkspur.Inventory/en-US";
    std::filesystem::path file;
    {
        CPowerShellHelpManager manager;
        manager.Init();
        ASSERT_TRUE(manager.ImportFile(
            test_support::WidePath(samples / "Larkspur.Inventory.dll-Help.xml"), 0));
        ASSERT_FALSE(manager.Lookup(u"get-larkitem", 1).hits.empty());
        file = test_support::FsPath(manager.ContentRoot()) / "PowerShell" / "HelpLookup.idx";
    }
    const std::string saved = test_support::ReadBytes(file);
    for (const char* odd : {"/dev/zero", "/dev/urandom", "pipe", "sparse"}) {
        SCOPED_TRACE(odd);
        std::filesystem::remove(file);
        if (odd[0] == '/') {
            std::filesystem::create_symlink(odd, file);
        } else if (std::string(odd) == "pipe") {
            ASSERT_TRUE(test_support::MakeNamedPipe(file));
        } else {
            test_support::WriteBytes(file, saved);
            std::filesystem::resize_file(file, 3ull << 30);
        }
        CPowerShellHelpManager next;
        next.Init();
        EXPECT_EQ(U8(next.Lookup(u"get-larkitem", 1).hits.at(0).name), "Get-LarkItem");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_EQ(test_support::ReadBytes(file), saved);
    }
}

// A writer of the index killed before its rename leaves its temporary file; the next writer
// of the index removes it (its process no longer runs).
TEST(ManagerLookup, IndexWriter_RemovesTheTemporaryFileADeadWriterLeft) {
    test_support::PrivateDataHome home;
    const std::filesystem::path samples =
        std::filesystem::path(PSHELP_SOURCE_DIR) / "samples/Larkspur.Inventory/en-US";
    CPowerShellHelpManager manager;
    manager.Init();
    ASSERT_TRUE(
        manager.ImportFile(test_support::WidePath(samples / "Larkspur.Inventory.dll-Help.xml"), 0));
    const std::filesystem::path store = test_support::FsPath(manager.ContentRoot()) / "PowerShell";
    const std::filesystem::path leftover = store / ".HelpLookup.idx.999999999.0.tmp";
    test_support::WriteBytes(leftover, std::string(4096, 'x'));
    ASSERT_FALSE(manager.Lookup(u"get-larkitem", 1).hits.empty());
    EXPECT_TRUE(std::filesystem::exists(store / "HelpLookup.idx"));
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

// A saved index serves the next process as long as the store files stay as they were, and is
// built again when one of them changes, even with every page the size it was.
TEST(ManagerLookup, SavedIndex_KeptWhileTheStoreStays_RebuiltWhenAFileChanges) {
    test_support::PrivateDataHome home;
    const std::filesystem::path samples =
        std::filesystem::path(PSHELP_SOURCE_DIR) / "samples/Larkspur.Inventory/en-US";
    std::filesystem::path store;
    {
        // The manager lives in its own block so that it is gone before the test reads and alters
        // its files. Only the store path is kept.
        CPowerShellHelpManager manager;
        manager.Init();
        ASSERT_TRUE(manager.ImportFile(
            test_support::WidePath(samples / "Larkspur.Inventory.dll-Help.xml"), 0));
        ASSERT_FALSE(manager.Lookup(u"get-larkitem", 1).hits.empty());
        store = test_support::FsPath(manager.ContentRoot()) / "PowerShell";
    }
    const std::filesystem::path file = store / "HelpLookup.idx";
    const std::string saved = test_support::ReadBytes(file);
    ASSERT_FALSE(saved.empty());
    {
        // Read, not built again: a rebuild would write a new file with a new time.
        const auto written = std::filesystem::last_write_time(file);
        CPowerShellHelpManager next;
        next.Init();
        EXPECT_EQ(U8(next.Lookup(u"get-larkitem", 1).hits.at(0).name), "Get-LarkItem");
        EXPECT_EQ(std::filesystem::last_write_time(file), written);
    }
    // Another writer changes a bundle, every word the same length as before.
    std::filesystem::path bundle;
    for (const auto& entry : std::filesystem::directory_iterator(store)) {
        const std::string name = entry.path().filename().string();
        // The rfind call from position 0 is a prefix test, so the about bundles are passed over,
        // and the extension check leaves out the index file itself.
        if (entry.path().extension() == ".html" && name.rfind("about", 0) != 0) bundle = entry;
    }
    ASSERT_FALSE(bundle.empty());
    std::string bytes = test_support::ReadBytes(bundle);
    // The bundle is UTF-16LE text, so both patterns are eight bytes long. The file keeps its exact
    // size, and a check of sizes alone would miss the change.
    const std::string from = test_support::Utf16Le(u"Lark"), to = test_support::Utf16Le(u"Lurk");
    // The search resumes at the place just replaced. That cannot loop forever, because "Lurk" does
    // not match "Lark" again.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
        bytes.replace(at, from.size(), to);
    test_support::WriteBytes(bundle, bytes);
    CPowerShellHelpManager changed;
    changed.Init();
    const LookupResult found = changed.Lookup(u"get-lurkitem", 1);
    ASSERT_FALSE(found.hits.empty());
    EXPECT_EQ(U8(found.hits[0].name), "Get-LurkItem");
    // Finding the new name shows a rebuilt index in memory; the differing bytes show that the
    // outdated file was replaced as well.
    EXPECT_NE(test_support::ReadBytes(file), saved);
}

}  // namespace
}  // namespace pshelp
