// platyps_page.cpp: telling the kinds of platyPS pages apart and reading their sections.
#include "import/markdown/platyps_page.h"

#include "import/markdown/md_text.h"

namespace pshelp {
namespace markdown {

namespace {

// Turns the text of one platyPS markdown file into a HelpPage. ReadHelpPage drives it: front
// matter first, then the body into page.document, then SplitSections cuts the body at its headings
// and KindOf picks the kind of page. One reader per kind then fills the matching part of the page.
// Much of what they store is pointers to blocks of page.document rather than text, so the document
// has to be parsed before any section is read and must stay unchanged as long as the result is in
// use.
const char kNoFrontMatter[] =
    "not a help page: no front matter (a platyPS page starts with a '---' line)";
const char kNoHelpKeys[] =
    "not a help page: the front matter names no cmdlet, module or about topic";
// This message and the next go out as kIncompletePage, for a file already accepted as help; the
// other three go out as kNotHelpPage.
const char kNoTitle[] = "the cmdlet page has no title: no '# Name' heading";
const char kNoSynopsis[] = "the cmdlet page has no '## SYNOPSIS' section";
const char kEmptyFile[] = "not a help page: the file holds no text";

// The top-level blocks under one "## " heading (up to the next "#" or "##" heading).
struct Section {
    // Empty for the section that a "#" heading opens, so no comparison with a section name matches
    // it.
    std::string title;
    int line = 0;
    Blocks blocks;
};

// The sections point into `document`, which must outlive them and not grow. Blocks before the
// first "#" or "##" heading belong to no section and are left out.
std::vector<Section> SplitSections(const Document& document) {
    std::vector<Section> sections;
    for (const Block& block : document.blocks) {
        // A "#" heading closes the running section too; otherwise text below a later title would
        // be added to the section before it. Headings of level 3 and deeper stay in the section as
        // blocks, where the readers use them to start entries.
        if (block.kind == Block::kHeading && block.level <= 2) {
            Section section;
            section.line = block.line;
            if (block.level == 2) section.title = HeadingText(block);
            sections.push_back(std::move(section));
            continue;
        }
        if (!sections.empty()) sections.back().blocks.push_back(&block);
    }
    return sections;
}

// Gives the block's own address, not a copy: ReadHelpPage compares it with the document's blocks
// to find where an about topic's body starts. Null when the page has no "#" heading.
const Block* FirstTitle(const Document& document) {
    for (const Block& block : document.blocks) {
        if (block.kind == Block::kHeading && block.level == 1) return &block;
    }
    return nullptr;
}

bool IsHeading(const Block* block, int level) {
    return block->kind == Block::kHeading && block->level == level;
}

// Strips the folder and the last extension: "docs/about_Foo.md" loses "docs/" and then ".md",
// leaving "about_Foo". Both kinds of slash count as separators.
std::string FileTitle(std::string_view fileName) {
    std::string_view title = fileName;
    const std::size_t slash = title.find_last_of("/\\");
    if (slash != std::string_view::npos) title.remove_prefix(slash + 1);
    const std::size_t dot = title.rfind('.');
    // A dot in first place is no extension mark, so ".md" stays as it is instead of becoming an
    // empty title.
    if (dot != std::string_view::npos && dot > 0) title = title.substr(0, dot);
    return std::string(title);
}

// The aliases of the front matter: a list, or one text of names separated by commas.
void ReadFrontMatterAliases(const FrontMatter& front, std::vector<std::string>& aliases) {
    // Both spellings are read, and the names of a page that has both keys are put together.
    for (const char* key : {"aliases", "alias"}) {
        const FrontMatter::Entry* entry = front.Find(key);
        if (!entry) continue;
        std::vector<std::string> values = entry->list;
        if (!entry->isList) {
            std::string_view rest = entry->value;
            // "gi, ,gci" is cut into "gi", " " and "gci"; the trimming below drops the blank one.
            // Without a comma left, substr(0, npos) takes the whole rest and the loop ends.
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                values.emplace_back(rest.substr(0, comma));
                rest =
                    comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
        }
        for (const std::string& value : values) {
            const std::string_view name = TrimBlanks(value);
            if (!name.empty()) aliases.emplace_back(name);
        }
    }
}

// True for a code block of parameter facts: "yaml" fences, and unmarked ones that start with
// a "Type:" line.
bool IsFactsBlock(const Block& block) {
    if (block.kind != Block::kCode) return false;
    const std::string_view info = TrimBlanks(block.info);
    if (SameAsciiNoCase(info, "yaml")) return true;
    // A block marked with another language is never taken for facts, even if it starts with
    // "Type:"; it stays in the parameter's description.
    return info.empty() && StartsWithAsciiNoCase(TrimBlanks(block.literal), "type:");
}

// A heading names the parameter set of every code block after it, up to the next heading. Code
// blocks before any heading get an empty set name.
void ReadSyntax(const Section& section, CommandPage& command) {
    std::string setName;
    for (const Block* block : section.blocks) {
        if (block->kind == Block::kHeading) {
            setName = HeadingText(*block);
        } else if (block->kind == Block::kCode) {
            // One code block can hold several syntax lines, so it may add more than one item, all
            // with the same set name.
            for (SyntaxItem& item : ParseSyntaxBlock(block->literal, setName))
                command.syntax.push_back(std::move(item));
        }
    }
}

// A level 3 heading opens an example and later blocks go to the newest one, deeper headings
// included. Blocks ahead of the first example have no entry to go to and are skipped.
void ReadExamples(const Section& section, CommandPage& command) {
    for (const Block* block : section.blocks) {
        if (IsHeading(block, 3)) {
            command.examples.push_back(ExampleHelp{HeadingText(*block), {}});
        } else if (!command.examples.empty()) {
            command.examples.back().content.push_back(block);
        }
    }
}

void ReadParameters(const Section& section, CommandPage& command) {
    // Points into command.parameters, where adding an element can move the others. It is therefore
    // set anew right after each emplace_back and must not be kept across one.
    ParameterHelp* current = nullptr;
    for (const Block* block : section.blocks) {
        if (IsHeading(block, 3)) {
            const std::string title = HeadingText(*block);
            // "### CommonParameters" and "### WorkflowCommonParameters" describe no parameter.
            if (title.size() < 2 || title[0] != '-') {
                // Clearing the pointer also skips the text below such a heading; it would
                // otherwise end up in the description of the parameter before it.
                current = nullptr;
                continue;
            }
            command.parameters.emplace_back();
            current = &command.parameters.back();
            // "-Path" is stored as "Path"; the check above made sure that at least one character
            // follows the hyphen.
            current->name = std::string(TrimBlanks(title.substr(1)));
        } else if (current) {
            if (IsFactsBlock(*block)) {
                // Runs once for each facts block, so a parameter described by one block per set
                // passes here several times with the same entry.
                ReadParameterFacts(block->literal, *current);
            } else {
                current->description.push_back(block);
            }
        }
    }
}

// INPUTS and OUTPUTS: an entry per "### Type" heading; a paragraph before any heading names
// a type of its own (older pages write "None" that way).
void ReadTypes(const Section& section, std::vector<TypeHelp>& types) {
    // Whether `types` is empty would not do as the test: a paragraph ahead of the headings also
    // adds an entry, and a second such paragraph must become another type, not the description of
    // the first.
    bool underHeading = false;
    for (const Block* block : section.blocks) {
        if (IsHeading(block, 3)) {
            types.push_back(TypeHelp{HeadingText(*block), {}});
            underHeading = true;
        } else if (underHeading) {
            types.back().description.push_back(block);
        } else if (block->kind == Block::kParagraph && !IsBlankOrPlaceholder(block->spans)) {
            types.push_back(TypeHelp{std::string(TrimBlanks(PlainText(*block))), {}});
        }
    }
}

// ALIASES: the items of its lists; its prose ("This cmdlet has the following aliases,")
// names none.
void ReadAliasSection(const Section& section, std::vector<std::string>& aliases) {
    for (const Block* block : section.blocks) {
        // Only lists directly in the section are looked at, and each of their items gives one
        // name.
        if (block->kind != Block::kList) continue;
        for (const Block& item : block->children) {
            const std::string name = PlainText(item);
            if (!name.empty() && !IsPlaceholder(name)) aliases.push_back(name);
        }
    }
}

// Sections may come in any order, and titles not named here are ignored. If a title occurs twice,
// the block fields (synopsis, description, notes, related links) keep the last section, while
// syntax, aliases, examples, parameters, inputs and outputs collect the entries of both.
void ReadCommandPage(const std::vector<Section>& sections, CommandPage& command) {
    for (const Section& section : sections) {
        const std::string& title = section.title;
        if (SameAsciiNoCase(title, "SYNOPSIS")) {
            command.synopsis = section.blocks;
        } else if (SameAsciiNoCase(title, "SYNTAX")) {
            ReadSyntax(section, command);
        } else if (SameAsciiNoCase(title, "ALIASES")) {
            ReadAliasSection(section, command.aliases);
        } else if (SameAsciiNoCase(title, "DESCRIPTION")) {
            command.description = section.blocks;
        } else if (SameAsciiNoCase(title, "EXAMPLES")) {
            ReadExamples(section, command);
        } else if (SameAsciiNoCase(title, "PARAMETERS")) {
            ReadParameters(section, command);
        } else if (SameAsciiNoCase(title, "INPUTS")) {
            ReadTypes(section, command.inputs);
        } else if (SameAsciiNoCase(title, "OUTPUTS")) {
            ReadTypes(section, command.outputs);
        } else if (SameAsciiNoCase(title, "NOTES")) {
            command.notes = section.blocks;
        } else if (SameAsciiNoCase(title, "RELATED LINKS")) {
            command.relatedLinks = section.blocks;
        }
    }
}

// The plain text of the paragraph-like blocks, placeholders left out, joined by one space.
std::string JoinedText(const Blocks& blocks) {
    std::string text;
    for (const Block* block : blocks) {
        if (block->kind == Block::kHeading || block->kind == Block::kHtml) continue;
        std::string plain;
        if (block->kind == Block::kQuote && !block->children.empty()) {
            // The quote's first child is copied because the page's blocks are const here, and
            // taking the marker works on the spans of a block that may change. A label "Note"
            // before the text "Save first" gives "Note: Save first".
            Block first = block->children.front();
            const std::string label = TakeAlertMarker(first.spans);
            plain = (label.empty() ? "" : label + ": ") + PlainText(first);
            for (std::size_t i = 1; i < block->children.size(); ++i)
                plain += " " + PlainText(block->children[i]);
        } else {
            plain = PlainText(*block);
        }
        const std::string_view trimmed = TrimBlanks(plain);
        // Skipped before the space is added, so blank blocks and placeholders leave no double
        // spaces in the result.
        if (trimmed.empty() || IsPlaceholder(trimmed)) continue;
        if (!text.empty()) text += ' ';
        text += trimmed;
    }
    return text;
}

void ReadModulePage(const FrontMatter& front, const Block* title,
                    const std::vector<Section>& sections, ModulePage& module) {
    // The front matter's name is used as written; only a name taken from the title loses its
    // suffix.
    module.name = front.Value("Module Name");
    if (module.name.empty() && title) {
        module.name = HeadingText(*title);
        const std::string_view suffix = " Module";
        // "Foo Module" has 10 characters and the suffix 7, so the last 7 are compared and the name
        // is cut to "Foo". The strict size test keeps a title that is nothing but the suffix from
        // becoming an empty name.
        if (module.name.size() > suffix.size() &&
            SameAsciiNoCase(
                std::string_view(module.name).substr(module.name.size() - suffix.size()), suffix))
            module.name.resize(module.name.size() - suffix.size());
    }
    module.guid = front.Value("Module Guid");
    for (const Section& section : sections) {
        // Every section other than the description is searched for commands, whatever its title,
        // the untitled one below the "#" heading included.
        if (SameAsciiNoCase(section.title, "Description")) {
            module.description = JoinedText(section.blocks);
            continue;
        }
        // The command list: "### [Get-Item](Get-Item.md)" and its synopsis below.
        for (const Block* block : section.blocks) {
            if (IsHeading(block, 3)) {
                module.commands.push_back(ModulePage::Command{HeadingText(*block), {}});
            } else if (!module.commands.empty() && module.commands.back().synopsis.empty() &&
                       block->kind == Block::kParagraph && !IsBlankOrPlaceholder(block->spans)) {
                module.commands.back().synopsis = PlainText(*block);
            }
        }
    }
}

// The order of the tests decides: a known "document type" settles the matter, then come the about
// names, then the module keys. kCommand is what remains, not a finding, which is why ReadHelpPage
// checks the front matter further for that kind.
PageKind KindOf(const FrontMatter& front, const std::string& fileTitle, const std::string& heading,
                const std::vector<Section>& sections) {
    const std::string type = front.Value("document type");
    if (SameAsciiNoCase(type, "cmdlet")) return PageKind::kCommand;
    if (SameAsciiNoCase(type, "module")) return PageKind::kModule;
    if (SameAsciiNoCase(type, "about")) return PageKind::kAbout;
    // Tested before the "about_" prefix, since "About" alone lacks the underscore and would fall
    // through to the later tests.
    if (SameAsciiNoCase(fileTitle, "About") || SameAsciiNoCase(heading, "About topics"))
        return PageKind::kAboutIndex;
    if (StartsWithAsciiNoCase(fileTitle, "about_") ||
        StartsWithAsciiNoCase(front.Value("title"), "about_") ||
        StartsWithAsciiNoCase(heading, "about_"))
        return PageKind::kAbout;
    // A SYNOPSIS section rules out a module page, so a cmdlet page that happens to carry one of
    // the module keys is still read as a cmdlet.
    bool synopsis = false;
    for (const Section& section : sections) synopsis |= SameAsciiNoCase(section.title, "SYNOPSIS");
    if (!synopsis && (front.Find("Module Guid") || front.Find("Download Help Link") ||
                      front.Find("HelpInfoUri")))
        return PageKind::kModule;
    return PageKind::kCommand;
}

// One of these keys is enough, and only its presence counts, not its value.
bool NamesHelp(const FrontMatter& front) {
    for (const char* key : {"external help file", "schema", "document type", "Module Name",
                            "Module Guid", "PlatyPS schema version"}) {
        if (front.Find(key)) return true;
    }
    return false;
}

}  // namespace

// Expects a fresh `page`, because the readers append to its lists. On false, `page` may be partly
// filled and only `problem` is meant to be used.
bool ReadHelpPage(std::string_view text, std::string_view fileName, HelpPage& page,
                  SourceProblem& problem) {
    if (TrimBlanks(text).empty()) {
        problem = SourceProblem{SourceProblem::kNotHelpPage, kEmptyFile, 0, 0};
        return false;
    }
    if (!ReadFrontMatter(text, page.front, problem)) return false;
    const FrontMatter& front = page.front;
    // Parsing gets the line on which the body starts, so that block lines count from the top of
    // the file and not from the end of the front matter.
    ParseDocument(text.substr(front.bodyOffset), front.bodyLine, page.document);
    const std::vector<Section> sections = SplitSections(page.document);
    const Block* title = FirstTitle(page.document);
    const std::string heading = title ? HeadingText(*title) : std::string();
    const std::string fileTitle = FileTitle(fileName);

    page.kind = KindOf(front, fileTitle, heading, sections);
    // The other kinds were recognized by a positive sign and skip these checks: "about_Foo.md" is
    // accepted without any front matter.
    if (page.kind == PageKind::kCommand) {
        // A markdown file of any other kind (a read-me, a change log) has no front matter
        // naming help, and is no cmdlet page either.
        if (!front.present) {
            problem = SourceProblem{SourceProblem::kNotHelpPage, kNoFrontMatter, 1, 1};
            return false;
        }
        if (!NamesHelp(front)) {
            problem = SourceProblem{SourceProblem::kNotHelpPage, kNoHelpKeys, 1, 1};
            return false;
        }
    }
    switch (page.kind) {
        case PageKind::kCommand: {
            CommandPage& command = page.command;
            // The heading goes before the front matter's "title", so a page without a "#" heading
            // can still have a name. The line then falls back to the start of the body.
            command.name = heading.empty() ? front.Value("title") : heading;
            command.line = title ? title->line : front.bodyLine;
            if (command.name.empty()) {
                problem =
                    SourceProblem{SourceProblem::kIncompletePage, kNoTitle, front.bodyLine, 1};
                return false;
            }
            bool synopsis = false;
            // KindOf does not demand this section: "document type: cmdlet" or any help key leads
            // here without one.
            for (const Section& section : sections)
                synopsis |= SameAsciiNoCase(section.title, "SYNOPSIS");
            if (!synopsis) {
                problem =
                    SourceProblem{SourceProblem::kIncompletePage, kNoSynopsis, command.line, 1};
                return false;
            }
            command.helpFile = front.Value("external help file");
            command.onlineUri = front.Value("online version");
            if (command.onlineUri.empty()) command.onlineUri = front.Value("HelpUri");
            // Front matter names come first and those of an ALIASES section are added behind them.
            // Nothing here removes a name given in both places.
            ReadFrontMatterAliases(front, command.aliases);
            ReadCommandPage(sections, command);
            break;
        }
        case PageKind::kModule:
            ReadModulePage(front, title, sections, page.module);
            break;
        case PageKind::kAbout: {
            AboutPage& about = page.about;
            about.title = heading;
            // The file's name wins if it has the prefix, so a heading worded differently does not
            // change the topic: "about_Foo.md" titled "About Foo" gives "about_Foo".
            about.topic = StartsWithAsciiNoCase(fileTitle, "about_") ? fileTitle
                          : !front.Value("title").empty()            ? front.Value("title")
                                                                     : heading;
            about.shortDescription = front.Value("description");
            // With no title to wait for, the whole body belongs to the topic. With one, blocks
            // above it are dropped, and a second "#" heading further down is kept as content.
            bool afterTitle = title == nullptr;
            for (const Block& block : page.document.blocks) {
                if (&block == title) {
                    afterTitle = true;
                } else if (afterTitle) {
                    about.blocks.push_back(&block);
                }
            }
            break;
        }
        // An index carries nothing but its kind; the caller gets true and finds the other parts of
        // the page unfilled.
        case PageKind::kAboutIndex:
            break;
    }
    return true;
}

}  // namespace markdown
}  // namespace pshelp
