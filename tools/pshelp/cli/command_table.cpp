// command_table.cpp: the commands of `pshelp`: name, usage line, summary, help text and the
// function that runs each, in the order the overview lists them.
#include "close_words.h"
#include "commands.h"
#include "help_texts.h"

namespace cli {

// Ties each command name to its function and texts, and looks names up exactly or by nearness. The
// table is also data for completion: completion.cpp splits each synopsis at spaces, brackets and
// bars to learn the options and positional places. A changed usage line therefore changes what the
// shell offers, and two forms of one command must stay separated by a bar with two spaces on each
// side.
const CommandInfo kCommands[] = {
    {"import", "pshelp import FILE... [--reset]", "import help files: MAML, markdown, scripts, manifests, archives", kImportHelpText,
     RunImport},
    {"import-about", "pshelp import-about FOLDER [--topic-titles]",
     "import the about topics of a folder", kImportAboutHelpText, RunImportAbout},
    {"import-tree", "pshelp import-tree FOLDER [--culture NAME] [--reset] [--topic-titles]",
     "import every help file and about folder below FOLDER", kImportTreeHelpText, RunImportTree},
    {"import-aliases", "pshelp import-aliases [FILE]",
     "merge alias lines (PowerShell's default aliases without FILE) into the alias table",
     kImportAliasesHelpText, RunImportAliases},
    {"list", "pshelp list KIND [ARG] [PATTERN] [--long|--raw]",
     "list what the catalog and the library hold", kListHelpText, RunList},
    {"module", "pshelp module NAME", "show the four lists of a module", kModuleHelpText, RunModule},
    {"show", "pshelp show NAME [--detailed|--full|--examples|--parameter P|--online|--html]",
     "show the help of a command, topic or document", kShowHelpText, RunShow},
    {"get", "pshelp get TYPE NAME [--text]", "print the content of an item", kGetHelpText, RunGet},
    {"search",
     "pshelp search TEXT [--limit N|--all] [--parameter P]  |  pshelp search --raw TEXT "
     "[--about] [--pages] [--vbscript] [--manuals] [--case] [--word]",
     "find help: ranked, typos forgiven, by parameter", kSearchHelpText, RunSearch},
    {"find", "pshelp find TEXT FOLDER [PATTERN] [--case] [--word]",
     "search the text files below a folder", kFindHelpText, RunFind},
    {"note", "pshelp note get|set TYPE NAME [CATEGORY]", "read or store the note of an item",
     kNoteHelpText, RunNote},
    {"root", "pshelp root", "print the content root", kRootHelpText, RunRoot},
    {"serve", "pshelp serve [--port N] [--open] [--notes]",
     "the help in a browser, on the loopback only", kServeHelpText, RunServe},
    {"demo", "pshelp demo [--data-home DIR] [--samples DIR]",
     "show what the engine does, on the bundled samples", kDemoHelpText, RunDemo},
    {"completion", "pshelp completion bash|zsh|fish|pwsh",
     "print the script that completes pshelp command lines in a shell", kCompletionHelpText,
     RunCompletion},
};
// The count is taken here because only this file sees the array's bound; commands.h declares it
// without one, so loops in other files depend on this value.
const std::size_t kCommandCount = sizeof(kCommands) / sizeof(kCommands[0]);

// The comparison respects letter case, so "Show" gives null here although CloseCommandName would
// answer "show" for it. The pointer leads into the constant table and must not be freed.
const CommandInfo* FindCommand(const std::string& name) {
    for (const CommandInfo& command : kCommands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

// Only table names are candidates. "imp" begins "import", "import-about" and others, all counted
// as one edit away, so the tie gives an empty string.
std::string CloseCommandName(const std::string& typed) {
    std::vector<std::string> names;
    for (const CommandInfo& command : kCommands) names.push_back(command.name);
    return CloseWord(typed, names);
}

}  // namespace cli
