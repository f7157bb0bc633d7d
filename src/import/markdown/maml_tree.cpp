// maml_tree.cpp: the "command:command" element of a cmdlet page: details, description,
// syntax, parameters, input and return types, alerts, examples and related links, named as
// MAML names them.
#include "import/markdown/maml_tree.h"

#include <string>

#include "import/markdown/md_text.h"
#include "text/utf8.h"

namespace pshelp {
namespace markdown {

namespace {

std::unique_ptr<COXParserElement> NewElement(const char16_t* name) {
    return std::make_unique<COXParserElement>(String(name));
}

COXParserElement& AppendElement(COXParserElement& parent, const char16_t* name) {
    auto element = NewElement(name);
    COXParserElement& added = *element;
    parent.AddObject(std::move(element));
    return added;
}

void SetAttribute(COXParserElement& element, const char16_t* name, const std::string& value) {
    element.AddAttribute(std::make_unique<COXAttribute>(String(name), EscapedText(value)));
}

void AppendParagraphsIn(COXParserElement& parent, const char16_t* name, const Blocks& blocks) {
    AppendParagraphElements(AppendElement(parent, name), blocks);
}

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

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
    if (name.size() > mark.size() && SameAsciiNoCase(name.substr(name.size() - mark.size()), mark))
        name = TrimBlanks(name.substr(0, name.size() - mark.size()));
    return std::string(name);
}

// The position a parameter's facts give it in a set, or "" when they give none.
std::string FactsPosition(const ParameterHelp* parameter, const std::string& set) {
    if (!parameter) return {};
    const ParameterSetFacts* all = nullptr;
    for (const ParameterSetFacts& facts : parameter->sets) {
        if (SameAsciiNoCase(facts.set, set)) return facts.position;
        if (!all && (facts.set == "(All)" || facts.set == "__AllParameterSets")) all = &facts;
    }
    if (all) return all->position;
    return parameter->sets.empty() ? std::string() : parameter->sets.front().position;
}

void AppendSyntax(COXParserElement& command, const CommandPage& page) {
    if (page.syntax.empty()) return;
    COXParserElement& syntax = AppendElement(command, u"command:syntax");
    for (const SyntaxItem& item : page.syntax) {
        COXParserElement& line = AppendElement(syntax, u"command:syntaxItem");
        AppendTextElement(line, u"maml:name",
                          EscapedText(item.command.empty() ? page.name : item.command));
        const std::string set = SetNameOf(item.setName);
        int positional = 0;
        for (const SyntaxParameter& parameter : item.parameters) {
            COXParserElement& element = AppendElement(line, u"command:parameter");
            SetAttribute(element, u"required", parameter.required ? "true" : "false");
            std::string position = "named";
            if (parameter.positional) {
                position = FactsPosition(FindParameter(page, parameter.name), set);
                if (!IsDigits(position)) position = std::to_string(positional);
                ++positional;
            }
            SetAttribute(element, u"position", position);
            AppendTextElement(element, u"maml:name", EscapedText(parameter.name));
            if (!parameter.type.empty()) {
                COXParserElement& value = AppendTextElement(element, u"command:parameterValue",
                                                            EscapedText(parameter.type));
                SetAttribute(value, u"required", "true");
            }
        }
    }
}

void AppendParameters(COXParserElement& command, const CommandPage& page) {
    if (page.parameters.empty()) return;
    COXParserElement& parameters = AppendElement(command, u"command:parameters");
    for (const ParameterHelp& parameter : page.parameters) {
        // A parameter marked DontShow is one its command hides from help.
        if (parameter.dontShow) continue;
        COXParserElement& element = AppendElement(parameters, u"command:parameter");
        if (parameter.hasFacts) {
            const ParameterSetFacts& facts = parameter.sets.front();
            if (!facts.required.empty()) SetAttribute(element, u"required", facts.required);
            if (!parameter.globbing.empty()) SetAttribute(element, u"globbing", parameter.globbing);
            if (!facts.pipelineInput.empty())
                SetAttribute(element, u"pipelineInput", facts.pipelineInput);
            if (!facts.position.empty()) SetAttribute(element, u"position", facts.position);
            std::string aliases;
            for (const std::string& alias : parameter.aliases)
                aliases += (aliases.empty() ? "" : ", ") + alias;
            SetAttribute(element, u"aliases", aliases.empty() ? "none" : aliases);
        }
        AppendTextElement(element, u"maml:name", EscapedText(parameter.name));
        AppendParagraphsIn(element, u"maml:description", parameter.description);
        if (!parameter.type.empty()) {
            COXParserElement& value =
                AppendTextElement(element, u"command:parameterValue", EscapedText(parameter.type));
            SetAttribute(value, u"required",
                         parameter.sets.empty() ? "false" : parameter.sets.front().required);
            COXParserElement& type = AppendElement(element, u"dev:type");
            AppendTextElement(type, u"maml:name", EscapedText(parameter.type));
        }
        if (!parameter.defaultValue.empty())
            AppendTextElement(element, u"dev:defaultValue", EscapedText(parameter.defaultValue));
    }
}

// The page's own paragraphs are its type's description, where the page shows it.
void AppendTypes(COXParserElement& command, const char16_t* container, const char16_t* entry,
                 const std::vector<TypeHelp>& types) {
    if (types.empty()) return;
    COXParserElement& list = AppendElement(command, container);
    for (const TypeHelp& help : types) {
        COXParserElement& type = AppendElement(AppendElement(list, entry), u"dev:type");
        AppendTextElement(type, u"maml:name", EscapedText(help.name));
        AppendParagraphsIn(type, u"maml:description", help.description);
    }
}

void AppendNotes(COXParserElement& command, const CommandPage& page) {
    if (page.notes.empty()) return;
    COXParserElement& alerts = AppendElement(command, u"maml:alertSet");
    AppendParagraphsIn(alerts, u"maml:alert", page.notes);
}

bool IsCodeBlock(const Block* block) {
    return block->kind == Block::kCode && !IsPlaceholder(block->literal) &&
           !TrimBlanks(block->literal).empty();
}

// The text before the first code block is the introduction, its paragraphs one to a line;
// the first code block is the example's code; the rest, further code blocks included, its
// remarks. An example without code has remarks only.
void AppendExample(COXParserElement& examples, const ExampleHelp& help) {
    COXParserElement& example = AppendElement(examples, u"command:example");
    AppendTextElement(example, u"maml:title", EscapedText(help.title));
    std::size_t code = 0;
    while (code < help.content.size() && !IsCodeBlock(help.content[code])) ++code;
    if (code == help.content.size()) {
        AppendParagraphsIn(example, u"dev:remarks", help.content);
        return;
    }
    COXParserElement& introduction = AppendElement(example, u"maml:introduction");
    AppendParagraphElements(introduction,
                            Blocks(help.content.begin(), help.content.begin() + code));
    // The page runs the introduction's paragraphs together: each but the last ends its line.
    for (int i = 0; i + 1 < introduction.NumObjects(); ++i) {
        auto* para = static_cast<COXParserElement*>(introduction.Object(i));
        auto lineEnd = std::make_unique<COXParserObject>(COXParserObject::TEXT);
        lineEnd->SetText(u"<BR>");
        para->AddObject(std::move(lineEnd));
    }
    std::string_view text = help.content[code]->literal;
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    AppendTextElement(example, u"dev:code", EscapedText(text));
    AppendParagraphsIn(example, u"dev:remarks",
                       Blocks(help.content.begin() + code + 1, help.content.end()));
}

// Every link of the blocks in order, spans within spans included.
void CollectLinks(const Block& block, COXParserElement& links) {
    bool any = false;
    for (std::size_t i = 0; i < block.spans.size(); ++i) {
        if (block.spans[i].kind != Span::kLinkOpen) continue;
        const std::string& address = block.spans[i].text;
        std::vector<Span> inner;
        int depth = 1;
        for (++i; i < block.spans.size(); ++i) {
            if (block.spans[i].kind == Span::kLinkOpen) ++depth;
            if (block.spans[i].kind == Span::kLinkClose && --depth == 0) break;
            inner.push_back(block.spans[i]);
        }
        const std::string text(TrimBlanks(PlainText(inner)));
        if (text.empty()) continue;
        COXParserElement& link = AppendElement(links, u"maml:navigationLink");
        AppendTextElement(link, u"maml:linkText", EscapedText(text));
        AppendTextElement(link, u"maml:uri",
                          IsWebAddress(address) ? EscapedText(address) : String());
        any = true;
    }
    // A line naming a command or topic without a link is a link to it all the same.
    if (!any && (block.kind == Block::kParagraph) && !IsBlankOrPlaceholder(block.spans)) {
        COXParserElement& link = AppendElement(links, u"maml:navigationLink");
        AppendTextElement(link, u"maml:linkText", EscapedText(TrimBlanks(PlainText(block.spans))));
        AppendTextElement(link, u"maml:uri", String());
    }
    for (const Block& child : block.children) CollectLinks(child, links);
}

void AppendRelatedLinks(COXParserElement& command, const CommandPage& page) {
    if (page.onlineUri.empty() && page.relatedLinks.empty()) return;
    COXParserElement& links = AppendElement(command, u"maml:relatedLinks");
    if (!page.onlineUri.empty() && IsWebAddress(page.onlineUri)) {
        COXParserElement& link = AppendElement(links, u"maml:navigationLink");
        AppendTextElement(link, u"maml:linkText", u"Online Version:");
        AppendTextElement(link, u"maml:uri", EscapedText(page.onlineUri));
    }
    for (const Block* block : page.relatedLinks) CollectLinks(*block, links);
}

}  // namespace

std::unique_ptr<COXParserElement> BuildCommandElement(const CommandPage& page) {
    auto command = NewElement(u"command:command");
    COXParserElement& details = AppendElement(*command, u"command:details");
    AppendTextElement(details, u"command:name", EscapedText(page.name));
    AppendParagraphsIn(details, u"maml:description", page.synopsis);
    AppendParagraphsIn(*command, u"maml:description", page.description);
    AppendSyntax(*command, page);
    AppendParameters(*command, page);
    AppendTypes(*command, u"command:inputTypes", u"command:inputType", page.inputs);
    AppendTypes(*command, u"command:returnValues", u"command:returnValue", page.outputs);
    AppendNotes(*command, page);
    if (!page.examples.empty()) {
        COXParserElement& examples = AppendElement(*command, u"command:examples");
        for (const ExampleHelp& example : page.examples) AppendExample(examples, example);
    }
    AppendRelatedLinks(*command, page);
    return command;
}

}  // namespace markdown
}  // namespace pshelp
