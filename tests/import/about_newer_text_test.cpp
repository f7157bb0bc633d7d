// about_newer_text_test.cpp: telling the newer about text layout from the classic one, the
// rewrite into the classic layout, and the topics of the formats folder in the catalog.
#include "import/about_newer_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pshelp/PowerShellHelpManager.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

namespace fs = std::filesystem;
using test_support::PrivateDataHome;
using test_support::TempFolder;
using test_support::Utf8Path;
using test_support::WidePath;

TEST(AboutNewerTextTest, Rewrite_TableOfLayouts) {
    struct Case {
        const char16_t* text;
        const char16_t* rewritten;  // nullptr: a classic topic, left as it is
    } cases[] = {
        // Classic: bodies indented, whatever the headings.
        {u"TOPIC\n    about_A\n\nSHORT DESCRIPTION\n    Does A.\n", nullptr},
        {u"TOPIC\r\n\tabout_A\r\nSHORT DESCRIPTION\r\n\r\n\tDoes A.\r\n", nullptr},
        // A text without the description headings is never taken for the newer layout.
        {u"Some text\nmore text\n", nullptr},
        {u"", nullptr},
        // Newer: no TOPIC line, the title in capitals, bodies flush left, CRLF.
        {u"\r\n\r\nTHE TITLE\r\n\r\n\r\nabout_A\r\n\r\nSHORT DESCRIPTION\r\n\r\nDoes A\r\nwell."
         u"\r\n\r\n\r\nLONG DESCRIPTION\r\n\r\nOne.\r\n\r\n\r\nTwo.\r\n    code\r\n",
         u"TOPIC\n    about_A\n\nTHE TITLE\n    about_A\n\nSHORT DESCRIPTION\n    Does A\n    "
         u"well.\n\nLONG DESCRIPTION\n    One.\n\n    Two.\n        code\n"},
        // A flush-left TOPIC line is kept, so no second one; mixed-case lines are text.
        {u"Preface line\n\nTOPIC\n\nabout_B\n\nSHORT DESCRIPTION\n\nDoes B.\n\nSub heading\n\n"
         u"Text.\n",
         u"    Preface line\n\nTOPIC\n    about_B\n\nSHORT DESCRIPTION\n    Does B.\n\n    Sub "
         u"heading\n\n    Text.\n"},
        // A line in capitals inside a paragraph is text, not a heading.
        {u"SHORT DESCRIPTION\nFirst\nNOT A HEADING\nlast\n",
         u"TOPIC\n    about_A\n\nSHORT DESCRIPTION\n    First\n    NOT A HEADING\n    last\n"},
    };
    for (const Case& c : cases) {
        String text = c.text;
        const bool newer = RewriteNewerAboutText(text, u"about_A");
        EXPECT_EQ(newer, c.rewritten != nullptr) << text::Utf16ToUtf8(c.text);
        EXPECT_EQ(IsNewerAboutText(c.text), newer) << text::Utf16ToUtf8(c.text);
        EXPECT_EQ(text::Utf16ToUtf8(text), text::Utf16ToUtf8(c.rewritten ? c.rewritten : c.text));
    }
}

TEST(AboutNewerTextTest, TopicName_FromTheFileName) {
    EXPECT_EQ(AboutTopicName(u"/x/about_Crescendo.help.txt"), u"about_Crescendo");
    EXPECT_EQ(AboutTopicName(u"C:\\x\\about_B.txt"), u"about_B");
}

// The newer topics of the formats folder list their real short descriptions.
TEST(AboutNewerTextTest, FormatsTopics_ListTheirShortDescriptions) {
    const fs::path formats = PSHELP_FORMATS_DIR;
    const fs::path folder = formats / "about-new" / "PowerShell-Crescendo" /
                            "Microsoft.PowerShell.Crescendo" / "help" / "en-US";
    const fs::path az = formats / "about-new" / "Azure-azure-powershell-via-index" / "8a04a99c";
    if (!fs::is_directory(folder) || !fs::is_directory(az))
        GTEST_SKIP() << "no formats folder at " << Utf8Path(formats);
    PrivateDataHome home;
    CPowerShellHelpManager manager;
    manager.Init();
    ASSERT_TRUE(manager.ImportAboutFiles(WidePath(folder), 0));
    ASSERT_TRUE(manager.ImportAboutFiles(WidePath(az), 0));
    StringArray items;
    manager.GetAboutItems(items);
    std::string listed;
    for (const String& item : items) listed += text::Utf16ToUtf8(item) + "\n";
    EXPECT_NE(listed.find("about_az: The Azure Az PowerShell module is a set of cmdlets for "
                          "managing Azure resources directly from the PowerShell command line"),
              std::string::npos)
        << listed;
    EXPECT_NE(listed.find("about_Crescendo: The PowerShell Crescendo module provides a novel way "
                          "to create proxy functions for native commands"),
              std::string::npos)
        << listed;
}

}  // namespace
}  // namespace pshelp
