// Tests of the user notes: where each type keeps its note, the file format, the empty-text
// rule, and that names which would leave their folder have no note.
#include <gtest/gtest.h>

#include "library/library_test_util.h"
#include "platform/platform.h"
#include "support/paths.h"
#include "text/utf8.h"

namespace pshelp {
namespace {

using test_support::ReadBytes;
using test_support::TempContent;
using test_support::Utf16LeWithMark;
using test_support::Utf8;
using test_support::WriteBytes;

// Checks where user notes are stored and which names are refused, by writing through SetNotes and
// then reading back with GetNotes and from the disk. The type number, the name and the category
// together decide the file. The fixture makes the folders that notes go into, because storing a
// note does not create one; a test that expects a stored note depends on that. Refused or
// unsupported input raises nothing and simply reads back as an empty text.
class Notes : public TempContent {
  protected:
    void SetUp() override {
        // Must run first, since it sets the content root that MakeFolder builds on.
        TempContent::SetUp();
        MakeFolder("PowerShell");
        MakeFolder("VBScript");
        MakeFolder("Shortcuts/Tools/Notes");
        MakeFolder("Videos/Clips/Notes");
    }
};

TEST_F(Notes, EachTypeKeepsItsNoteWhereItBelongs) {
    // Lies in the temporary home but not below the content root, so these rows use absolute paths.
    const std::string outside = test_support::Utf8Path(m_Home / "outside");
    WriteBytes(test_support::Utf8ToPath(outside + "/intro.url"), "");  // outside the root
    const std::string existing = outside + "/intro.url";
    // Types 2 and 4 share one file for the same name. A colon in a topic name becomes an
    // underscore in the file name. For types 7 and 14 a name that is the path of an existing file
    // gets its note beside that file and the category plays no part; otherwise the note goes into
    // the category's Notes folder.
    struct Case {
        int type;
        std::string name;
        std::string category;
        std::string file;  // below the content root, or absolute
    } cases[] = {
        {2, "Get-Item", "", "PowerShell/Get-Item.Notes"},
        {4, "Get-Item", "", "PowerShell/Get-Item.Notes"},
        {10, "gi", "", "PowerShell/gi.Notes"},
        {1, "about_Foo: Short text", "", "PowerShell/about_Foo_ Short text.Notes"},
        {3, "Abs", "", "VBScript/Abs.Notes"},
        {7, "Site", "Tools", "Shortcuts/Tools/Notes/Site.Notes"},
        {14, "Clip", "Clips", "Videos/Clips/Notes/Clip.Notes"},
        {14, existing, "Clips", existing + ".Notes"},
        {7, existing, "Tools", existing + ".Notes"},
        {8, outside + "/doc.pdf", "", outside + "/doc.pdf.Notes"},
        {101, outside + "/any", "", outside + "/any.Notes"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row has its own text, so where two rows share a file the second must really replace
        // the first to pass.
        const String note = u"note " + text::Utf8ToUtf16(std::to_string(++n));
        const String name = text::Utf8ToUtf16(c.name);
        const String category = text::Utf8ToUtf16(c.category);
        m_Manager->SetNotes(c.type, name, category, note);
        const std::filesystem::path given = test_support::Utf8ToPath(c.file);
        const std::filesystem::path file = given.is_absolute() ? given : m_Root / given;
        EXPECT_TRUE(std::filesystem::exists(file)) << c.type << " " << c.name << " -> " << file;
        // Compares raw bytes: the file holds the UTF-16 little-endian mark and the text, with
        // nothing added.
        EXPECT_EQ(ReadBytes(file), Utf16LeWithMark(note)) << c.type << " " << c.name;
        EXPECT_EQ(Utf8(m_Manager->GetNotes(c.type, name, category)), Utf8(note))
            << c.type << " " << c.name;
    }
}

TEST_F(Notes, EmptyTextsAndTypesWithoutNotesStoreNothing) {
    m_Manager->SetNotes(2, u"X", u"", u"old");
    // An empty text neither clears nor deletes a note, so the old one is still read below.
    m_Manager->SetNotes(2, u"X", u"", u"");
    EXPECT_EQ(m_Manager->GetNotes(2, u"X", u""), u"old");
    // These types have no notes: the text is dropped and reading gives an empty string, although
    // the Tools category exists.
    for (int type : {0, 5, 6, 9, 11, 12, 13, 100}) {
        m_Manager->SetNotes(type, u"X", u"Tools", u"text");
        EXPECT_EQ(m_Manager->GetNotes(type, u"X", u"Tools"), u"") << type;
    }
    // No folder is made for a note.
    m_Manager->SetNotes(7, u"Site", u"NoSuchCategory", u"text");
    EXPECT_FALSE(Exists("Shortcuts/NoSuchCategory"));
    EXPECT_EQ(m_Manager->GetNotes(7, u"Site", u"NoSuchCategory"), u"");
}

TEST_F(Notes, ReadingTurnsEveryLineEndIntoCrLf) {
    // Mixes a lone LF, a lone CR and a CR LF pair. The pair must stay one line end, so four line
    // ends go in and four come out.
    m_Manager->SetNotes(2, u"Lines", u"", u"a\nb\rc\r\nd\n");
    EXPECT_EQ(m_Manager->GetNotes(2, u"Lines", u""), u"a\r\nb\r\nc\r\nd\r\n");
    // A note written by another program in another encoding reads as well.
    Write("PowerShell/Other.Notes",
          "\xEF\xBB\xBF"
          "caf\xC3\xA9");
    // The byte order mark is a literal of its own above because c, a and f are hex digits and
    // would otherwise be read as part of the last escape.
    EXPECT_EQ(m_Manager->GetNotes(2, u"Other", u""), u"caf\u00E9");
}

TEST_F(Notes, NamesThatLeaveTheirFolderHaveNoNote) {
    // These folders are where some of the names below would lead, such as category ".." to Notes
    // and "sub/inside" to PowerShell/sub. With them in place, a refusal cannot come from a missing
    // folder.
    MakeFolder("Notes");
    MakeFolder("PowerShell/sub");
    // Covers parent steps, both kinds of slash, absolute paths and drive prefixes, in the name and
    // in the category. A plain subfolder is refused too, as is a path whose parent steps come
    // after a valid start.
    struct Case {
        int type;
        const char16_t* name;
        const char16_t* category;
    } cases[] = {
        {2, u"../escape", u""},     {2, u"..\\escape", u""},      {2, u"sub/inside", u""},
        {2, u"/tmp/absolute", u""}, {2, u"C:drive", u""},         {4, u"..", u""},
        {10, u"a\\b", u""},         {1, u"about_x/../../y", u""}, {3, u"../VBScript", u""},
        {7, u"Site", u".."},        {7, u"Site", u"Tools/../.."}, {7, u"../Site", u"Tools"},
        {14, u"Clip", u"/abs"},     {14, u"Clip", u"C:\\"},
    };
    // Counts files and folders at all depths below the home. It has to be taken after the folders
    // above are made and before the loop, or the comparison would see the test's own changes.
    const auto before = std::distance(std::filesystem::recursive_directory_iterator(m_Home),
                                      std::filesystem::recursive_directory_iterator());
    for (const Case& c : cases) {
        m_Manager->SetNotes(c.type, c.name, c.category, u"text");
        EXPECT_EQ(m_Manager->GetNotes(c.type, c.name, c.category), u"")
            << c.type << " " << Utf8(c.name) << " / " << Utf8(c.category);
    }
    const auto after = std::distance(std::filesystem::recursive_directory_iterator(m_Home),
                                     std::filesystem::recursive_directory_iterator());
    EXPECT_EQ(after, before) << "a note file was written";
    // A note that was placed there by hand is not read through such a name either.
    Write("Notes/Site.Notes", Utf16LeWithMark(u"planted"));
    // Joined as written, Shortcuts/../Notes/Site.Notes would reach the planted file, so the empty
    // result shows that reading refuses the category as well as writing.
    EXPECT_EQ(m_Manager->GetNotes(7, u"Site", u".."), u"");
}

}  // namespace
}  // namespace pshelp
