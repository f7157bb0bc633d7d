// platyps_page.h: a platyPS markdown help file read into what it describes: a cmdlet page
// (both forms: "schema: 2.0.0" and "document type: cmdlet"), a module page, an about topic,
// or the index of a folder's about topics.
//
//   markdown::HelpPage page;
//   markdown::SourceProblem problem;
//   if (!markdown::ReadHelpPage(text, u8"Get-Item.md", page, problem)) refuse(problem);
//   else if (page.kind == markdown::PageKind::kCommand) use(page.command.name);
//
// Sections are found by their "## " headings without regard to case; their content stays as
// blocks of the page's document, which the page writers turn into help text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/markdown/front_matter.h"
#include "import/markdown/md_document.h"

namespace pshelp {
namespace markdown {

enum class PageKind { kCommand, kModule, kAbout, kAboutIndex };

using Blocks = std::vector<const Block*>;

// One parameter set's facts of a parameter, as the MAML attributes write them: "true" or
// "false", "named" or a position number, "true (ByValue)" and the like.
struct ParameterSetFacts {
    std::string set;  // "(All)" for every set
    std::string required;
    std::string position;
    std::string pipelineInput;
};

// A "### -Name" entry of PARAMETERS.
struct ParameterHelp {
    std::string name;  // without the hyphen
    Blocks description;
    // From its block of facts (none: hasFacts false and the strings empty).
    bool hasFacts = false;
    std::string type;
    std::string defaultValue;
    std::string globbing;  // "true" or "false"
    std::vector<std::string> aliases;
    std::vector<std::string> acceptedValues;
    std::vector<ParameterSetFacts> sets;  // one or more when hasFacts
    bool dontShow = false;                // the newer form's DontShow: true
};

// One parameter as a syntax line writes it.
struct SyntaxParameter {
    std::string name;
    std::string type;  // "" for a switch
    bool required = false;
    bool positional = false;
};

// One line of SYNTAX: "Get-Item [-Path] <String[]> [-Force] [<CommonParameters>]".
struct SyntaxItem {
    std::string setName;  // the "### Name (Default)" heading above it, "" when none
    std::string command;
    std::vector<SyntaxParameter> parameters;
};

struct ExampleHelp {
    std::string title;
    Blocks content;
};

// An "### TypeName" entry of INPUTS or OUTPUTS.
struct TypeHelp {
    std::string name;
    Blocks description;
};

struct CommandPage {
    std::string name;
    int line = 0;                      // the line of its "# Name" heading
    std::string helpFile;              // the front matter's "external help file"
    std::string onlineUri;             // "online version" (older form) or "HelpUri" (newer)
    std::vector<std::string> aliases;  // from the front matter or an ALIASES list
    Blocks synopsis;
    std::vector<SyntaxItem> syntax;
    Blocks description;
    std::vector<ExampleHelp> examples;
    std::vector<ParameterHelp> parameters;
    std::vector<TypeHelp> inputs;
    std::vector<TypeHelp> outputs;
    Blocks notes;
    Blocks relatedLinks;
};

struct ModulePage {
    std::string name;         // "Module Name", else the title without " Module"
    std::string guid;         // "Module Guid"
    std::string description;  // the Description section as plain text, paragraphs joined
    struct Command {
        std::string name;
        std::string synopsis;
    };
    std::vector<Command> commands;
};

struct AboutPage {
    std::string topic;             // "about_Name": from the file's name, else the title
    std::string title;             // the "# " heading as written
    std::string shortDescription;  // the front matter's "description", a fallback
    Blocks blocks;                 // everything after the "# " heading
};

struct HelpPage {
    HelpPage() = default;
    HelpPage(const HelpPage&) = delete;
    HelpPage& operator=(const HelpPage&) = delete;

    PageKind kind = PageKind::kCommand;
    FrontMatter front;
    Document document;  // owns the blocks the sections point to
    CommandPage command;
    ModulePage module;
    AboutPage about;
};

// Reads the text of a markdown file (UTF-8, LF line ends, no byte order mark) whose file name
// is `fileName` (UTF-8, the about topic's name comes from it). False with the problem when
// the text is no help page: broken front matter, no front matter and no about title (not a
// help page), a cmdlet page without a title or a SYNOPSIS section.
bool ReadHelpPage(std::string_view text, std::string_view fileName, HelpPage& page,
                  SourceProblem& problem);

// The syntax items of one SYNTAX code block. A line that starts at the margin with a word
// starts an item; indented lines, and lines that start with a parameter, continue it.
std::vector<SyntaxItem> ParseSyntaxBlock(std::string_view code, const std::string& setName);

// The facts of one parameter code block into `parameter` (hasFacts set): the newer form's
// YAML ("ParameterSets:" as a list of maps) or the older form's "Key: value" lines, which
// are no YAML ("Default value: *"). A parameter with several blocks (one per set) gets the
// sets of each; the other facts come from the first.
void ReadParameterFacts(std::string_view code, ParameterHelp& parameter);

}  // namespace markdown
}  // namespace pshelp
