// completion_scripts.cpp: the scripts `pshelp completion SHELL` prints. Each hands the words
// typed so far to `pshelp __complete` (the program the user typed, so the completion always
// matches the pshelp that runs) and offers what it prints: its words, or the shell's own
// completion of file or folder names.
#include "cli_args.h"
#include "completion.h"
#include "output.h"

namespace cli {
namespace {

// Holds one script per shell and prints the one asked for. RunCompletion checks the arguments,
// CompletionScript picks the constant, and a loaded script later calls back into RunComplete,
// whose first line selects the branch to take. A change to that output has to be made in all four
// scripts. In this one, IFS is a newline so that a candidate with spaces stays whole, and %q
// quotes it for the command line. The slice of COMP_WORDS ends with the current word, leaving out
// anything after the cursor.
const char kBashScript[] = R"(# bash completion for pshelp. Load it with
#   source <(pshelp completion bash)
# or save it as ~/.local/share/bash-completion/completions/pshelp.
_pshelp() {
    local cur=${COMP_WORDS[COMP_CWORD]} IFS=$'\n' word quoted
    local -a out
    out=($("${COMP_WORDS[0]}" __complete "${COMP_WORDS[@]:1:COMP_CWORD}" 2>/dev/null)) || return 0
    COMPREPLY=()
    case ${out[0]} in
    files)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        ;;
    folders)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -d -- "$cur"))
        ;;
    words)
        for word in "${out[@]:1}"; do
            printf -v quoted '%q' "$word"
            COMPREPLY+=("$quoted")
        done
        ;;
    esac
}
complete -F _pshelp pshelp
)";

// Arrays count from 1 here, so out[1] is the kind and the candidates start at 2. The -M rule makes
// zsh ignore letter case as Complete does; without it "get-" would lose "Get-Lark". The closing
// test tells an autoloaded file, which must complete at once, from a sourced one, which only
// registers the function.
const char kZshScript[] = R"(#compdef pshelp
# zsh completion for pshelp. Load it with
#   source <(pshelp completion zsh)
# or save it as _pshelp in a folder of $fpath.
_pshelp() {
    local -a out
    out=("${(@f)$(${words[1]} __complete "${(@)words[2,CURRENT]}" 2>/dev/null)}")
    case $out[1] in
    files) _files ;;
    folders) _files -/ ;;
    words) compadd -M 'm:{a-zA-Z}={A-Za-z}' -- "${(@)out[2,-1]}" ;;
    esac
}
if [ "$funcstack[1]" = "_pshelp" ]; then
    _pshelp "$@"
else
    compdef _pshelp pshelp
fi
)";

// The quotes around $current keep an empty word as an argument, which is how Complete learns that
// a new word starts. The -f flag turns off fish's own file names, so paths appear only through the
// files and folders cases.
const char kFishScript[] = R"(# fish completion for pshelp. Load it with
#   pshelp completion fish | source
# or save it as ~/.config/fish/completions/pshelp.fish.
function __pshelp_complete
    set -l words (commandline -opc)
    set -l program $words[1]
    set -e words[1]
    set -l current (commandline -ct)
    set -l out ($program __complete $words "$current" 2>/dev/null)
    switch "$out[1]"
        case files
            __fish_complete_path "$current"
        case folders
            __fish_complete_directories "$current"
        case words
            set -e out[1]
            printf '%s\n' $out
    end
end
complete -c pshelp -f -a '(__pshelp_complete)'
)";

// Candidates with spaces, quotes, backquotes or dollar signs are put in single quotes, with inner
// single quotes doubled. As in the other scripts, a closing parenthesis directly followed by a
// double quote must not appear in the text, since it would end the C++ raw string.
const char kPwshScript[] = R"(# PowerShell completion for pshelp. Load it with
#   pshelp completion pwsh | Out-String | Invoke-Expression
# or add that line to your $PROFILE.
Register-ArgumentCompleter -Native -CommandName pshelp, pshelp.exe -ScriptBlock {
    param($wordToComplete, $commandAst, $cursorPosition)
    $words = @($commandAst.CommandElements |
        Where-Object { $_.Extent.StartOffset -lt $cursorPosition } |
        ForEach-Object { $_.Extent.Text })
    if ($wordToComplete -eq '') { $words += '' }
    $program = $words[0]
    $arguments = @($words | Select-Object -Skip 1)
    # Before 7.3 an empty argument does not reach a native program unless it is quoted.
    if ($PSVersionTable.PSVersion -lt [version]'7.3') {
        $arguments = @($arguments | ForEach-Object { if ($_ -eq '') { '""' } else { $_ } })
    }
    $out = @(& $program __complete @arguments 2>$null)
    if ($out.Count -eq 0 -or $out[0] -ne 'words') { return }  # the shell completes paths
    $out | Select-Object -Skip 1 | ForEach-Object {
        $text = if ($_ -match '[\s''"`$]') { "'" + ($_ -replace "'", "''") + "'" } else { $_ }
        [System.Management.Automation.CompletionResult]::new($text, $_, 'ParameterValue', $_)
    }
}
)";

}  // namespace

// Shell names are matched exactly, so "Bash" gives an empty string, which RunCompletion reports as
// an error.
std::string CompletionScript(const std::string& shell) {
    if (shell == "bash") return kBashScript;
    if (shell == "zsh") return kZshScript;
    if (shell == "fish") return kFishScript;
    if (shell == "pwsh") return kPwshScript;
    return {};
}

int RunCompletion(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("completion", "pshelp completion bash|zsh|fish|pwsh", args, {}, 1, 1);
    // ParseArgs has enforced exactly one positional, so index 0 exists.
    const std::string script = CompletionScript(parsed.positionals[0]);
    if (script.empty()) {
        throw UsageError(
            "no completion for the shell '" + parsed.positionals[0] + "' (bash, zsh, fish or pwsh)",
            "completion");
    }
    Out(script);
    return kExitOk;
}

}  // namespace cli
