// maml_tree.cpp: the "command:command" element of a cmdlet page: details, description,
// syntax, parameters, input and return types, alerts, examples and related links, named as
// MAML names them.
#include "import/markdown/maml_tree.h"

#include <string>

#include "import/markdown/md_text.h"

namespace pshelp {
namespace markdown {

namespace {

TreeNode AppendElement(COXDocumentBuilder& tree, TreeNode parent, const char* name) {
    return tree.AppendElement(parent, name);
}

void SetAttribute(COXDocumentBuilder& tree, TreeNode element, const char* name,
                  std::string_view value) {
    // The scan comes first so that the usual value, with nothing to escape, goes in without making
    // a new string.
    if (FirstEscaped(value) == std::string_view::npos) {
        tree.AppendAttribute(element, name, value);
    } else {
        tree.AppendAttribute(element, name, EscapedText(value));
    }
}

// A child element holding `text` escaped; text that needs no escaping is not copied.
TreeNode AppendEscapedTextElement(COXDocumentBuilder& tree, TreeNode parent, const char* name,
                                  std::string_view text) {
    if (FirstEscaped(text) == std::string_view::npos)
        return AppendTextElement(tree, parent, name, text);
    return AppendTextElement(tree, parent, name, EscapedText(text));
}

// The named element is made even when the blocks give no paragraphs. An empty synopsis, for
// instance, still leaves an empty "maml:description".
void AppendParagraphsIn(COXDocumentBuilder& tree, TreeNode parent, const char* name,
                        const Blocks& blocks) {
    AppendParagraphElements(tree, AppendElement(tree, parent, name), blocks);
}

// Decides whether a position can be used as a number. "", "named" and "-1" are all refused, and
// AppendSyntax then counts for itself.
bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Names are compared without regard to ASCII case, and the first match wins. The pointer leads
// into the page's own list, so it holds only while that list is unchanged; null means the page
// does not describe the parameter.
const ParameterHelp* FindParameter(const CommandPage& page, const std::string& name) {
    for (const ParameterHelp& parameter : page.parameters) {
        if (SameAsciiNoCase(parameter.name, name)) return &parameter;
    }
    return nullptr;
}

// The set name of a syntax heading: "Items (Default)" is the set "Items".
std::string SetNameOf(const std::string& heading) {
    std::string_view name = TrimBlanks(heading);
    const std::string_view mark = "(Default)";
    // The heading must be longer than the mark, so one that is just "(Default)" keeps it as its
    // name. For "Items (Default)" the last 9 of 15 characters go, and the blank left at the end is
    // trimmed.
    if (name.size() > mark.size() && SameAsciiNoCase(name.substr(name.size() - mark.size()), mark))
        name = TrimBlanks(name.substr(0, name.size() - mark.size()));
    return std::string(name);
}

// The position a parameter's facts give it in a set, or "" when they give none.
std::string FactsPosition(const ParameterHelp* parameter, const std::string& set) {
    if (!parameter) return {};
    const ParameterSetFacts* all = nullptr;
    // The set's own facts win wherever they stand, so the search goes on after facts for all sets
    // are found. With "(All)" at 0 followed by "Items" at 1, "items" gives 1 and "Other" gives 0.
    // A match is final even when its position is empty.
    for (const ParameterSetFacts& facts : parameter->sets) {
        if (SameAsciiNoCase(facts.set, set)) return facts.position;
        if (!all && (facts.set == "(All)" || facts.set == "__AllParameterSets")) all = &facts;
    }
    if (all) return all->position;
    // Neither the set nor all sets were named, so the first set's facts stand in.
    return parameter->sets.empty() ? std::string() : parameter->sets.front().position;
}

void AppendSyntax(COXDocumentBuilder& tree, TreeNode command, const CommandPage& page) {
    if (page.syntax.empty()) return;
    const TreeNode syntax = AppendElement(tree, command, "command:syntax");
    for (const SyntaxItem& item : page.syntax) {
        const TreeNode line = AppendElement(tree, syntax, "command:syntaxItem");
        AppendEscapedTextElement(tree, line, "maml:name",
                                 item.command.empty() ? page.name : item.command);
        const std::string set = SetNameOf(item.setName);
        // Counts the positional parameters of this line alone, as the position for those whose
        // facts give no number.
        int positional = 0;
        for (const SyntaxParameter& parameter : item.parameters) {
            const TreeNode element = AppendElement(tree, line, "command:parameter");
            SetAttribute(tree, element, "required", parameter.required ? "true" : "false");
            std::string position = "named";
            if (parameter.positional) {
                position = FactsPosition(FindParameter(page, parameter.name), set);
                if (!IsDigits(position)) position = std::to_string(positional);
                // The count goes up even when the facts gave the number, so it stays the
                // parameter's place among the positional ones. Facts of "0", "" and "named" give
                // 0, 1 and 2.
                ++positional;
            }
            SetAttribute(tree, element, "position", position);
            AppendEscapedTextElement(tree, element, "maml:name", parameter.name);
            if (!parameter.type.empty()) {
                const TreeNode value = AppendEscapedTextElement(
                    tree, element, "command:parameterValue", parameter.type);
                // This says that the value is required when the parameter is used, which is apart
                // from the parameter's own "required" above.
                SetAttribute(tree, value, "required", "true");
            }
        }
    }
}

void AppendParameters(COXDocumentBuilder& tree, TreeNode command, const CommandPage& page) {
    if (page.parameters.empty()) return;
    const TreeNode parameters = AppendElement(tree, command, "command:parameters");
    for (const ParameterHelp& parameter : page.parameters) {
        // A parameter marked DontShow is one its command hides from help.
        if (parameter.dontShow) continue;
        const TreeNode element = AppendElement(tree, parameters, "command:parameter");
        if (parameter.hasFacts) {
            // Relies on hasFacts being set only when there is at least one set, as front() of an
            // empty vector is undefined. The attributes describe the first set; a parameter
            // without facts gets none of them.
            const ParameterSetFacts& facts = parameter.sets.front();
            // A fact the page leaves empty gives no attribute at all, not an empty one. Aliases
            // differ: they are always written here, with "none" for an empty list.
            if (!facts.required.empty()) SetAttribute(tree, element, "required", facts.required);
            if (!parameter.globbing.empty())
                SetAttribute(tree, element, "globbing", parameter.globbing);
            if (!facts.pipelineInput.empty())
                SetAttribute(tree, element, "pipelineInput", facts.pipelineInput);
            if (!facts.position.empty()) SetAttribute(tree, element, "position", facts.position);
            std::string aliases;
            for (const std::string& alias : parameter.aliases)
                aliases += (aliases.empty() ? "" : ", ") + alias;
            SetAttribute(tree, element, "aliases", aliases.empty() ? "none" : aliases);
        }
        AppendEscapedTextElement(tree, element, "maml:name", parameter.name);
        AppendParagraphsIn(tree, element, "maml:description", parameter.description);
        if (!parameter.type.empty()) {
            const TreeNode value =
                AppendEscapedTextElement(tree, element, "command:parameterValue", parameter.type);
            // The parameter may have a type but no sets, so the list is checked before its first
            // entry is read.
            SetAttribute(tree, value, "required",
                         parameter.sets.empty() ? "false" : parameter.sets.front().required);
            const TreeNode type = AppendElement(tree, element, "dev:type");
            AppendEscapedTextElement(tree, type, "maml:name", parameter.type);
        }
        if (!parameter.defaultValue.empty()) {
            AppendEscapedTextElement(tree, element, "dev:defaultValue", parameter.defaultValue);
        }
    }
}

// The page's own paragraphs are its type's description, where the page shows it.
void AppendTypes(COXDocumentBuilder& tree, TreeNode command, const char* container,
                 const char* entry, const std::vector<TypeHelp>& types) {
    // Input and return types have the same shape and differ only in the two element names passed
    // in. Each type gets an entry of its own, with "dev:type" inside it holding the name and
    // description.
    if (types.empty()) return;
    const TreeNode list = AppendElement(tree, command, container);
    for (const TypeHelp& help : types) {
        const TreeNode type = AppendElement(tree, AppendElement(tree, list, entry), "dev:type");
        AppendEscapedTextElement(tree, type, "maml:name", help.name);
        AppendParagraphsIn(tree, type, "maml:description", help.description);
    }
}

void AppendNotes(COXDocumentBuilder& tree, TreeNode command, const CommandPage& page) {
    if (page.notes.empty()) return;
    // All the notes go into a single alert, one paragraph after another.
    const TreeNode alerts = AppendElement(tree, command, "maml:alertSet");
    AppendParagraphsIn(tree, alerts, "maml:alert", page.notes);
}

// A placeholder or blank code block does not count as the example's code. It stays among the other
// blocks, where the paragraph writer drops it.
bool IsCodeBlock(const Block* block) {
    return block->kind == Block::kCode && !IsPlaceholder(block->literal) &&
           !TrimBlanks(block->literal).empty();
}

// The text before the first code block is the introduction, its paragraphs one to a line;
// the first code block is the example's code; the rest, further code blocks included, its
// remarks. An example without code has remarks only.
void AppendExample(COXDocumentBuilder& tree, TreeNode examples, const ExampleHelp& help) {
    const TreeNode example = AppendElement(tree, examples, "command:example");
    AppendEscapedTextElement(tree, example, "maml:title", help.title);
    // Ends as the index of the first real code block, or as the size of the content when there is
    // none.
    std::size_t code = 0;
    while (code < help.content.size() && !IsCodeBlock(help.content[code])) ++code;
    if (code == help.content.size()) {
        AppendParagraphsIn(tree, example, "dev:remarks", help.content);
        return;
    }
    // Blocks holds pointers, so these part lists copy no block. When the code comes first the
    // range is empty, and the introduction is still made, without paragraphs.
    AppendParagraphElements(tree, AppendElement(tree, example, "maml:introduction"),
                            Blocks(help.content.begin(), help.content.begin() + code),
                            ParagraphEnds::kLineBreaks);
    // A view into the block's literal. Only the line ends at its end are cut, so the code keeps
    // its indentation and inner blank lines.
    std::string_view text = help.content[code]->literal;
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    AppendEscapedTextElement(tree, example, "dev:code", text);
    AppendParagraphsIn(tree, example, "dev:remarks",
                       Blocks(help.content.begin() + code + 1, help.content.end()));
}

// Every link of the blocks in order, spans within spans included.
void CollectLinks(COXDocumentBuilder& tree, TreeNode links, const Block& block) {
    // Covers this block's own spans only; each child block decides for itself in its own call.
    bool any = false;
    for (std::size_t i = 0; i < block.spans.size(); ++i) {
        if (block.spans[i].kind != Span::kLinkOpen) continue;
        const std::string_view address = block.spans[i].text;
        std::vector<Span> inner;
        int depth = 1;
        // Moves the outer loop's index as well, so the search goes on after the closing span. The
        // depth makes a nested link's close end that link and not the outer one. Without a close,
        // the rest of the spans belong to the link.
        for (++i; i < block.spans.size(); ++i) {
            if (block.spans[i].kind == Span::kLinkOpen) ++depth;
            if (block.spans[i].kind == Span::kLinkClose && --depth == 0) break;
            inner.push_back(block.spans[i]);
        }
        // TrimBlanks returns a view of the temporary PlainText makes, so it has to be copied into
        // a string within this statement.
        const std::string text(TrimBlanks(PlainText(inner)));
        if (text.empty()) continue;
        const TreeNode link = AppendElement(tree, links, "maml:navigationLink");
        AppendEscapedTextElement(tree, link, "maml:linkText", text);
        // A link to anything but a web address, such as another page's file, keeps its text and
        // gets an empty address.
        AppendTextElement(tree, link, "maml:uri",
                          IsWebAddress(address) ? EscapedText(address) : std::string());
        any = true;
    }
    // A line naming a command or topic without a link is a link to it all the same.
    if (!any && (block.kind == Block::kParagraph) && !IsBlankOrPlaceholder(block.spans)) {
        const TreeNode link = AppendElement(tree, links, "maml:navigationLink");
        AppendTextElement(tree, link, "maml:linkText",
                          EscapedText(TrimBlanks(PlainText(block.spans))));
        AppendTextElement(tree, link, "maml:uri", {});
    }
    // A list is reached this way: it has no spans itself, and the paragraphs inside its items are
    // handled one by one, each giving its links or its plain name.
    for (const Block& child : block.children) CollectLinks(tree, links, child);
}

void AppendRelatedLinks(COXDocumentBuilder& tree, TreeNode command, const CommandPage& page) {
    if (page.onlineUri.empty() && page.relatedLinks.empty()) return;
    const TreeNode links = AppendElement(tree, command, "maml:relatedLinks");
    // The online version comes first among the links, and only when it is a web address.
    if (!page.onlineUri.empty() && IsWebAddress(page.onlineUri)) {
        const TreeNode link = AppendElement(tree, links, "maml:navigationLink");
        AppendTextElement(tree, link, "maml:linkText", "Online Version:");
        AppendEscapedTextElement(tree, link, "maml:uri", page.onlineUri);
    }
    for (const Block* block : page.relatedLinks) CollectLinks(tree, links, *block);
}

}  // namespace

const COXParserElement& BuildCommandElement(const CommandPage& page, COXParser& parser) {
    COXDocumentBuilder tree(parser);
    // Children stand in the tree in the order they are appended, so the order of the calls below
    // is the order of the command's parts.
    const TreeNode command = AppendElement(tree, tree.Root(), "command:command");
    const TreeNode details = AppendElement(tree, command, "command:details");
    AppendEscapedTextElement(tree, details, "command:name", page.name);
    // The synopsis is the description inside the details; the page's full description is an
    // element of the same name directly under the command.
    AppendParagraphsIn(tree, details, "maml:description", page.synopsis);
    AppendParagraphsIn(tree, command, "maml:description", page.description);
    AppendSyntax(tree, command, page);
    AppendParameters(tree, command, page);
    AppendTypes(tree, command, "command:inputTypes", "command:inputType", page.inputs);
    AppendTypes(tree, command, "command:returnValues", "command:returnValue", page.outputs);
    AppendNotes(tree, command, page);
    // The check is made here because AppendExample writes one example at a time; the other parts
    // check for an empty list themselves.
    if (!page.examples.empty()) {
        const TreeNode examples = AppendElement(tree, command, "command:examples");
        for (const ExampleHelp& example : page.examples) AppendExample(tree, examples, example);
    }
    AppendRelatedLinks(tree, command, page);
    // The command element is the first thing appended to the root, which makes it object 0.
    // Anything put under the root ahead of it would be returned in its place, and the cast would
    // be wrong if that were not an element.
    return *static_cast<const COXParserElement*>(parser.Root()->Object(0));
}

}  // namespace markdown
}  // namespace pshelp
