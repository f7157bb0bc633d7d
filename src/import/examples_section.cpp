// examples_section.cpp: the Examples section: per example its title, the introduction run
// together in front of the code block, and the remarks as paragraphs.
#include "htmlpage/help_page.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

namespace {

// The title and both line breaks are written for every example; introduction, code and remarks
// only when their element exists, so a sparse example still ends as a closed paragraph.
void AppendExample(const COXParserElement& example, String& result) {
    AppendLiteral(result, kIndentedParagraphOpen);
    AppendElementText(result, example, u"maml:title");
    AppendLiteral(result, kLineBreak);
    if (const COXParserElement* introduction = example.FindElement(u"maml:introduction", false)) {
        AppendJoinedParagraphs(result, *introduction);
    }
    // Opening and closing markup share one branch, so a missing dev:code leaves no unmatched half
    // behind.
    if (const COXParserElement* code = example.FindElement(u"dev:code", false)) {
        AppendLiteral(result, kCodeOpen);
        AppendFoundText(result, code);
        AppendLiteral(result, kCodeClose);
    }
    AppendLiteral(result, kLineBreak);
    if (const COXParserElement* remarks = example.FindElement(u"dev:remarks", false)) {
        AppendParagraphs(result, *remarks);
    }
    AppendLiteral(result, kParagraphClose);
}

}  // namespace

void AppendExamples(String& result, const COXParserElement& command) {
    // The length on entry lets the end of the method see whether anything was added: a missing
    // command:examples and one without command:example children both leave it unchanged and get
    // kEmptySection.
    const std::size_t start = result.size();
    if (const COXParserElement* examples = command.FindElement(u"command:examples", false)) {
        ForEachChildElement(
            *examples, u"command:example",
            [&result](const COXParserElement& example) { AppendExample(example, result); });
    }
    if (result.size() == start) result += kEmptySection;
}

}  // namespace pshelp
