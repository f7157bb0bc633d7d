// help_texts.cpp: the texts of `pshelp --help`, `pshelp --version` and
// `pshelp COMMAND --help`: each command's details and examples, in the command table's
// order, and the overview.
#include "help_texts.h"

#include "commands.h"
#include "pshelp/HelpExports.h"
#include "text/replace.h"
#include "type_codes.h"

namespace cli {

// Holds the help of each command as a raw string and puts together what the user sees. CommandHelp
// sets a command's usage line before its text and fills in the type tables, OverviewHelp builds
// the command list from the command table, and VersionText joins what the build defines with what
// the library reports. The texts are plain prose: limits, defaults and file patterns in them are
// not drawn from the code that applies them, so a change there has to be repeated here by hand.
// Line breaks and columns are printed as they stand.
const char kImportHelpText[] =
    R"(Imports each MAML help file (XML with a helpItems root) or platyPS markdown page
(a command page, or an about topic) into the content store, in the order given, and
prints one line per file: how many commands and providers it added, and how many it
skipped because an earlier file had imported them (and which). A file that cannot be imported, or that holds no help
items, is reported with what was wrong with it (no such file, not XML, a broken front
matter at line N, a markdown file that is no help page, ...). A PowerShell script or
module file gives a page per function with comment-based help; what gave no page is
said on standard error. The forms are told apart by the start of the text (<# a
script, <?xml MAML, a first line --- markdown), else by the extension (.md, .ps1,
.psm1, .xml), else by the rest (an element first MAML, functions and param() a script,
headings and fences markdown); a file that is none of them is refused.

Within one run, a command or provider name imported from an earlier file is not
imported again; --reset forgets the names imported before the first file.

A module manifest (FILE.psd1) is read without running it: the module's map (its
cmdlets, functions and aliases, its version and description) comes from the export
lists. When the module's files are beside it, wildcards resolve against the functions
and aliases its scripts define and the commands of its help; otherwise values only
running the manifest would give (an if, a variable) and names with wildcards are left
out and named in the report.

A HelpContent archive as Save-Help leaves it (<Module>_<GUID>_<culture>_HelpContent.cab
or .zip) is read in memory: its MAML files and about topics are imported as if
unpacked, and the module's map gains the commands of its MAML. The report names the
module, the culture, the help version of the module's HelpInfo.xml beside it and the
members imported. A damaged archive, a member path that climbs out of its folder, a
member of 1 GiB or more and ten thousand members are refused before anything is
written.

Options:
  --reset    forget the names imported so far before the first file

Exit status: 0 when every file was imported, 1 when any was not or held no help
items.

Examples:
  pshelp import samples/Larkspur.Inventory/en-US/Larkspur.Inventory.dll-Help.xml
  pshelp import --reset en-US/*-help.xml
  pshelp import Modules/ImportExcel/ImportExcel.psd1
  pshelp import Saved/PackageManagement_4ae9fd46-338a-459c-8186-07f910774cb8_en-US_helpcontent.zip
)";

// The alias list contains a bare percent sign, so this text must be written out as data and not
// used as a printf format. CommandHelp only joins strings, which leaves the sign alone.
const char kImportAliasesHelpText[] =
    R"(Merges a file of "alias command" lines (one alias, a blank, its command) into the
alias table of the content store; without FILE, PowerShell's default aliases (gci, ls,
dir, cd, %, ? and the others), so that 'pshelp show gci' opens Get-ChildItem. An alias
the table holds already keeps its line. Empty lines and lines starting with # are
skipped.

Exit status: 0 when the aliases were merged, 1 when the file cannot be read, holds no
alias lines, or the table cannot be written.

Examples:
  pshelp import-aliases
  pshelp import-aliases my-aliases.txt
)";

// The advice to import commands first is an order the user must keep: only commands known at
// conversion time become links. A topic converted earlier would have to be imported again to gain
// them.
const char kImportAboutHelpText[] =
    R"(Converts every about topic (about*.txt) of FOLDER into a linked HTML page in the
content store, then prints how many about topics the catalog lists. Mentions of
known commands and about topics become links, so import the commands first.

Options:
  --topic-titles   title each page with its TOPIC text (default: its short description)

Examples:
  pshelp import-about samples/Larkspur.Inventory/en-US
  pshelp import-about --topic-titles ~/help/en-US
)";

// The steps are told in the order they run, and that order is part of the promise: about folders
// come last because their links need the commands, as the text of import-about says. Whoever
// reorders the walk has to rewrite this paragraph, and the same goes for the fallback of cultures.
const char kImportTreeHelpText[] =
    R"(Walks FOLDER and its sub-folders the way PowerShell's help and module folders
are laid out: imports every MAML help file (*-help.xml, *.dll-Help.xml, in any
letter case) first, then the comment-based help of every script and module file
(*.ps1, *.psm1), then every platyPS markdown page (*.md; read-mes and other markdown
that is no help page are passed over, broken help pages are named with their reason),
then every module manifest (Name.psd1 in a folder Name or in a version folder of it)
with the scripts below its folder: of those, only the functions the manifest exports
get pages (one without help gets its syntax and parameters), then every folder that
holds about topics (about*.txt). The HelpContent archives of a folder Save-Help wrote
(*_HelpContent.cab, *_HelpContent.zip) are imported after the MAML files, each
module's once: in the chosen culture, and the cab when there are a cab and a zip. In
a modules folder (Name/Version/...) only each module's newest version counts. Shows a
progress bar on
a terminal and ends with a summary: files, commands, providers, about topics and the
time taken. Symbolic links to folders are not followed.

When the same help file (or about folder) is in several culture folders (de-DE,
en-US, ...), one culture is imported: --culture NAME, else the locale's (LC_ALL,
LC_MESSAGES, LANG), falling back from de-AT to de-DE, de, en-US and then the first
found; the summary names the cultures skipped.

Options:
  --culture NAME   the culture to import when there are several
  --reset          forget the names imported so far before the first file
  --topic-titles   title about pages with their TOPIC text

Exit status: 0 when everything found was imported, 1 when a file failed or
nothing was found.

Examples:
  pshelp import-tree samples
  pshelp import-tree ~/.local/share/powershell/Modules --culture de-DE
)";

// The raw string ends at the first closing parenthesis followed directly by a quote. The --raw
// line has the two the other way round, quote first, so it does not end the text; keep that order
// when editing. The kinds chapters and bookmarks are the two shown with an argument, matching
// ListPage of the web pages, which refuses them without one.
const char kListHelpText[] =
    R"(Prints one entry per line, in the engine's order; each name opens with
'pshelp show NAME'. A PATTERN of * and ? (any letter case) keeps the names that
match it. KIND may be given in any letter case and in the singular.

Options:
  --long   add the kind, the module or help file and the synopsis: in columns on a
           terminal, separated by tabs when piped
  --raw    the engine's own strings (about topics as "about_Name: description")

Kinds:
  commands           command names
  providers          provider names
  aliases            aliases, as "alias -- command"
  about              about topics, as about_Name, a tab and the short description
  modules            module names (see 'pshelp module NAME')
  manuals            manuals (see 'pshelp list chapters MANUAL')
  chapters MANUAL    the chapters of a manual
  ebooks             e-books
  quickguides        quick guides
  videos             videos
  categories         bookmark categories
  bookmarks CATEGORY the bookmarks of a category
  vbscript           VBScript topics

Exit status: 0 when the list has entries, 1 when it is empty.

Examples:
  pshelp list commands
  pshelp list commands 'Get-*' --long
  pshelp list about
  pshelp list chapters "Larkspur Field Guide"
  pshelp list bookmarks Community
)";

// The four lists are the ones ModulePage shows as sections of a web page, though the header words
// differ slightly: [CmdLets] here, "Cmdlets" there. Scripts may look for these header lines, so
// the spelling here has to follow what the command prints.
const char kModuleHelpText[] =
    R"(Prints the lists of a module map, each under its header line: [CmdLets],
[Functions], [Aliases] and [Workflows]. The name must match exactly, letter case
included ('pshelp list modules' shows the names).

Example:
  pshelp module Larkspur.Inventory
)";

// The rule that 'pshelp NAME' stands for 'pshelp show NAME' is also told in the last row of the
// command list in OverviewHelp; the two have to agree. The patterns in the examples are quoted so
// that the shell hands over * and ? instead of expanding them to file names.
const char kShowHelpText[] =
    R"(Finds NAME the way a reader types it and shows its help as text: a command, provider
or alias in any letter case, an about topic with or without about_ ('Arrays',
'about_arrays'), a VBScript topic, a module, a manual, chapter, e-book, quick guide,
bookmark or video. 'pshelp NAME' is the same when NAME is not a command of pshelp.
A NAME with * or ? lists the matching commands, providers, aliases and about topics
instead: name, kind, module or help file, synopsis. A name that fits several about
topics lists them. On a terminal the text goes through $PAGER (default less -R).

Views of a command page, laid out as a shell's own help prints them (the default shows
name, synopsis, syntax, description and related links; a provider shows every section
of its page in each view):
  --detailed      the parameters without their details, and the examples
  --full          every section, with the parameters' details
  --examples      the name, the synopsis and the examples (if it has any)
  --parameter P   the parameters whose names match P (* shows all)
  --online        prints the address of the online version (exit 1 when there is none)
  --html          the stored page exactly as the engine returns it

Exit status: 0 when the item was shown, 1 when nothing was found (close names are
suggested on standard error) or the name fits several items.

Examples:
  pshelp show Get-LarkItem
  pshelp Get-LarkItem --examples
  pshelp show get-larkitem --parameter Bin
  pshelp show larkspur_bins
  pshelp show '*-LarkItem'
)";

// @TYPES@ is a placeholder that CommandHelp replaces with the table of type codes, so the text
// must go through it before it is shown. "Exit status" follows on the very next line, so a blank
// line between the two can only come from the table itself. The last example needs the raw string:
// in an ordinary literal the backslash before Welcome would start an escape.
const char kGetHelpText[] =
    R"(Prints what the engine returns for the item: an HTML page for commands,
providers, aliases and about topics, the text of a VBScript page, the path of a
document, or the URL of a bookmark or video. Without --text the result goes to
standard output exactly as the engine returns it, with no line added.

Options:
  --text   show an HTML page as readable text: headings, indented paragraphs,
           help links as [NAME] (open one with 'pshelp get any NAME') and web links
           as TEXT <URL>

TYPE is a number or one of these names:
@TYPES@
Exit status: 0 when there is a result, 1 when it is empty.

Examples:
  pshelp get command Get-LarkItem --text
  pshelp get alias glk --text
  pshelp get about about_Larkspur_Bins --text
  pshelp get 2 Get-LarkItem > Get-LarkItem.html
  pshelp get chapter "Larkspur Field Guide\Welcome"
)";

// The numbers are promises about the ranking: one wrong letter is forgiven from 5 letters on, two
// from 9, and a terminal shows 20 hits. The web search's JSON answer also defaults to 20 but stops
// at 200, whereas piped output here has no cap. The switches listed after --raw imply it, so a new
// scope switch belongs below that sentence.
const char kSearchHelpText[] =
    R"(Looks TEXT up in the commands, providers, about topics, VBScript topics and
manual chapters and prints the best hits first, one line each: the kind, a tab,
the name ('pshelp get' takes it), a tab, and the synopsis. The exact name comes
first (about topics with or without about_), then the command of an alias, names
that start with TEXT, names that hold it as a part (ChildItem, Item), parameter
names (-LiteralPath), synopsis words and the words of the pages. Several words must
all be found; items holding only some come after. A word of 5 or more letters
that is found nowhere also finds words one letter away (two from 9 letters), so
Get-ChildItm finds Get-ChildItem. When nothing is found, the nearest names are
suggested on standard error.

On a terminal the top 20 are shown (standard error says how many there are);
piped output carries every hit.

Options:
  --limit N        show at most N hits
  --all            show every hit
  --parameter P    the commands with a parameter P (wildcards * and ?; a
                   leading - is ignored), by name; with TEXT, ranked by TEXT
  --raw            the engine's own search: every about topic, command page,
                   VBScript topic and manual chapter that contains TEXT, in the
                   engine's order, as the item type code, a tab and the entry
                   ('pshelp get TYPE ENTRY' opens a command or VBScript hit; an
                   about hit opens with TYPE 10). These switches imply --raw:
  --about          search the about topics
  --pages          search the command and provider pages
  --vbscript       search the VBScript reference (always ignores --case and --word)
  --manuals        search the manual chapters
                   (no scope option: all four)
  --case           match letter case
  --word           match whole words only

Exit status: 0 when there are hits, 1 when there are none.

Examples:
  pshelp search childitem
  pshelp search "remote session" --limit 5
  pshelp search --parameter LiteralPath
  pshelp search stocktake --raw
  pshelp search -Bin --pages --word
)";

const char kFindHelpText[] =
    R"(Searches every file that matches PATTERN (default *; ? and * wildcards, any
letter case) in FOLDER and its sub-folders for TEXT, and prints the path of each
file that contains it. Files in sub-folders come first.

Options:
  --case   match letter case
  --word   match whole words only

Exit status: 0 when a file matched, 1 when none did.

Examples:
  pshelp find Get-LarkItem samples "*.txt"
  pshelp find stocktake samples --word
)";

// @NOTETYPES@ is replaced by CommandHelp with a table made for notes, separate from the one in the
// text of get. As there, the placeholder stands alone on its line and the next line follows
// directly. The web form covers less than this command: it passes an empty category and stores
// notes for about topics and for items with a page of type 2.
const char kNoteHelpText[] = R"(Every item can carry a free-text note.
  pshelp note get TYPE NAME [CATEGORY]   prints the note exactly, no line added
  pshelp note set TYPE NAME [CATEGORY]   stores the text read from standard input
CATEGORY is used by bookmarks and videos only. An empty text is never stored, so
an existing note cannot be emptied. Line ends come back as CR LF.

TYPE is a number or one of these names:
@NOTETYPES@
Exit status: 0 on success, 1 when there is no note or it could not be stored.

Examples:
  echo "Check the bin limit first." | pshelp note set command Get-LarkItem
  pshelp note get command Get-LarkItem
)";

// The same paths and variables are described in the closing part of OverviewHelp, so a change of
// the content root has to be made in both. The percent signs around the Windows variable are
// another reason to print these texts as data only.
const char kRootHelpText[] =
    R"(Prints the content root the engine resolved: $XDG_DATA_HOME/Quendra/Folioscope/Content,
with $HOME/.local/share when XDG_DATA_HOME is not set. On Windows it is below the
common application data folder, or below %PSHELP_COMMON_APPDATA% when that is set.

Example:
  XDG_DATA_HOME=/tmp/help-test pshelp root
)";

// Both variables are named because the demo redirects the content root the way a user would,
// through the ones the text of root describes: XDG_DATA_HOME, and PSHELP_COMMON_APPDATA on
// Windows. The rule on an existing DIR is what protects a user's own content, so it should stay in
// the text as long as the demo keeps it.
const char kDemoHelpText[] =
    R"(Imports the bundled samples into a content root of its own and shows what the
engine does with them: the catalog, a command page and an about page as text, a
help search, a file search, a note. It never touches your own content: it uses a
fresh temporary folder, or DIR, as its XDG_DATA_HOME (PSHELP_COMMON_APPDATA on
Windows), and keeps it afterwards so that you can go on exploring. A DIR that
already holds a content root not made by the demo is refused; one made by an
earlier demo is replaced.

Options:
  --data-home DIR   use DIR as XDG_DATA_HOME and PSHELP_COMMON_APPDATA (created if
                    missing)
  --samples DIR     the samples folder (default: the one installed with pshelp,
                    else the one of the source tree)

Examples:
  pshelp demo
  pshelp demo --data-home build/demo-data
)";

// The examples hold closing parentheses at the end of a line. They do not end the raw string,
// because a line break and not a quote follows them. Each shell loads the script in its own way,
// so a newly supported shell needs its own example line.
const char kCompletionHelpText[] =
    R"(Prints a script that makes the shell complete pshelp command lines as you type:
the commands, their options, list kinds, item types, and the names the catalog
holds (commands, providers, aliases, about topics, modules, manuals). Load it in
the shell, or save it where the shell loads completions; the Debian package
installs it for bash and zsh.

Examples:
  source <(pshelp completion bash)
  source <(pshelp completion zsh)
  pshelp completion fish | source
  pshelp completion pwsh | Out-String | Invoke-Expression
  pshelp completion bash > ~/.local/share/bash-completion/completions/pshelp
)";

// The command rows come from kCommands, so a new command shows up here by itself, in the table's
// order. The rows for help and NAME are written by hand below, as they are added apart from the
// table. This is also the place where exit status 2 is explained; the texts of single commands
// name only 0 and 1.
std::string OverviewHelp() {
    std::string text =
        "pshelp: the command line of the PowerShellHelp engine. It imports PowerShell help\n"
        "into a content store, then lists, shows and searches it.\n"
        "\n"
        "Usage: pshelp COMMAND [ARGUMENTS]\n"
        "\n"
        "Commands:\n";
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const CommandInfo& command = kCommands[i];
        std::string line = "  ";
        line += command.name;
        // resize pads a short line but also cuts a long one: 2 blanks of indent, 14 letters of
        // import-aliases and 2 blanks make 18. A name of 15 or 16 letters would run close to or
        // into its summary, and one of 17 would lose its last letter, so raise the number along
        // with a longer name.
        line.resize(18, ' ');  // the longest name, import-aliases, and two blanks
        text += line + command.summary + "\n";
    }
    // These two rows are aligned by hand to the same 18 columns: "  help [COMMAND]  " is 2 + 14 +
    // 2. Change their blanks together with the width above.
    text +=
        "  help [COMMAND]  this text, or the help of one command\n"
        "  NAME            the same as 'show NAME' for a name that is not a command\n"
        "\n"
        "The content lives below $XDG_DATA_HOME/Quendra/Folioscope/Content (with\n"
        "$HOME/.local/share when XDG_DATA_HOME is not set); set XDG_DATA_HOME to use\n"
        "another content root. On Windows it lives below the common application data\n"
        "folder; set PSHELP_COMMON_APPDATA to use another one. Text in and out is UTF-8.\n"
        "\n"
        "Exit status: 0 success, 1 nothing found or the operation failed, 2 usage error.\n"
        "\n"
        "New here? Run 'pshelp demo'. Then 'pshelp COMMAND --help' for the options and\n"
        "examples of a command.\n";
    return text;
}

// The build gives the version and the build type; a compile outside it says so.
#ifndef PSHELP_VERSION
#define PSHELP_VERSION "unknown"
#endif
#ifndef PSHELP_BUILD_TYPE
// The build has to define this as a quoted string, since it initializes a std::string. Left empty,
// it makes VersionText say "default build".
#define PSHELP_BUILD_TYPE ""
#endif

#if defined(__VERSION__)
// Two literals side by side become one. This works because __VERSION__ is itself a string literal
// in the compilers that define it, GCC and Clang among them.
#define PSHELP_COMPILER "compiler " __VERSION__
#else
// Chosen for any compiler that does not define __VERSION__. It must stay a plain literal, because
// VersionText joins it with its neighbours without a plus sign.
#define PSHELP_COMPILER "MSVC"
#endif

// Gives two lines, the program's version and then the library's. Compiled with neither macro set,
// the first reads "pshelp unknown" and the second ends in "(default build, ...)" with the
// compiler's name in place of the dots.
std::string VersionText() {
    // Copied into a std::string so that the empty default can be recognized and replaced at run
    // time; the macro is a literal either way.
    std::string build = PSHELP_BUILD_TYPE;
    if (build.empty()) build = "default";
    // The version the loaded library reports, which may come from another build than pshelp.
    return std::string("pshelp ") + PSHELP_VERSION + "\nlibrary PowerShellHelp " +
           Help_GetVersion() + " (" + build + " build, " PSHELP_COMPILER ")\n";
}

// Joins the usage line, a blank line and the command's text. Texts without a placeholder pass
// through the two replacements unchanged, so every command takes the same path and needs no flag
// of its own.
std::string CommandHelp(const CommandInfo& command) {
    std::string text = std::string("Usage: ") + command.synopsis + "\n\n" + command.help;
    // The two placeholders do not disturb each other: inside @NOTETYPES@ the letters TYPES@ follow
    // an E and not an @, so this search does not match there. Keep the leading @ when adding
    // another placeholder.
    pshelp::text::ReplaceAll(text, "@TYPES@", TypeCodeTable(false));
    // The argument picks the variant of the table: true for the types that note accepts, false for
    // the full list that get shows.
    pshelp::text::ReplaceAll(text, "@NOTETYPES@", TypeCodeTable(true));
    return text;
}

}  // namespace cli
