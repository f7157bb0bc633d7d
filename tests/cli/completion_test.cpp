// completion_test.cpp: what `pshelp __complete` offers for the word being typed, in process on
// the samples: subcommands, options and their values from the usage lines, names from the
// catalog by the place and the item type they are typed for.
#include "completion.h"

#include <gtest/gtest.h>

#include "samples_catalog.h"

namespace pshelp {
namespace {

class Completion : public test_support::SamplesCatalog {};

std::string Offered(const cli::Arguments& words) {
    const cli::Completion completion = cli::Complete(words);
    switch (completion.kind) {
        case cli::Completion::Kind::Files:
            return "<files>";
        case cli::Completion::Kind::Folders:
            return "<folders>";
        case cli::Completion::Kind::Words:
            break;
    }
    std::string text;
    for (const std::string& word : completion.words) text += (text.empty() ? "" : " ") + word;
    return text;
}

TEST_F(Completion, OffersByPlace) {
    struct Case {
        cli::Arguments words;  // after "pshelp"; the last is being typed
        const char* offered;
    } cases[] = {
        {{"sh"}, "show"},
        {{"import"}, "import import-about import-tree import-aliases"},
        {{"--v"}, "--version"},
        {{"help", "no"}, "note"},
        {{"frobnicate", ""}, ""},
        // Options from the usage line, both forms of it; an option's value.
        {{"show", "--ex"}, "--examples"},
        {{"search", "x", "--ma"}, "--manuals"},
        {{"import-tree", "--c"}, "--culture"},
        {{"import-tree", "--culture", ""}, ""},
        {{"demo", "--samples", ""}, "<folders>"},
        {{"list", "--raw", "ch"}, "chapters"},
        // Positionals by their placeholder.
        {{"import", ""}, "<files>"},
        {{"import", "a.xml", ""}, "<files>"},
        {{"import-about", ""}, "<folders>"},
        {{"find", "text", ""}, "<folders>"},
        {{"find", "text", "dir", ""}, ""},
        {{"completion", ""}, "bash zsh fish pwsh"},
        {{"note", "s"}, "set"},
        {{"get", "vid"}, "video"},
        {{"note", "get", "pa"}, "path"},
        {{"get", "pa"}, ""},  // paths have notes only
        {{"list", "q"}, "quickguides"},
        {{"root", ""}, ""},
        // Names from the catalog, in any letter case, by the command and the type.
        {{"show", "get-lark"}, "Get-LarkItem"},
        {{"show", "glk"}, "glk"},
        {{"show", "--full", "about_larkspur_b"}, "about_Larkspur_Bins"},
        {{"show", "LarkS"}, "LarkStore"},
        {{"module", ""}, "Larkspur.Inventory Larkspur.Ledger"},
        {{"get", "about", "about_Larkspur_P"},
         "about_Larkspur_Preferences about_Larkspur_Providers"},
        {{"get", "2", "LarkA"}, "LarkArchive"},
        {{"get", "alias", "sta"}, "stake Start-LarkStocktake"},
        {{"get", "manual", "Larkspur F"}, "Larkspur Field Guide"},
        {{"get", "chapter", ""}, ""},
        {{"note", "set", "file", ""}, "<files>"},
        {{"list", "chapters", "Larkspur S"}, "Larkspur Scripting Cookbook"},
        {{"list", "bookmarks", ""}, "Community Reference"},
        {{"list", "commands", ""}, ""},
        // After "--" every word is a positional.
        {{"show", "--", "--"}, ""},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& word : c.words) words += "[" + word + "]";
        EXPECT_EQ(Offered(c.words), c.offered) << words;
    }
}

TEST(CompletionScript, EachShellHasItsScript) {
    for (const char* shell : {"bash", "zsh", "fish", "pwsh"}) {
        const std::string script = cli::CompletionScript(shell);
        EXPECT_NE(script.find("__complete"), std::string::npos) << shell;
    }
    EXPECT_EQ(cli::CompletionScript("tcsh"), "");
}

}  // namespace
}  // namespace pshelp
