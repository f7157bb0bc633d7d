// markdown_formats_test.cpp: the platyPS markdown of ../shared/formats: every source imported,
// with a table of what each gave and which files were refused and why; every command read
// back; and one module in two forms, its markdown against the MAML of its Save-Help cab.
// Skipped, saying so, when the folder is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "import/help_archive.h"
#include "import/markdown/markdown_import.h"
#include "import/markdown/md_document.h"
#include "import/markdown/md_text.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace {

namespace fs = std::filesystem;
using test_support::PrivateDataHome;
using test_support::Utf8;
using test_support::WidePath;

// Objects at namespace scope in one source file are initialized in the order they are defined, so
// this has to stay above kMarkdown, which is built from it.
const fs::path kFormats = test_support::Utf8ToPath(PSHELP_FORMATS_DIR);
const fs::path kMarkdown = kFormats / "markdown";
// Relative to kFormats, while kManagementMarkdown below is relative to kMarkdown, one level
// deeper. The literals join into a single path.
const char kManagementCab[] =
    "updatable-help/PowerShell-PowerShell/"
    "Microsoft.PowerShell.Management_eefcb906-b326-4e99-9f54-8b4bb6ef3c6d_en-US_helpcontent.cab";
const char kManagementMarkdown[] = "PowerShell-Docs/reference/7.6/Microsoft.PowerShell.Management";

// The extension has to match ".md" exactly, so a ".MD" or ".markdown" file is passed over. The
// folder must exist: this form of the iterator throws when it cannot open it.
std::vector<fs::path> MarkdownFilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".md")
            files.push_back(entry.path());
    }
    // Directory iteration has no defined order. Sorting makes the import order, and with it which
    // of two pages of one name comes first, the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Works on the path's names alone, without touching the disk. The result is the key under which a
// refused file is reported and the form in which the expected names are spelled.
std::string Relative(const fs::path& path) {
    // With "/" between the names on every platform.
    std::string relative = test_support::Utf8Path(path.lexically_relative(kMarkdown));
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return relative;
}

// Each entry directly below the markdown folder counts as one source and gets one batch import and
// one table row. All batches go through the same manager, so the reading back at the end covers
// the sources together.
TEST(MarkdownFormats, EverySourceImports_OnlyTheBrokenAssetsAreRefused) {
    if (!fs::is_directory(kMarkdown)) GTEST_SKIP() << "no formats folder at " << PSHELP_FORMATS_DIR;
    PrivateDataHome home;
    CPowerShellHelpManager manager;
    // A map keeps its keys sorted, so the list of names taken from it later can be compared with a
    // fixed vector.
    std::map<std::string, std::string> refused;  // file -> reason
    std::printf("%-28s %6s %8s %6s %7s %6s %7s\n", "source", "files", "cmdlets", "about", "modules",
                "index", "refused");
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(kMarkdown)) sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) {
        const std::vector<fs::path> files = MarkdownFilesBelow(source);
        StringArray paths;
        for (const fs::path& file : files) paths.push_back(WidePath(file));
        const std::vector<ImportResult> results = manager.ImportMarkdownFiles(paths, 0);
        // Results are matched to files by index below, so the sizes must agree before the loop; a
        // mismatch ends the test here.
        ASSERT_EQ(results.size(), files.size());
        int cmdlets = 0, abouts = 0, modules = 0, indexes = 0, failed = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const ImportResult& result = results[i];
            // With a start position of 0, rfind can match only at the beginning, which makes this
            // a prefix test. It is case sensitive and decides only which column an imported file
            // is counted in.
            const bool about = files[i].filename().string().rfind("about_", 0) == 0;
            switch (result.status) {
                case ImportStatus::Imported:
                    // Both operands are int variables, so the conditional expression is an lvalue
                    // and the increment reaches the chosen counter.
                    ++(about ? abouts : cmdlets);
                    break;
                case ImportStatus::ModulePage:
                    ++modules;
                    break;
                case ImportStatus::AboutIndex:
                    ++indexes;
                    break;
                // Any status beyond the three successes counts as a refusal, so one that is added
                // later shows up in the list of names instead of going unnoticed.
                default:
                    ++failed;
                    refused[Relative(files[i])] = std::string(result.description) + " (line " +
                                                  std::to_string(result.line) + ")";
                    break;
            }
        }
        std::printf("%-28s %6zu %8d %6d %7d %6d %7d\n",
                    test_support::Utf8Path(source.filename()).c_str(), files.size(), cmdlets,
                    abouts, modules, indexes, failed);
    }
    for (const auto& entry : refused)
        std::printf("refused %s: %s\n", entry.first.c_str(), entry.second.c_str());
    std::vector<std::string> names;
    for (const auto& entry : refused) names.push_back(entry.first);
    // Compares the whole list, so a file newly refused and a broken asset suddenly accepted both
    // fail. The reasons are printed but not compared.
    EXPECT_EQ(names,
              (std::vector<std::string>{"PowerShell-platyPS/test/Pester/assets/bad-commandhelp.md",
                                        "PowerShell-platyPS/test/Pester/assets/get-datebad.md"}));

    // Every command reads back as a page of its own, and every about topic as its page.
    StringArray commands;
    manager.GetCmdLets(commands);
    // A lower bound leaves room for the sources to grow, and it keeps the loop below from passing
    // on an empty list.
    EXPECT_GT(commands.size(), 200u);
    for (const String& name : commands) {
        const std::string page = Utf8(manager.GetHelp(2, name));
        EXPECT_NE(page.find("<TITLE>" + Utf8(name) + "</TITLE>"), std::string::npos) << Utf8(name);
        EXPECT_NE(page.find("<DIV><STRONG>Related Links</STRONG></DIV>"), std::string::npos)
            << Utf8(name);
    }
    StringArray abouts;
    manager.GetAboutItems(abouts);
    EXPECT_GT(abouts.size(), 35u);
    for (const String& item : abouts) {
        // An item reads "name: description", so "about_Sample: Describes it." gives
        // "about_Sample". Without a colon, find returns npos and substr keeps the whole item.
        const String name = item.substr(0, item.find(u':'));
        const std::string page = Utf8(manager.GetHelp(1, name));
        // If "<BODY>" is missing, find gives npos and min turns it into the page's size. The body
        // is then empty and the TOPIC check fails with the topic's name, where substr with npos
        // would throw.
        const std::string body = page.substr(std::min(page.size(), page.find("<BODY>")));
        EXPECT_NE(body.find("<STRONG>TOPIC</STRONG>"), std::string::npos) << Utf8(name);
        // What markdown writes around its text never shows as it is.
        for (const char* raw : {"[!NOTE]", "<!--", "```", "](", "\n|---"})
            EXPECT_EQ(body.find(raw), std::string::npos) << Utf8(name) << ": " << raw;
    }
}

// What one command's help says, in either form: its synopsis and parameter names.
struct CommandFacts {
    std::string synopsis;
    // The ordering of a set is what set_difference needs later, and a name listed twice counts
    // once.
    std::set<std::string> parameters;
};

// Turns each run of blanks into one space and drops those at the ends, so line wrapping does not
// count as a difference between the two forms: " Gets\r\n  the item " becomes "Gets the item".
std::string Squeezed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // An empty output means a leading blank, and a trailing space in the output means the run
        // has already been written as one.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::map<std::string, CommandFacts> MamlFacts(const std::string& xml) {
    std::map<std::string, CommandFacts> facts;
    pugi::xml_document document;
    // EXPECT, because the ASSERT macros return without a value and so cannot be used in a function
    // that returns one.
    EXPECT_TRUE(document.load_buffer(xml.data(), xml.size()));
    // pugixml does not resolve namespaces, so the prefixes are matched as plain parts of the
    // element names. A missing child gives a null node whose value is empty and whose loops run
    // zero times.
    for (pugi::xml_node command : document.child("helpItems").children("command:command")) {
        const pugi::xml_node details = command.child("command:details");
        CommandFacts& entry = facts[Squeezed(details.child_value("command:name"))];
        for (pugi::xml_node para : details.child("maml:description").children("maml:para"))
            entry.synopsis += (entry.synopsis.empty() ? "" : " ") + Squeezed(para.text().get());
        // Reads only the parameters element directly below the command; parameter elements
        // elsewhere in it are not visited.
        for (pugi::xml_node parameter :
             command.child("command:parameters").children("command:parameter"))
            entry.parameters.insert(Squeezed(parameter.child_value("maml:name")));
    }
    return facts;
}

// Reads the pages with the markdown reader directly, without a manager or a store. Files that
// cannot be read and pages of another kind are passed over, so only command pages are counted.
std::map<std::string, CommandFacts> MarkdownFacts(const fs::path& folder) {
    std::map<std::string, CommandFacts> facts;
    for (const fs::path& file : MarkdownFilesBelow(folder)) {
        markdown::HelpPage page;
        markdown::SourceProblem problem;
        if (markdown::ReadHelpFile(WidePath(file), page, problem) != markdown::FileRead::kRead ||
            page.kind != markdown::PageKind::kCommand)
            continue;
        CommandFacts& entry = facts[page.command.name];
        for (const markdown::Block* block : page.command.synopsis) {
            const std::string text = markdown::PlainText(*block);
            // Placeholder text is left out, so a page holding nothing else has an empty synopsis.
            if (!markdown::IsPlaceholder(text))
                entry.synopsis += (entry.synopsis.empty() ? "" : " ") + Squeezed(text);
        }
        for (const markdown::ParameterHelp& parameter : page.command.parameters)
            entry.parameters.insert(parameter.name);
    }
    return facts;
}

std::string Listed(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

TEST(MarkdownFormats, ManagementInTwoForms_SameCommandsNearlyTheSameParameters) {
    if (!fs::is_directory(kMarkdown)) GTEST_SKIP() << "no formats folder at " << PSHELP_FORMATS_DIR;
    // The cab's MAML file, read in memory as its import reads it.
    const std::string cab = test_support::ReadBytes(kFormats / kManagementCab);
    HelpArchive archive;
    ASSERT_EQ(ReadHelpArchive(cab.data(), cab.size(), archive), ArchiveStatus::Read)
        << archive.error;
    std::string unpacked;
    for (const ArchiveMember& member : archive.members) {
        const std::string name = test_support::Utf8(member.name);
        // The suffix is nine characters long. The size test keeps size() - 9 from wrapping around
        // and asks for something before the suffix. If several members match, the last one is
        // kept.
        if (name.size() > 9 && name.compare(name.size() - 9, 9, "-help.xml") == 0)
            unpacked = member.bytes;
    }
    // Also stops the test when no member matched, since the string is then still empty.
    ASSERT_GT(unpacked.size(), 100000u);
    const std::map<std::string, CommandFacts> maml = MamlFacts(unpacked);
    const std::map<std::string, CommandFacts> md = MarkdownFacts(kMarkdown / kManagementMarkdown);

    std::set<std::string> onlyMaml, onlyMarkdown;
    int common = 0, sameParameters = 0, sameSynopsis = 0;
    std::size_t shared = 0, total = 0;
    std::string differences;
    for (const auto& entry : maml) {
        const auto other = md.find(entry.first);
        if (other == md.end()) {
            onlyMaml.insert(entry.first);
            continue;
        }
        ++common;
        const std::set<std::string>& a = entry.second.parameters;
        const std::set<std::string>& b = other->second.parameters;
        std::set<std::string> inA, inB;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(inA, inA.end()));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::inserter(inB, inB.end()));
        // Counts what both sets hold, and the next line counts their union. With {Path, Force,
        // UseTransaction} against {Path, Force, Filter}, shared grows by 3 - 1 = 2 and total by 3
        // + 1 = 4.
        shared += a.size() - inA.size();
        total += a.size() + inB.size();
        if (inA.empty() && inB.empty()) {
            ++sameParameters;
        } else {
            differences += "  " + entry.first + ": MAML only {" + Listed(inA) +
                           "}, markdown only {" + Listed(inB) + "}\n";
        }
        if (entry.second.synopsis == other->second.synopsis) {
            ++sameSynopsis;
        } else {
            differences += "  " + entry.first + " synopsis: MAML \"" + entry.second.synopsis +
                           "\" / markdown \"" + other->second.synopsis + "\"\n";
        }
    }
    // The loop above walks the MAML's commands, so those only the markdown has need this second
    // pass.
    for (const auto& entry : md) {
        if (maml.count(entry.first) == 0) onlyMarkdown.insert(entry.first);
    }
    std::printf(
        "Microsoft.PowerShell.Management: %zu commands in the MAML, %zu in the markdown, "
        "%d in both\n",
        maml.size(), md.size(), common);
    std::printf("  only in the MAML: %s\n  only in the markdown: %s\n", Listed(onlyMaml).c_str(),
                Listed(onlyMarkdown).c_str());
    std::printf(
        "  the same parameter names: %d of %d; the same synopsis: %d of %d; parameter "
        "names shared: %zu of %zu\n%s",
        sameParameters, common, sameSynopsis, common, shared, total, differences.c_str());
    // Two releases of one help (the MAML is older: -UseTransaction went since): most commands
    // are in both, with most of their parameters and synopses the same.
    EXPECT_GE(common, 55);
    // Asks for three quarters of the names without dividing: a total of 400 needs 300 shared. The
    // next line asks for two thirds, so 55 common commands need 37 equal synopses. The bound on
    // common keeps both from passing as 0 >= 0.
    EXPECT_GE(shared * 4, total * 3);
    EXPECT_GE(sameSynopsis * 3, common * 2);
}

}  // namespace
}  // namespace pshelp
