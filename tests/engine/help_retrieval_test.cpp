// Tests of GetHelp for every item type code over one prepared content root, the about and
// alias lookups, names that would leave their folder, and the VBScript lookup that rebuilds
// a missing index with the index tool.
#include <gtest/gtest.h>

#include "engine_test_util.h"
#include "pshelp/errors.h"
#include "search/html_index.h"
#include "support/file_system.h"

namespace pshelp {
namespace {

using test_support::EngineTest;
using test_support::ReadBytes;
using test_support::Utf16LeWithMark;
using test_support::Utf8;
using test_support::Wide;

class HelpRetrievalTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(WriteBundle("Core", {u"Get-ChildItem", u"FileSystem"}, {u"GCI", u"FS"}));
        Put("PowerShell/Alias.table",
            "gci Get-ChildItem\r\nls Get-ChildItem\r\nfsys FileSystem\r\n");
        Put("PowerShell/about_Aliases.help.html",
            Utf16LeWithMark(u"<STRONG>SHORT DESCRIPTION<P CLASS=\"indented\">Describes how</P>"));
        Put("PowerShell/about_Sub_Topic.help.html", Utf16LeWithMark(u"sub topic"));
        Put("E-Books/Guide.pdf", "%PDF");
        Put("Quick Guides/Q.pdf", "%PDF");
        Put("Manuals/M.mht", "mht");
        Put("Manuals/M.html", "html");
        Put("Manuals/Only.html", "html");
        Put("Manuals/Guide/Part1/Intro.html", "chapter");
        Put("Shortcuts/Cat/b.url", "[InternetShortcut]\r\nURL=https://example.org/b\r\n");
        Put("Shortcuts/nourl.url", "[Other]\r\nURL=https://example.org/no\r\n");
        Put("Videos/v.url",
            Utf16LeWithMark(u"[InternetShortcut]\r\nURL=https://example.org/v\r\n"));
        Put("VBScript/x.htm", "line1\nline2\n");
        Put("VBScript/GET-CHILDITEM.htm", "vbscript page of the same name");
        Put("VBScript/html/abs.htm", "<title>Abs Function</title>abs page");
        Put("VBScript/PSHelp.idx",
            "Abs Function@@#@@Abs@@#@@html\\abs.htm\r\nCount@@#@@Count@@#@@html\\none.htm\r\n");
        // Targets outside the folders that names with ".." or a root would reach.
        for (const char* name :
             {"secret.pdf", "secret.url", "secret.mht", "secret.htm", "Manuals/secret/x.mht"}) {
            Put(name, "[InternetShortcut]\r\nURL=https://example.org/secret\r\n");
        }
        m_Manager->Init();
    }

    std::string Native(const std::string& relative) const {
        return Utf8(platform::NativePath(RootPath(relative)));
    }
};

TEST_F(HelpRetrievalTest, GetHelp_EachTypeCode) {
    const std::string missingChapter = Native("Manuals/The requested chapter cannot be found.mht");
    struct Case {
        int type;
        const char16_t* name;
        std::string expected;
    } cases[] = {
        // Items and aliases.
        {2, u"get-childitem", "GCI\n"},
        {1, u"FileSystem", "FS\n"},
        {2, u"gci", ""},
        {4, u"gci", "GCI\n"},
        {10, u"GCI", "GCI\n"},
        {4, u"nothing", ""},
        {100, u"Get-ChildItem", "GCI\n"},  // found directly: no VBScript page looked at
        {100, u"gci", "vbscript page of the same name"},  // the alias step, then VBScript
        {100, u"fsys", "FS\n"},  // the alias step's page: VBScript has none
        // About topics.
        {1, u"about_Aliases", "<STRONG>SHORT DESCRIPTION<P CLASS=\"indented\">Describes how</P>"},
        {1, u"About_aliases", "<STRONG>SHORT DESCRIPTION<P CLASS=\"indented\">Describes how</P>"},
        {1, u"ABOUT_Aliases", ""},
        {10, u"ABOUT_Aliases", "<STRONG>SHORT DESCRIPTION<P CLASS=\"indented\">Describes how</P>"},
        {1, u"Aliases: Describes how", ""},
        {10, u"Aliases: Describes how",
         "<STRONG>SHORT DESCRIPTION<P CLASS=\"indented\">Describes how</P>"},
        {1, u"about_Sub:Topic", "sub topic"},
        {2, u"about_Sub", "sub topic"},  // a leading part of the name
        // Documents: paths as the host's platform writes them.
        {5, u"Guide", Native("E-Books/Guide.pdf")},
        {5, u"Guide.pdf", Native("E-Books/Guide.pdf")},
        {5, u"Missing", ""},
        {6, u"Q", Native("Quick Guides/Q.pdf")},
        {6, u"Guide", ""},
        {11, u"M", Native("Manuals/M.mht")},
        {11, u"Only", Native("Manuals/Only.html")},
        {11, u"Only.html", ""},
        // A name in another case names the file, and the path is the file's as it is on disk.
        {11, u"only", Native("Manuals/Only.html")},
        {11, u"m", Native("Manuals/M.mht")},
        {5, u"guide", Native("E-Books/Guide.pdf")},
        {12, u"Guide\\Part1\\intro", Native("Manuals/Guide/Part1/Intro.html")},
        {12, u"M", Native("Manuals/M.mht")},
        {12, u"Guide\\Part1\\Intro", Native("Manuals/Guide/Part1/Intro.html")},
        {12, u"Guide\\Part1\\Intro.html", Native("Manuals/Guide/Part1/Intro.html")},
        {12, u"Guide\\Part1\\Outro", missingChapter},
        // Shortcuts.
        {7, u"Cat\\b", "https://example.org/b"},
        {7, u"Cat/b.url", "https://example.org/b"},
        {7, u"nourl", ""},
        {7, u"missing", ""},
        {14, u"v", "https://example.org/v"},
        // VBScript topics.
        {3, u"x", "line1\r\nline2\r\n"},
        {3, u"Abs", "<title>Abs Function</title>abs page"},
        {3, u"abs function", "<title>Abs Function</title>abs page"},
        {3, u"Count", ""},  // listed, but its page is missing
        {3, u"Absolute", ""},
        {100, u"abs", "<title>Abs Function</title>abs page"},
        // Codes without a meaning.
        {0, u"Get-ChildItem", ""},
        {-1, u"Get-ChildItem", ""},
        {8, u"Get-ChildItem", ""},
        {9, u"Get-ChildItem", ""},
        {13, u"Get-ChildItem", ""},
        {99, u"Get-ChildItem", ""},
        {101, u"Get-ChildItem", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(m_Manager->GetHelp(c.type, c.name)), c.expected)
            << "GetHelp(" << c.type << ", " << Utf8(c.name) << ")";
    }
}

// A name that is absolute, carries a drive or has a ".." segment is not found; code 12
// gives its fallback path. Sub-folders stay allowed (see the table above).
TEST_F(HelpRetrievalTest, GetHelp_NamesThatLeaveTheirFolder_AreNotFound) {
    const std::string root = Utf8(m_Manager->ContentRoot());
    const String names[] = {
        u"..\\secret",
        u"../secret",
        u"Cat\\..\\..\\secret",
        u"..",
        u"... \\secret",
        Wide(root + "/secret"),
        Wide(root + "/secret.pdf"),
        u"\\\\server\\share\\secret",
        u"C:\\secret",
        u"c:secret",
    };
    const int types[] = {3, 5, 6, 7, 11, 14, 100};
    const std::string fallback = Native("Manuals/The requested chapter cannot be found.mht");
    for (const String& name : names) {
        for (int type : types) {
            EXPECT_EQ(Utf8(m_Manager->GetHelp(type, name)), "")
                << "GetHelp(" << type << ", " << Utf8(name) << ")";
        }
        EXPECT_EQ(Utf8(m_Manager->GetHelp(12, name)), fallback) << Utf8(name);
    }
    EXPECT_EQ(Utf8(m_Manager->GetHelp(12, u"..\\secret\\x")), fallback);
    EXPECT_EQ(Utf8(m_Manager->GetHelp(12, u"secret\\x")), Native("Manuals/secret/x.mht"));
}

// A file whose reads stop short of its length: reading it as the index raises a file error.
const char kShortReadFile[] = "/sys/devices/system/cpu/online";

TEST_F(HelpRetrievalTest, GetHelp_IndexReadError_PassesToTheCaller_PageFileFoundFirst) {
    if (!test_support::HasSpecialFiles()) GTEST_SKIP() << test_support::kNoSpecialFiles;
    if (!std::filesystem::exists(kShortReadFile)) GTEST_SKIP() << kShortReadFile << " is absent";
    std::filesystem::remove(m_Root / "VBScript/PSHelp.idx");
    std::filesystem::create_symlink(kShortReadFile, m_Root / "VBScript/PSHelp.idx");
    EXPECT_EQ(Utf8(m_Manager->GetHelp(3, u"x")), "line1\r\nline2\r\n");  // index not read
    EXPECT_THROW(m_Manager->GetHelp(3, u"Abs"), FileError);
}

TEST_F(HelpRetrievalTest, TranslateAliasAndFindAboutArticle_Directly) {
    EXPECT_EQ(m_Manager->TranslateAlias(u"GCI"), u"Get-ChildItem");
    EXPECT_EQ(m_Manager->TranslateAlias(u"gci"), u"");                   // callers pass upper case
    EXPECT_EQ(m_Manager->FindAboutArticle(u"Sub_Topic"), u"sub topic");  // index 6 of about_
    EXPECT_EQ(m_Manager->FindAboutArticle(u"about_Nothing"), u"");
}

TEST_F(HelpRetrievalTest, ResolveShortcut_TitleIsTheFileName) {
    String title;
    EXPECT_EQ(m_Manager->ResolveShortcut(RootPath("Shortcuts/Cat/b.url"), title),
              u"https://example.org/b");
    EXPECT_EQ(title, u"b");
    EXPECT_EQ(m_Manager->ResolveShortcut(RootPath("Shortcuts/none.url"), title), u"");
    EXPECT_EQ(title, u"none");
}

// Without a VBScript folder the index tool is not started, and nothing reaches the terminal.
TEST_F(HelpRetrievalTest, GetHelp_NoVBScriptFolder_ToolNotStarted) {
    std::filesystem::remove_all(m_Root / "VBScript");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Utf8(m_Manager->GetHelp(100, u"Arrays")), "");
    EXPECT_EQ(Utf8(m_Manager->GetHelp(100, u"fsys")), "FS\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(m_Root / "VBScript"));
}

// Without an index the lookup runs the index tool (beside this program) and finds the page.
TEST_F(HelpRetrievalTest, GetHelp_MissingIndex_ToolRebuildsIt) {
    std::filesystem::remove(m_Root / "VBScript/PSHelp.idx");
    Put("VBScript/funcs/Len.html", "<html><head><title>Len Function</title></head>len</html>");
    EXPECT_EQ(Utf8(m_Manager->GetHelp(3, u"len")),
              "<html><head><title>Len Function</title></head>len</html>");
    const std::string index = ReadBytes(m_Root / "VBScript/PSHelp.idx");
    EXPECT_NE(index.find("Len Function@@#@@Len@@#@@funcs\\Len.html\r\n"), std::string::npos);
    EXPECT_NE(index.find("Abs Function@@#@@abs@@#@@html\\abs.htm\r\n"), std::string::npos);
}

}  // namespace
}  // namespace pshelp
