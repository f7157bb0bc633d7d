// markdown_reader_test.cpp: reading platyPS markdown: front matter, the kind of a page and the
// reasons a file is refused, the syntax notation, both forms of parameter facts, the sections
// of a cmdlet page and a module page.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "import/markdown/front_matter.h"
#include "import/markdown/md_document.h"
#include "import/markdown/platyps_page.h"
#include "support/paths.h"

namespace pshelp {
namespace markdown {
namespace {

// Puts "|" between items so that a whole list can be compared as one string. An empty list gives
// "", and so does a list with one empty string, so tests that must tell these apart check the size
// as well.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : "|") + item;
    return out;
}

// Runs each text through ReadFrontMatter and checks either a looked-up value and the line where
// the body starts, or the full problem with its position. Blocks may end with "---" or "...", and
// line ends may be "\r\n".
TEST(FrontMatter, ReadsKeysAndRefusesBrokenBlocksWithTheirLine) {
    struct Case {
        const char* text;
        bool ok;
        const char* key;    // ok: a key looked up without regard to case
        const char* value;  // its value, or the problem's description
        int line;           // ok: the body's first line; else the problem's line
        int column;
    } cases[] = {
        {"---\nexternal help file: A.dll-Help.xml\nschema: 2.0.0\n---\n# A\n", true,
         "External Help File", "A.dll-Help.xml", 5, 0},
        {"---\r\nLocale: \"en-US\"\n...\nbody\n", true, "locale", "en-US", 4, 0},
        {"---\nDownload Help Link:\n---\n", true, "download help link", "", 4, 0},
        {"# No front matter\n", true, "title", "", 1, 0},
        {"---\n---\nbody\n", true, "title", "", 3, 0},
        {"---\ntitle: x\n", false, nullptr, "the front matter is not closed: no '---' line ends it",
         1, 1},
        // Where yaml-cpp stops, on the file's lines; the column counts characters.
        {"---\ntitle: a\nlist: [one, two\nother: b\n---\n", false, nullptr,
         "the front matter is not valid YAML", 4, 6},
        {"---\ntitle: a\n  bad: indent: here\n---\n", false, nullptr,
         "the front matter is not valid YAML", 3, 6},
        {"---\ntitle: a\n  \u00e9\u00e9\u00e9: indent: here\n---\n", false, nullptr,
         "the front matter is not valid YAML", 3, 6},
        {"---\n- a\n- b\n---\n", false, nullptr,
         "the front matter is not a list of 'key: value' lines", 2, 1},
    };
    for (const Case& c : cases) {
        FrontMatter front;
        SourceProblem problem;
        const bool ok = ReadFrontMatter(c.text, front, problem);
        // The checks below differ for success and failure, and the key is null in the failing
        // cases, so a wrong result has to end the test here.
        ASSERT_EQ(ok, c.ok) << c.text;
        if (ok) {
            // Value gives "" both for a key without a value and for a key that is absent, so these
            // cases cannot tell the two apart.
            EXPECT_EQ(front.Value(c.key), c.value) << c.text;
            EXPECT_EQ(front.bodyLine, c.line) << c.text;
        } else {
            EXPECT_EQ(problem.kind, SourceProblem::kBadFrontMatter) << c.text;
            // Compares the characters of the two C strings; EXPECT_EQ would compare their
            // addresses.
            EXPECT_STREQ(problem.description, c.value) << c.text;
            EXPECT_EQ(problem.line, c.line) << c.text;
            EXPECT_EQ(problem.column, c.column) << c.text;
        }
    }
}

// The entries yaml-cpp makes of a front matter's YAML, as one line each ("key=value" or
// "key=[a|b]"), or "" when it is not a map.
std::string YamlEntries(const std::string& yaml) {
    // YAML::Load throws on text that is not valid YAML. It is called only for text the hand reader
    // has accepted, so a throw here means that reader took something it should have left.
    const YAML::Node root = YAML::Load(yaml);
    // An empty document loads as null, and PlainEntries uses the same "(none)" for an empty list.
    // The "" for a root that is no map equals nothing PlainEntries can return, so such a text
    // fails the comparison.
    if (root.IsNull()) return "(none)";
    if (!root.IsMap()) return "";
    std::string out;
    for (const auto& item : root) {
        out += item.first.Scalar() + "=";
        // A key without a value loads as a null node, which is neither sequence nor scalar, so the
        // line stays "key=". PlainEntries writes the same for an entry with an empty value.
        if (item.second.IsSequence()) {
            std::vector<std::string> list;
            for (const auto& element : item.second) list.push_back(element.Scalar());
            out += "[" + Join(list) + "]";
        } else if (item.second.IsScalar()) {
            out += item.second.Scalar();
        }
        out += "\n";
    }
    return out;
}

// Writes the entries in the same notation as YamlEntries, so that equal strings mean equal keys,
// values, list items and order. Change the two functions together.
std::string PlainEntries(const std::vector<FrontMatter::Entry>& entries) {
    if (entries.empty()) return "(none)";
    std::string out;
    for (const FrontMatter::Entry& entry : entries)
        out += entry.key + "=" + (entry.isList ? "[" + Join(entry.list) + "]" : entry.value) + "\n";
    return out;
}

// The plain lines are read by hand; whatever they take must be what yaml-cpp makes of them,
// and what they leave is yaml-cpp's.
TEST(FrontMatter, PlainLinesReadByHandAsYamlReadsThem) {
    // A false in plain does not mean bad YAML, only that the hand reader must hand the text on.
    // "title: null" shows why: read by hand it would be the word "null", while yaml-cpp makes it a
    // null. Likewise "title: a # comment" would keep the comment in its value.
    struct Case {
        const char* yaml;
        bool plain;
    } cases[] = {
        {"external help file: A.dll-Help.xml\nModule Name: A\nschema: 2.0.0\n", true},
        {"online version: https://x.example/a?view=b&c=d\nms.date: 03/11/2026\n", true},
        {"aliases:\n  - cat\n  - gc\n\ntitle: Get-Content\n", true},
        {"aliases:\n- dir\n- ls\n", true},
        {"Download Help Link:\nHelp Version: 1.0\n", true},
        {"\n  \n", true},
        {"Locale: \"en-US\"\n", false},       // quoted
        {"aliases: [dir, ls]\n", false},      // a flow list
        {"title: a # comment\n", false},      // a comment
        {"title: a: b\n", false},             // a colon and a blank
        {"title: null\nother: ~\n", false},   // nulls
        {"title: a\n  continued\n", false},   // a value on two lines
        {"outer:\n  inner: a\n", false},      // a nested map
        {"aliases:\n  - a\n - b\n", false},   // items indented unlike each other
        {"title: a\ntitle: b\n", false},      // a key twice
        {"description: |\n  text\n", false},  // a block scalar
        {"- a\n- b\n", false},                // a list, not a map
        {"title:\tx\n", false},               // a tab
    };
    for (const Case& c : cases) {
        std::vector<FrontMatter::Entry> entries;
        // Entries are compared only for accepted text. Some refused texts, such as "title: a: b",
        // are not valid YAML, and loading them would throw.
        ASSERT_EQ(ReadPlainFrontMatter(c.yaml, entries), c.plain) << c.yaml;
        if (c.plain) {
            EXPECT_EQ(PlainEntries(entries), YamlEntries(c.yaml)) << c.yaml;
        }
    }
    // Every front matter of the formats folder's markdown that is read by hand.
    const std::filesystem::path markdown =
        std::filesystem::path(test_support::Utf8ToPath(PSHELP_FORMATS_DIR)) / "markdown";
    // Without that folder the test ends here and rests on the cases above alone.
    if (!std::filesystem::is_directory(markdown)) return;
    int plain = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(markdown)) {
        if (entry.path().extension() != ".md") continue;
        // Binary mode keeps "\r\n" as it is on every platform, so a file with such line ends fails
        // the "---\n" test below and is passed over.
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::string text = bytes.str();
        if (text.rfind("---\n", 0) != 0) continue;
        // The search starts at 3, the newline that ends the opening line, so an empty block
        // "---\n---\n" is found too, with end at 3 and no YAML text.
        const std::size_t end = text.find("\n---\n", 3);
        if (end == std::string::npos) continue;
        // Takes the text from after the opening line up to and including the newline before the
        // closing line. For "---\na: b\n---\n" end is 8, so 5 characters are taken: "a: b\n".
        const std::string yaml = text.substr(4, end + 1 - 4);
        std::vector<FrontMatter::Entry> entries;
        if (!ReadPlainFrontMatter(yaml, entries)) continue;
        ++plain;
        EXPECT_EQ(PlainEntries(entries), YamlEntries(yaml)) << entry.path();
    }
    // Keeps the loop from passing for want of input: if the hand reader began to refuse nearly
    // everything, no comparison would fail, but this count would drop.
    EXPECT_GT(plain, 200);
}

// A block list, a flow list and a comma-separated value under "alias" must all give the same
// aliases. The flow list is a form the hand reader leaves to yaml-cpp, so both ways of reading the
// front matter are covered up to the finished command.
TEST(FrontMatter, AliasesWrittenThreeWays) {
    const char* fronts[] = {
        "aliases:\n- dir\n- ls\n- gci\n",
        "aliases: [dir, ls, gci]\n",
        "alias: dir, ls, gci\n",
    };
    for (const char* front : fronts) {
        const std::string text = std::string("---\nexternal help file: M.dll-Help.xml\n") + front +
                                 "---\n# Get-ChildItem\n## SYNOPSIS\nGets items.\n";
        HelpPage page;
        SourceProblem problem;
        ASSERT_TRUE(ReadHelpPage(text, "Get-ChildItem.md", page, problem)) << front;
        EXPECT_EQ(Join(page.command.aliases), "dir|ls|gci") << front;
    }
}

// Checks how front matter and file name together decide the kind of a page, and which problem is
// reported for a file that is refused.
TEST(HelpPage, KindsAndRefusals) {
    const char* kCommandBody = "# Get-A\n\n## SYNOPSIS\nGets A.\n";
    struct Case {
        std::string text;
        const char* fileName;
        bool ok;
        PageKind kind;  // ok
        SourceProblem::Kind problem;
        const char* description;  // the start of the problem's description
        int line;
    } cases[] = {
        {"---\nexternal help file: A-help.xml\nschema: 2.0.0\n---\n" + std::string(kCommandBody),
         "Get-A.md",
         true,
         PageKind::kCommand,
         {},
         "",
         0},
        {"---\ndocument type: cmdlet\nHelpUri: ''\n---\n" + std::string(kCommandBody),
         "x.md",
         true,
         PageKind::kCommand,
         {},
         "",
         0},
        {"---\nModule Name: M\nModule Guid: 1\n---\n# M Module\n## Description\nIt.\n",
         "M.md",
         true,
         PageKind::kModule,
         {},
         "",
         0},
        {"---\ndocument type: module\n---\n# M Module\n",
         "M.md",
         true,
         PageKind::kModule,
         {},
         "",
         0},
        {"---\ntitle: about_A\n---\n# about_A\n## Short description\nA.\n",
         "about_A.md",
         true,
         PageKind::kAbout,
         {},
         "",
         0},
        // An about topic needs no front matter: its name says what it is.
        {"# about_B\n\n## Short description\nB.\n",
         "about_B.md",
         true,
         PageKind::kAbout,
         {},
         "",
         0},
        {"---\ntitle: About topics\n---\n# About topics\n## About Topics\n",
         "About.md",
         true,
         PageKind::kAboutIndex,
         {},
         "",
         0},
        {"echo # Bad Help\n", "bad-commandhelp.md", false, PageKind::kCommand,
         SourceProblem::kNotHelpPage, "not a help page: no front matter", 1},
        {"# Read me\n\nSome project.\n", "README.md", false, PageKind::kCommand,
         SourceProblem::kNotHelpPage, "not a help page: no front matter", 1},
        {"---\nlayout: post\n---\n# News\n", "news.md", false, PageKind::kCommand,
         SourceProblem::kNotHelpPage, "not a help page: the front matter names no cmdlet", 1},
        {"\n  \n", "empty.md", false, PageKind::kCommand, SourceProblem::kNotHelpPage,
         "not a help page: the file holds no text", 0},
        {"---\nexternal help file: A-help.xml\n---\n\n# Get-Date\n\n## "
         "SYNTAX\n\n```\nGet-Date\n```\n",
         "get-datebad.md", false, PageKind::kCommand, SourceProblem::kIncompletePage,
         "the cmdlet page has no '## SYNOPSIS' section", 5},
        {"---\nschema: 2.0.0\n---\n## SYNOPSIS\nNo title.\n", "x.md", false, PageKind::kCommand,
         SourceProblem::kIncompletePage, "the cmdlet page has no title", 4},
        {"---\nschema: [2.0.0\n---\n# Get-A\n", "Get-A.md", false, PageKind::kCommand,
         SourceProblem::kBadFrontMatter, "the front matter is not valid YAML", 3},
    };
    for (const Case& c : cases) {
        HelpPage page;
        SourceProblem problem;
        const bool ok = ReadHelpPage(c.text, c.fileName, page, problem);
        ASSERT_EQ(ok, c.ok) << c.fileName << ": " << problem.description;
        if (ok) {
            EXPECT_EQ(page.kind, c.kind) << c.fileName;
            // The problem is compared only for refused texts; the cases that are read hold no
            // expectation for it.
            continue;
        }
        EXPECT_EQ(problem.kind, c.problem) << c.fileName;
        // A position of 0 from rfind with start 0 means "begins with", so a description may carry
        // more words after the expected ones.
        EXPECT_EQ(std::string(problem.description).rfind(c.description, 0), 0u)
            << c.fileName << ": " << problem.description;
        EXPECT_EQ(problem.line, c.line) << c.fileName;
    }
}

// Writes a syntax item as its command and a short code for each parameter: R or o for required or
// optional, P or n for positional or named, then the name and, if there is one, "=" and the type.
// "[-Path] <String[]>" becomes "RP:Path=String[]", and the switch "[-Force]" becomes "on:Force".
std::string Describe(const SyntaxItem& item) {
    std::string out = item.command;
    for (const SyntaxParameter& p : item.parameters) {
        out += std::string(" ") + (p.required ? "R" : "o") + (p.positional ? "P" : "n") + ":" +
               p.name + (p.type.empty() ? "" : "=" + p.type);
    }
    return out;
}

// Checks the bracket notation of SYNTAX blocks, including items that run over several lines and
// blocks that hold more than one command.
TEST(SyntaxBlock, ReadsEveryFormOfTheNotation) {
    // Brackets round the name alone make a parameter positional, and brackets round name and type
    // make it optional: "[[-Filter] <string>]" is oP, "-LiteralPath <string[]>" is Rn.
    // <CommonParameters> yields no parameter. A line that goes on with parameters belongs to the
    // item before it, while a line that begins with a command starts a new one. A "<" without its
    // ">" takes the rest of the text as the type, as in "T [-Next]".
    struct Case {
        const char* code;
        const char* items;  // one Describe() per item, joined by "|"
    } cases[] = {
        {"Get-Item [-Path] <String[]> [-Force] [<CommonParameters>]\n",
         "Get-Item RP:Path=String[] on:Force"},
        {"Get-ChildItem [[-Path] <string[]>] [[-Filter] <string>] -LiteralPath <string[]>\n"
         " [-Depth <uint>] -Name [<CommonParameters>]\n",
         "Get-ChildItem oP:Path=string[] oP:Filter=string Rn:LiteralPath=string[] "
         "on:Depth=uint Rn:Name"},
        {"Get-Date -UnixTimeSeconds <Int64> [-Format <String>]\n"
         "[-AsUTC] [<CommonParameters>]\n",
         "Get-Date Rn:UnixTimeSeconds=Int64 on:Format=String on:AsUTC"},
        // Type names with brackets, generics and spaces stay whole.
        {"New-Thing [-Map <Dictionary`2[String,Object]>] [-Attributes "
         "<FlagsExpression[FileAttributes]>]\n",
         "New-Thing on:Map=Dictionary`2[String,Object] "
         "on:Attributes=FlagsExpression[FileAttributes]"},
        {"Get-MPIOSetting\n", "Get-MPIOSetting"},
        // Two commands in one block; a blank line between them is nothing.
        {"Get-A -X <int>\n\nGet-A -Y\n", "Get-A Rn:X=int|Get-A Rn:Y"},
        {"Broken [-Open <T [-Next]\n", "Broken on:Open=T [-Next]"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> described;
        for (const SyntaxItem& item : ParseSyntaxBlock(c.code, "Set")) {
            // The set name is no part of the block; the caller passes it in, and every item read
            // from the block has to carry it.
            EXPECT_EQ(item.setName, "Set");
            described.push_back(Describe(item));
        }
        EXPECT_EQ(Join(described), c.items) << c.code;
    }
}

// Puts all facts of a parameter in one string, with one bracket group for each set in the order
// read. A fact that was not given stays empty instead of turning into a default: "glob=" means
// nothing was said about wildcards, and "[(All) false named ]" has a blank before the bracket
// because the pipeline input is missing.
std::string DescribeFacts(const ParameterHelp& p) {
    std::string out = "type=" + p.type + " default=" + p.defaultValue + " glob=" + p.globbing +
                      " aliases=" + Join(p.aliases) + " values=" + Join(p.acceptedValues) +
                      (p.dontShow ? " hidden" : "");
    for (const ParameterSetFacts& set : p.sets) {
        out += " [" + set.set + " " + set.required + " " + set.position + " " + set.pipelineInput +
               "]";
    }
    return out;
}

// Both forms must end in the wording MAML uses: lower-case true, false and named, and the ways of
// pipeline input in parentheses after "true".
TEST(ParameterFacts, BothFormsGiveTheMamlFacts) {
    // One case may have several blocks, all read into the same parameter. "Parameter Sets: Path,
    // LiteralPath" makes two sets with equal facts, and a block that names no set makes one called
    // "(All)". In the newer form, the two ValueFromPipeline flags are put together per set: both
    // true gives "true (ByValue, ByPropertyName)", the second alone gives "true (ByPropertyName)".
    // Globbing is taken as another name for SupportsWildcards.
    struct Case {
        std::vector<const char*> blocks;
        const char* facts;
    } cases[] = {
        {{"Type: String[]\nParameter Sets: Path, LiteralPath\nAliases: PSPath, LP\n\n"
          "Required: True\nPosition: 0\nDefault value: None\n"
          "Accept pipeline input: True (ByPropertyName, ByValue)\n"
          "Accept wildcard characters: False\n"},
         "type=String[] default=None glob=false aliases=PSPath|LP values= "
         "[Path true 0 true (ByPropertyName, ByValue)] "
         "[LiteralPath true 0 true (ByPropertyName, ByValue)]"},
        // Values that are no YAML stay as written.
        {{"Type: Int32\nParameter Sets: (All)\nAliases:\n\nRequired: False\nPosition: Named\n"
          "Default value: [int32]::MaxValue\nAccept pipeline input: False\n"
          "Accept wildcard characters: True\n"},
         "type=Int32 default=[int32]::MaxValue glob=true aliases= values= [(All) false named "
         "false]"},
        {{"Type: String\nAccepted values: ASCII, UTF8\nRequired: False\nPosition: Named\n"
          "Default value: *\n"},
         "type=String default=* glob= aliases= values=ASCII|UTF8 [(All) false named ]"},
        // One block per set: the sets of each, the other facts from the first.
        {{"Type: String\nParameter Sets: A\nRequired: True\nPosition: 1\nDefault value: One\n",
          "Type: Other\nParameter Sets: B\nRequired: False\nPosition: Named\nDefault value: Two\n"},
         "type=String default=One glob= aliases= values= [A true 1 ] [B false named ]"},
        {{"Type: System.Object\nDefaultValue: None\nSupportsWildcards: false\nAliases:\n- Msg\n"
          "- Message\nParameterSets:\n- Name: (All)\n  Position: 0\n  IsRequired: false\n"
          "  ValueFromPipeline: true\n  ValueFromPipelineByPropertyName: false\n"
          "DontShow: false\nAcceptedValues: []\nHelpMessage: ''\n"},
         "type=System.Object default=None glob=false aliases=Msg|Message values= "
         "[(All) false 0 true (ByValue)]"},
        {{"Type: CommandHelp\nDefaultValue: ''\nGlobbing: true\nAliases: []\nParameterSets:\n"
          "- Name: Ref\n  Position: Named\n  IsRequired: true\n  ValueFromPipeline: true\n"
          "  ValueFromPipelineByPropertyName: true\n- Name: Diff\n  Position: 1\n"
          "  IsRequired: false\n  ValueFromPipeline: false\n"
          "  ValueFromPipelineByPropertyName: true\nDontShow: true\n"
          "AcceptedValues:\n- Black\n- White\n"},
         "type=CommandHelp default= glob=true aliases= values=Black|White hidden "
         "[Ref true named true (ByValue, ByPropertyName)] [Diff false 1 true (ByPropertyName)]"},
    };
    for (const Case& c : cases) {
        ParameterHelp parameter;
        // Each call adds to what the earlier blocks left. In the two-block case the sets A and B
        // are both kept, while the type and default value remain String and One from the first
        // block. The parameter therefore has to be new for each case.
        for (const char* block : c.blocks) ReadParameterFacts(block, parameter);
        EXPECT_TRUE(parameter.hasFacts);
        EXPECT_EQ(DescribeFacts(parameter), c.facts) << c.blocks.front();
    }
}

const char kOlderPage[] = R"(---
external help file: Sample.dll-Help.xml
Module Name: Sample
online version: https://example.org/get-sample
schema: 2.0.0
---

# Get-Sample

## SYNOPSIS
Gets samples.

## SYNTAX

### ByName (Default)
```
Get-Sample [-Name] <String> [<CommonParameters>]
```

### ById
```
Get-Sample -Id <Int32> [<CommonParameters>]
```

## DESCRIPTION
Gets the samples.

## EXAMPLES

### Example 1: One sample
```powershell
PS C:\> Get-Sample -Name a
```

Gets sample a.

### Example 2: Two samples

Before the code.

```
Get-Sample -Id 2
```

## PARAMETERS

### -Id
The id.

```yaml
Type: Int32
Parameter Sets: ById
Aliases:

Required: True
Position: Named
Default value: None
Accept pipeline input: False
Accept wildcard characters: False
```

### -Name
The name.

```yaml
Type: String
Parameter Sets: ByName
Aliases: N

Required: True
Position: 0
Default value: None
Accept pipeline input: True (ByValue)
Accept wildcard characters: True
```

### CommonParameters
This cmdlet supports the common parameters.

## INPUTS

### System.String
A name.

## OUTPUTS

### Sample.Item

### System.Object
Other things.

## NOTES
A note.

## RELATED LINKS

[Online](https://example.org/get-sample)

[Set-Sample](Set-Sample.md)
)";

// Reads one page with every section of the older form and checks what each becomes. The size
// checks are ASSERTs where elements are then indexed, so a missing section ends the test and no
// element is read past the end.
TEST(CommandPage, OlderFormSections) {
    HelpPage page;
    SourceProblem problem;
    ASSERT_TRUE(ReadHelpPage(kOlderPage, "Get-Sample.md", page, problem)) << problem.description;
    const CommandPage& command = page.command;
    EXPECT_EQ(command.name, "Get-Sample");
    EXPECT_EQ(command.line, 8);
    EXPECT_EQ(command.helpFile, "Sample.dll-Help.xml");
    EXPECT_EQ(command.onlineUri, "https://example.org/get-sample");
    ASSERT_EQ(command.synopsis.size(), 1u);
    EXPECT_EQ(PlainText(*command.synopsis.front()), "Gets samples.");
    ASSERT_EQ(command.syntax.size(), 2u);
    // The heading of the syntax set is kept whole, with "(Default)" still in it, although the
    // parameter facts name the same set just "ByName".
    EXPECT_EQ(command.syntax[0].setName, "ByName (Default)");
    EXPECT_EQ(Describe(command.syntax[1]), "Get-Sample Rn:Id=Int32");
    ASSERT_EQ(command.examples.size(), 2u);
    EXPECT_EQ(command.examples[0].title, "Example 1: One sample");
    // The paragraph and the code block after it; the example's heading is kept as the title and
    // not counted.
    EXPECT_EQ(command.examples[1].content.size(), 2u);
    ASSERT_EQ(command.parameters.size(), 2u);  // CommonParameters is none
    EXPECT_EQ(command.parameters[1].name, "Name");
    EXPECT_EQ(
        DescribeFacts(command.parameters[1]),
        "type=String default=None glob=true aliases=N values= [ByName true 0 true (ByValue)]");
    // The yaml block under the heading is read as facts and must not stay behind in the
    // description, which leaves only "The name.".
    ASSERT_EQ(command.parameters[1].description.size(), 1u);
    ASSERT_EQ(command.inputs.size(), 1u);
    // Each level-three heading is one output type. Sample.Item has no text under it and must still
    // be listed, with an empty description.
    ASSERT_EQ(command.outputs.size(), 2u);
    EXPECT_EQ(command.outputs[0].name, "Sample.Item");
    EXPECT_TRUE(command.outputs[0].description.empty());
    EXPECT_EQ(command.notes.size(), 1u);
    EXPECT_EQ(command.relatedLinks.size(), 2u);
}

TEST(CommandPage, NewerFormAliasesSectionAndTypesWithoutHeadings) {
    // The text starts with a UTF-8 byte order mark of three bytes, which the call below steps
    // over. The aliases come from a section this time, where a sentence stands before the list,
    // and the inputs section holds plain text without a heading.
    const char text[] =
        "\xEF\xBB\xBF---\ndocument type: cmdlet\nHelpUri: https://example.org/x\n---\n"
        "# Get-X\n## SYNOPSIS\n{{ Fill in the Synopsis }}\n"
        "## ALIASES\nThis cmdlet has the following aliases,\n\n- gx\n- getx\n"
        "## INPUTS\nNone\n## OUTPUTS\n### System.String\nText.\n";
    HelpPage page;
    SourceProblem problem;
    // The reader takes text after its byte order mark, as the file loader hands it over.
    ASSERT_TRUE(ReadHelpPage(text + 3, "Get-X.md", page, problem)) << problem.description;
    EXPECT_EQ(page.command.onlineUri, "https://example.org/x");
    // Only the list items count as aliases; the sentence that introduces them must not turn up
    // here.
    EXPECT_EQ(Join(page.command.aliases), "gx|getx");
    ASSERT_EQ(page.command.inputs.size(), 1u);
    // Text straight under INPUTS is taken as the type name when no heading gives one.
    EXPECT_EQ(page.command.inputs[0].name, "None");
    ASSERT_EQ(page.command.outputs.size(), 1u);
    EXPECT_EQ(page.command.outputs[0].name, "System.String");
}

TEST(ModulePage, NameDescriptionAndCommands) {
    // The module page lists its cmdlets as level-three headings with links, each followed by its
    // synopsis. The second synopsis is a placeholder, and the guid is shortened on purpose of no
    // check: it is expected back as written.
    const char text[] =
        "---\nModule Name: Sample\nModule Guid: 0bdcabef-a4b7\nDownload Help Link: x\n---\n"
        "# Sample Module\n## Description\nThe **sample** module.\n\n> [!NOTE]\n> Limited.\n\n"
        "## Sample Cmdlets\n### [Get-Sample](Get-Sample.md)\nGets samples.\n\n"
        "### [Set-Sample](Set-Sample.md)\n{{ Fill in the Description }}\n";
    HelpPage page;
    SourceProblem problem;
    ASSERT_TRUE(ReadHelpPage(text, "Sample.md", page, problem)) << problem.description;
    ASSERT_EQ(page.kind, PageKind::kModule);
    EXPECT_EQ(page.module.name, "Sample");
    EXPECT_EQ(page.module.guid, "0bdcabef-a4b7");
    // The description is flattened to one line: emphasis is dropped, the paragraphs are joined by
    // a blank, and the alert's marker becomes "Note: ".
    EXPECT_EQ(page.module.description, "The sample module. Note: Limited.");
    ASSERT_EQ(page.module.commands.size(), 2u);
    EXPECT_EQ(page.module.commands[0].name, "Get-Sample");
    EXPECT_EQ(page.module.commands[0].synopsis, "Gets samples.");
    // A placeholder counts as no synopsis, but the command itself stays in the list.
    EXPECT_EQ(page.module.commands[1].synopsis, "");
}

TEST(MarkdownDocument, BlocksCarryTheirLinesAndResolvedLinks) {
    const char text[] =
        "# Title\n\nSee [Get-Item][01] and <https://example.org>.\n\n- one\n- two\n\n"
        "| a | b |\n|---|---|\n| 1 | 2 |\n\n<!-- c -->\n\n[01]: Get-Item.md\n";
    Document document;
    // The second argument is the line number of the text's first line, as for a body that follows
    // front matter. With 10 for the title, the blank line is 11 and the paragraph 12; the list
    // starts at 14, so its second item is on 15.
    ASSERT_TRUE(ParseDocument(text, 10, document));
    ASSERT_EQ(document.blocks.size(), 5u);  // the link definition makes no block
    EXPECT_EQ(document.blocks[0].line, 10);
    EXPECT_EQ(document.blocks[1].line, 12);
    // An address in angle brackets has itself as link text, so it appears in the plain text, while
    // the reference link shows only "Get-Item" and not its target.
    EXPECT_EQ(PlainText(document.blocks[1]), "See Get-Item and https://example.org.");
    std::vector<std::string> links;
    for (const Span& span : document.blocks[1].spans)
        if (span.kind == Span::kLinkOpen) links.emplace_back(span.text);
    // The reference [01] is already replaced by the address from its definition at the end of the
    // text, so users of the spans need no table of definitions.
    EXPECT_EQ(Join(links), "Get-Item.md|https://example.org");
    EXPECT_EQ(document.blocks[2].kind, Block::kList);
    ASSERT_EQ(document.blocks[2].children.size(), 2u);
    // A tight list's item text is a paragraph of its own.
    EXPECT_EQ(document.blocks[2].children[1].children.at(0).kind, Block::kParagraph);
    EXPECT_EQ(document.blocks[2].children[1].line, 15);
    EXPECT_EQ(document.blocks[3].kind, Block::kTable);
    // The header row is the first child of the table and is told from the data rows only by this
    // flag; the line of dashes makes no row.
    EXPECT_TRUE(document.blocks[3].children.at(0).header);
    EXPECT_FALSE(document.blocks[3].children.at(1).header);
    EXPECT_EQ(document.blocks[4].kind, Block::kHtml);
}

// A run of text that md4c hands over in pieces (escapes, a replaced NUL, a code span across
// a line end) is one span with the pieces put together, and the spans outlive the text parsed.
TEST(MarkdownDocument, TextsInPiecesMakeOneSpanThatOutlivesTheText) {
    struct Case {
        // Holds std::string and not a C string because of the NUL case, where the length 4 is
        // given explicitly; without it the text would end after "a". The expected text of that
        // case is split into two literals, since the "b" would otherwise be read as a further
        // digit of the hex escape before it.
        std::string markdown;
        std::string spans;  // kind letter and text of each span of the first block
    } cases[] = {
        {"Get-Item \\<Path\\> a\\*b\n", "T'Get-Item <Path> a*b'"},
        {"x &amp; y &copy;\n", "T'x ' E'&amp;' T' y ' E'&copy;'"},
        {std::string("a\0b\n", 4),
         "T'a\xEF\xBF\xBD"
         "b'"},
        {"`one\ntwo` three\nfour\n", "C'one two' T' three' S T'four'"},
        {"[ref][r] [inline](<a b.md>)\n\n[r]: http://x.org/&amp;\n",
         "L'http://x.org/&amp;' T'ref' / T' ' L'a b.md' T'inline' /"},
    };
    for (const Case& c : cases) {
        // Declared outside the inner block, so the document is still alive when the parsed text is
        // overwritten and then destroyed at the closing brace. A span that still pointed into that
        // text would show "#" characters or freed memory instead of the expected words.
        Document document;
        {
            std::string text = c.markdown;
            ASSERT_TRUE(ParseDocument(text, 1, document));
            text.assign(text.size(), '#');  // the spans must not point into it
        }
        // The first block is indexed below, so a text that gave no blocks has to end the test
        // here.
        ASSERT_FALSE(document.blocks.empty()) << c.markdown;
        std::string spans;
        for (const Span& span : document.blocks[0].spans) {
            if (!spans.empty()) spans += ' ';
            switch (span.kind) {
                case Span::kText:
                    spans += "T'" + std::string(span.text) + "'";
                    break;
                // Entities are spans of their own and stay as written, which is why "x &amp; y"
                // gives three spans. In a link address "&amp;" is left undecoded too, as the last
                // case shows.
                case Span::kEntity:
                    spans += "E'" + std::string(span.text) + "'";
                    break;
                case Span::kCode:
                    spans += "C'" + std::string(span.text) + "'";
                    break;
                // A line end between words is a span without text. Inside a code span it makes no
                // break: "one" and "two" are joined by a blank within the same span.
                case Span::kSoftBreak:
                    spans += "S";
                    break;
                case Span::kLinkOpen:
                    spans += "L'" + std::string(span.text) + "'";
                    break;
                case Span::kLinkClose:
                    spans += "/";
                    break;
                // A kind these cases do not expect shows up as "?", which is in no expected
                // string, so it fails the comparison and does not go unnoticed.
                default:
                    spans += "?";
                    break;
            }
        }
        EXPECT_EQ(spans, c.spans) << c.markdown;
    }
}

}  // namespace
}  // namespace markdown
}  // namespace pshelp
