// completion.h: what the shell completes as the user types a pshelp command line. The
// scripts of `pshelp completion SHELL` ask `pshelp __complete WORD...` and offer what it
// prints; subcommands, options and their places come from the command table's usage lines,
// names from the catalog.
//
//   Completion c = Complete({"show", "Get-Lark"});   // the commands that start so
#pragma once

#include <string>
#include <vector>

#include "commands.h"

namespace cli {

struct Completion {
    enum class Kind { Words, Files, Folders };
    Kind kind = Kind::Words;         // Files, Folders: the shell completes paths itself
    std::vector<std::string> words;  // for Words: the candidates, each once
};

// The completion of the last of `words` (the words after "pshelp", the last the one being
// typed, "" when a new word starts). Names are matched without regard to letter case; the
// catalog is read only when a name is to be completed.
Completion Complete(const Arguments& words);

// `pshelp __complete WORD...`: a first line "words", "files" or "folders", then one candidate
// a line.
int RunComplete(const Arguments& args);

// The script of `pshelp completion SHELL` (bash, zsh, fish or pwsh); "" for another shell.
std::string CompletionScript(const std::string& shell);

}  // namespace cli
