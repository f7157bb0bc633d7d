// Tests of the help search: the scopes in order, the hit texts and types, the VBScript
// scan with its progress window, the manual chapters, and the result getters.
#include <gtest/gtest.h>

#include <memory>

#include "engine/manager_cache.h"
#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/Progress.h"
#include "pshelp/errors.h"
#include "search/html_index.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

using test_support::PrivateDataHome;
using test_support::Utf8;
using test_support::WriteBytes;

// A manager whose catalog the test fills directly.
class CatalogManager : public CPowerShellHelpManager {
  public:
    using CPowerShellHelpManager::m_AboutItems;
    using CPowerShellHelpManager::m_AboutPages;
    using CPowerShellHelpManager::m_ItemPages;
};

// Records what the scan sends to the progress window.
class RecordingPresenter : public ProgressPresenter {
  public:
    void Create(const String& caption, const String& message, void* owner) override {
        // The text records whether an owner window was passed, so a test can check it by comparing
        // strings.
        calls.push_back("create " + Utf8(caption) + " | " + Utf8(message) +
                        (owner == nullptr ? " | no owner" : " | owner"));
    }
    void SetRange(int lower, int upper) override {
        calls.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
    }
    void SetPosition(int position) override {
        // The position is recorded before the throw, so the call that fails is still in the list.
        calls.push_back("position " + std::to_string(position));
        if (position == throwAt) throw std::runtime_error("presenter failure");
    }
    void Destroy() override { calls.push_back("destroy"); }

    std::vector<std::string> calls;
    // The scan reports positions from 1 up, so -1 matches none of them and the presenter does not
    // throw unless a test sets this.
    int throwAt = -1;
};

// The title is part of the searched text, while the style rule and the class name are markup. The
// queries "FONT-FAMILY" and "indented" rely on these two standing in every page and giving no
// hits.
String Page(const String& title, const String& body) {
    return u"<HTML><HEAD><TITLE>" + title +
           u"</TITLE><STYLE>BODY { FONT-FAMILY:Arial }</STYLE></HEAD><BODY><P CLASS=\"indented\">" +
           body + u"</P></BODY></HTML>\n";
}

class HelpSearch : public ::testing::Test {
  protected:
    // m_Home is a member and so already exists when SetUp runs; the manager made here therefore
    // takes its content root from the private data home.
    void SetUp() override {
        m_Manager = std::make_unique<CatalogManager>();
        m_Root = test_support::FsPath(m_Manager->ContentRoot());
        SetProgressPresenter(&m_Presenter);
    }
    void TearDown() override {
        // The progress presenter is set for the whole process and points into this fixture, so it
        // must be unset before the fixture is destroyed, or later tests would be left with a
        // dangling pointer.
        SetProgressPresenter(nullptr);
        m_Manager.reset();
    }

    std::filesystem::path Write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path =
            (m_Root / test_support::Utf8ToPath(relative)).make_preferred();
        WriteBytes(path, bytes);
        return path;
    }

    // Hits of the last search as "TYPE ENTRY".
    std::vector<std::string> Hits(int count) {
        // The count must be what the last Search returned, because the getters throw for an index
        // beyond its hits.
        std::vector<std::string> hits;
        for (int i = 0; i < count; ++i) {
            hits.push_back(std::to_string(m_Manager->GetSearchResultType(i)) + " " +
                           Utf8(m_Manager->GetSearchResultEntry(i)));
        }
        return hits;
    }

    void FillCatalog() {
        // Items and pages belong together by position. A hit shows the item without its "about_"
        // prefix, so the bare "about_" gives an empty entry, the "1 " in the expected lists.
        m_Manager->m_AboutItems = {u"about_Foo: Does things", u"about_", u"about_Bar"};
        m_Manager->m_AboutPages = {Page(u"about_Foo", u"The pipeline runs things."),
                                   Page(u"about_", u"pipeline"), Page(u"about_Bar", u"nothing")};
        m_Manager->m_ItemPages = {Page(u"Get-Item", u"Gets the item at the pipeline end."),
                                  Page(u"Set-Item", u"Sets items."),
                                  Page(u"FileSystem", u"The PIPELINE provider.")};
    }

    // Members are destroyed in reverse order, so the data home, being first, outlasts the manager.
    PrivateDataHome m_Home;
    std::unique_ptr<CatalogManager> m_Manager;
    std::filesystem::path m_Root;
    RecordingPresenter m_Presenter;
};

TEST_F(HelpSearch, CatalogScopesInOrderWithTheirHitTexts) {
    FillCatalog();
    struct Case {
        const char16_t* text;
        int option1;
        int option2;
        int about;
        int pages;
        std::vector<std::string> hits;
    } cases[] = {
        {u"pipeline", 0, 0, 1, 1, {"1 Foo: Does things", "1 ", "2 Get-Item", "2 FileSystem"}},
        {u"pipeline", 1, 0, 1, 1, {"1 Foo: Does things", "1 ", "2 Get-Item"}},
        {u"pipeline", 0, 0, 0, 1, {"2 Get-Item", "2 FileSystem"}},
        {u"item", 0, 1, 1, 1, {"2 Get-Item", "2 Set-Item"}},  // the titles hold it alone
        {u"item", 0, 0, 1, 1, {"2 Get-Item", "2 Set-Item"}},
        {u"indented", 0, 0, 1, 1, {}},
        {u"FONT-FAMILY", 0, 0, 1, 1, {}},
        {u"Foo", 1, 0, 1, 1, {"1 Foo: Does things"}},  // the title is part of the text
        {u"", 0, 0, 1, 1, {}},
        {u"pipeline", 0, 0, 0, 0, {}},
    };
    for (int round = 0; round < 2; ++round) {  // the second round runs on cached page texts
        for (const Case& c : cases) {
            const int count =
                m_Manager->Search(c.text, c.option1, c.option2, c.about, c.pages, 0, 0);
            EXPECT_EQ(Hits(count), c.hits) << Utf8(c.text) << " round " << round;
        }
    }
    // The catalog scopes work without a progress window; just the VBScript scan opens one.
    EXPECT_TRUE(m_Presenter.calls.empty());
}

TEST_F(HelpSearch, ResultGettersRejectIndexesOutsideTheHits) {
    FillCatalog();
    // Two hits make 0 and 1 the valid indexes, so 2 and -1 are the nearest values outside on
    // either side.
    ASSERT_EQ(m_Manager->Search(u"pipeline", 0, 0, 0, 1, 0, 0), 2);
    EXPECT_THROW(m_Manager->GetSearchResultType(2), InvalidArgument);
    EXPECT_THROW(m_Manager->GetSearchResultEntry(-1), InvalidArgument);
    EXPECT_THROW(m_Manager->GetSearchResultType(-1), InvalidArgument);
    EXPECT_THROW(m_Manager->GetSearchResultEntry(2), InvalidArgument);
    // The rejected calls must leave the stored hits as they were.
    EXPECT_EQ(Hits(2), (std::vector<std::string>{"2 Get-Item", "2 FileSystem"}));
    // A search with no scope switched on leaves no hits behind.
    EXPECT_EQ(m_Manager->Search(u"pipeline", 0, 0, 0, 0, 0, 0), 0);
    EXPECT_THROW(m_Manager->GetSearchResultEntry(0), InvalidArgument);
}

TEST_F(HelpSearch, PagesChangedInPlaceAreSearchedAnew) {
    FillCatalog();
    // This first search is needed to fill the page text cache; without it the test could not tell
    // stale texts from fresh ones.
    ASSERT_EQ(m_Manager->Search(u"pipeline", 0, 0, 0, 1, 0, 0), 2);
    // The new page takes the same slot as the old one, so a cache going by position alone would
    // still answer "Sets items." The page removed next was a hit before and must drop out.
    m_Manager->m_ItemPages[1] = Page(u"Set-Item", u"Now on the pipeline too.");
    m_Manager->m_ItemPages.pop_back();
    EXPECT_EQ(Hits(m_Manager->Search(u"pipeline", 0, 0, 0, 1, 0, 0)),
              (std::vector<std::string>{"2 Get-Item", "2 Set-Item"}));
}

TEST_F(HelpSearch, VBScriptScopeScansTheIndexedPagesWithProgress) {
    Write("VBScript/html/abs.htm", "<title>Abs</title><p>Returns the absolute value.</p>");
    Write("VBScript/html/array.htm", "<title>Array</title><p>Returns a Variant VALUE.</p>");
    // An index line holds a display name, a key and a path, parted by @@#@@. The hits show the
    // display name. The paths use both kinds of slash, and the middle topic has no file.
    Write("VBScript/PSHelp.idx",
          "Abs Function@@#@@Abs@@#@@html\\abs.htm\r\n"
          "Missing Page@@#@@Missing@@#@@html\\none.htm\r\n"
          "Array Function@@#@@Array@@#@@html/array.htm\r\n");
    // The scan ignores the host's options: without case, whole words.
    const int count = m_Manager->Search(u"value", 1, 0, 0, 0, 1, 0);
    // Case matching was asked for with option 1, yet "VALUE" in the Array page is still found.
    EXPECT_EQ(Hits(count), (std::vector<std::string>{"3 Abs Function", "3 Array Function"}));
    // The range counts index lines, not files found: the topic without a file still moves the bar
    // to position 2, and the scan goes on to the third.
    EXPECT_EQ(m_Presenter.calls,
              (std::vector<std::string>{"create Please wait.... | Scanning helpfiles... | no owner",
                                        "range 0 3", "position 1", "position 2", "position 3",
                                        "destroy"}));
    m_Presenter.calls.clear();
    // Whole words were not asked for, but the scan applies them anyway, so "valu" does not match
    // "value".
    EXPECT_EQ(m_Manager->Search(u"valu", 1, 0, 0, 0, 1, 0), 0);
}

TEST_F(HelpSearch, ScanDestroysTheWindowWhenInterrupted) {
    Write("VBScript/a.htm", "<p>x</p>");
    Write("VBScript/PSHelp.idx", "A@@#@@a@@#@@a.htm\nB@@#@@b@@#@@a.htm\n");
    // The presenter throws on the first position, after the window has been created, so the
    // exception leaves Search in the middle of the scan.
    m_Presenter.throwAt = 1;
    EXPECT_THROW(m_Manager->Search(u"x", 0, 0, 0, 0, 1, 0), std::runtime_error);
    EXPECT_EQ(m_Presenter.calls.back(), "destroy");
    // An empty index shows the window with an empty bar and takes it down again.
    m_Presenter.calls.clear();
    m_Presenter.throwAt = -1;
    // A line without separators is no topic, which leaves the index present but empty.
    Write("VBScript/PSHelp.idx", "no topics\n");
    EXPECT_EQ(m_Manager->Search(u"x", 0, 0, 0, 0, 1, 0), 0);
    // The three calls are create, range and destroy, with no position because there is nothing to
    // step through.
    EXPECT_EQ(m_Presenter.calls.size(), 3u);
}

TEST_F(HelpSearch, NoIndexMeansNoHitsNoWindowAndNoTool) {
    Write("VBScript/abs.htm", "<p>value</p>");
    // All four scopes are switched on, but the catalog was not filled and neither a VBScript index
    // nor manuals exist. The page written above must not be found by walking the folder.
    EXPECT_EQ(m_Manager->Search(u"value", 0, 0, 1, 1, 1, 1), 0);
    EXPECT_TRUE(m_Presenter.calls.empty());
    // Searching must not create the index that it lacks.
    EXPECT_FALSE(std::filesystem::exists(m_Root / "VBScript/PSHelp.idx"));
}

TEST_F(HelpSearch, ManualChaptersByKeyWithEveryBackslashReplaced) {
    // Each line of the list is a chapter key, and the blank line is skipped. Part1\Intro is read
    // from Guide/Part1/Intro.html and shown as "Guide - Part1 - Intro".
    Write("Manuals/Guide.chapters", "Part1\\Intro\r\n\r\nSetup\r\nGone\r\n");
    Write("Manuals/Guide/Part1/Intro.html", "<title>Intro</title><p>Install the module.</p>");
    // The body is quoted-printable, where =20 stands for a space. The query "text/html" occurs in
    // the header lines alone and must find nothing.
    Write("Manuals/Guide/Setup.mht",
          "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: "
          "quoted-printable\r\n\r\n"
          "<p>Install=20it.</p>");
    // The chapter Gone has no file of its own, so the text of this page is searched in its place,
    // and the hit still carries the name of the chapter.
    Write("Manuals/The requested chapter cannot be found.mht",
          "Content-Type: text/html\r\n\r\n<p>The requested chapter cannot be found.</p>");
    Write("Manuals/Notes.html", "<p>Install</p>");  // a manual without a chapter list
    struct Case {
        const char16_t* text;
        std::vector<std::string> hits;
    } cases[] = {
        {u"install", {"12 Guide - Part1 - Intro", "12 Guide - Setup"}},
        {u"cannot be found", {"12 Guide - Gone"}},
        {u"text/html", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hits(m_Manager->Search(c.text, 0, 0, 0, 0, 0, 1)), c.hits) << Utf8(c.text);
    }
}

TEST_F(HelpSearch, CacheClearForgetsPageTexts) {
    PageTextCache cache;
    const CachedPageText& first = cache.ItemPage(0, Page(u"A", u"one"));
    EXPECT_EQ(Utf8(first.title), "A");
    // Slot 0 already holds page A. Asking for it with different page content must give the new
    // title, not the cached one.
    EXPECT_EQ(Utf8(cache.ItemPage(0, Page(u"B", u"two")).title), "B");
    cache.Clear();
    // The upper text is the title, a line break and the body in capitals, the form that a search
    // without case can compare against.
    EXPECT_EQ(Utf8(cache.AboutPage(3, Page(u"C", u"three")).upper), "C\nTHREE");
}

}  // namespace
}  // namespace pshelp
