// Tests of the store's readers against files that are no regular file within their bound: a
// named pipe that no writer opens, a link to an endless device, a huge sparse file, a
// folder. Each reader returns at once with what a damaged file gives; none blocks or reads
// without end (a pipe would hold an open that waits for a writer).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine_test_util.h"
#include "support/file_system.h"

namespace pshelp {
namespace {

using test_support::EngineTest;
using test_support::TestManager;
using test_support::Utf16LeWithMark;
using test_support::Utf8;

using OddStoreFileTest = EngineTest;

enum class Oddity { Pipe, LinkToZero, Sparse, Folder };

const char* NameOf(Oddity odd) {
    switch (odd) {
        case Oddity::Pipe:
            return "named pipe";
        case Oddity::LinkToZero:
            return "link to /dev/zero";
        case Oddity::Sparse:
            return "3 GB sparse file";
        case Oddity::Folder:
            return "folder";
    }
    return "";
}

// Puts the odd file in place of `path`; a sparse file begins with the file's own bytes.
void MakeOdd(const std::filesystem::path& path, Oddity odd, const std::string& original) {
    std::filesystem::remove_all(path);
    switch (odd) {
        case Oddity::Pipe:
            ASSERT_TRUE(test_support::MakeNamedPipe(path));
            break;
        case Oddity::LinkToZero:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case Oddity::Sparse:
            test_support::WriteBytes(path, original);
            std::filesystem::resize_file(path, 3ull << 30);
            break;
        case Oddity::Folder:
            std::filesystem::create_directory(path);
            break;
    }
}

std::string Joined(const StringArray& items) {
    std::string joined;
    for (const String& item : items) joined += Utf8(item) + "|";
    return joined;
}

TEST_F(OddStoreFileTest, EachStoreFile_NoRegularFileOrPastItsBound_ReadsAsDamaged) {
    ASSERT_TRUE(WriteBundle("One", {u"Get-Foo"}, {u"<HTML><BODY>foo</BODY></HTML>\n"}));
    Put("PowerShell/about_Foo.help.html", Utf16LeWithMark(u"<HTML>about</HTML>"));
    Put("PowerShell/Alias.table", "gf Get-Foo\r\n");
    Put("PowerShell/Mod.map", "[CmdLets]\r\nGet-Foo\r\n");
    Put("PowerShell/Get-Foo.Notes", Utf16LeWithMark(u"a note"));
    Put("VBScript/PSHelp.idx", "Topic@@#@@topic@@#@@Topic.htm\r\n");
    Put("VBScript/Topic.htm", "<html>topic</html>");
    Put("Manuals/Guide.chapters", "Start\r\n");
    Put("Videos/Intro.url", "[InternetShortcut]\r\nURL=https://example.org/intro\r\n");
    Put("E-Books/Book.pdf", "%PDF-1.4 book");

    // Each kind of file, and what its reader gives: something for the file as written,
    // nothing for a damaged one.
    struct Kind {
        const char* file;
        std::function<std::string(TestManager&)> read;
    } kinds[] = {
        {"PowerShell/PowerShellIndex.idx",
         [](TestManager& m) { return Utf8(m.GetHelp(2, u"Get-Foo")); }},
        {"PowerShell/One.index",
         [](TestManager& m) {
             StringArray items;
             m.GetCmdLets(items);
             return Joined(items);
         }},
        {"PowerShell/about_Foo.help.html",
         [](TestManager& m) {
             StringArray items;
             m.GetAboutItems(items);
             return Joined(items);
         }},
        {"PowerShell/Alias.table",
         [](TestManager& m) {
             StringArray items;
             m.GetAliasItems(items);
             return Joined(items);
         }},
        {"PowerShell/Mod.map",
         [](TestManager& m) {
             const CModuleMap* map = m.GetModuleMap(u"Mod");
             return map ? Joined(map->m_CmdLets) : std::string();
         }},
        {"PowerShell/Get-Foo.Notes",
         [](TestManager& m) { return Utf8(m.GetNotes(2, u"Get-Foo", String())); }},
        {"VBScript/PSHelp.idx",
         [](TestManager& m) {
             StringArray items;
             m.GetVBScriptItems(items);
             return Joined(items);
         }},
        {"VBScript/Topic.htm", [](TestManager& m) { return Utf8(m.GetHelp(3, u"Topic")); }},
        {"Manuals/Guide.chapters",
         [](TestManager& m) {
             StringArray items;
             m.GetChapters(u"Guide", items);
             return Joined(items);
         }},
        {"Videos/Intro.url", [](TestManager& m) { return Utf8(m.GetHelp(14, u"Intro")); }},
        {"E-Books/Book.pdf",
         [this](TestManager& m) {
             std::string bytes;
             m.ReadDocument(RootPath("E-Books/Book.pdf"), bytes);
             return bytes;
         }},
    };
    std::vector<Oddity> oddities = {Oddity::Sparse, Oddity::Folder};
    if (test_support::HasSpecialFiles())
        oddities.insert(oddities.end(), {Oddity::Pipe, Oddity::LinkToZero});

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.file);
        const std::filesystem::path path = (m_Root / kind.file).make_preferred();
        const std::string original = test_support::ReadBytes(path);
        {
            auto manager = NewManager();
            manager->Init();
            ASSERT_FALSE(kind.read(*manager).empty());
        }
        for (Oddity odd : oddities) {
            SCOPED_TRACE(NameOf(odd));
            MakeOdd(path, odd, original);
            auto manager = NewManager();
            manager->Init();
            EXPECT_EQ(kind.read(*manager), "");
        }
        std::filesystem::remove_all(path);
        test_support::WriteBytes(path, original);
    }
}

}  // namespace
}  // namespace pshelp
