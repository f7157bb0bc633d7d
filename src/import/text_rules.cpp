// text_rules.cpp: the text operations every section writer shares: trimming, the text of
// an element at a path, paragraphs, and the link forms.
#include <vector>

#include "htmlpage/help_page.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"
#include "text/case.h"
#include "text/char_class.h"

namespace pshelp {

namespace {

bool IsText(const COXParserObject* object) {
    return object && object->GetType() == COXParserObject::TEXT;
}

}  // namespace

String TrimText(const String& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && text::IsXmlBlank(text[start])) ++start;
    while (end > start && text::IsXmlBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

void AppendTrimmed(String& out, const String& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && text::IsXmlBlank(text[start])) ++start;
    while (end > start && text::IsXmlBlank(text[end - 1])) --end;
    out.append(text, start, end - start);
}

bool NameIs(const String& name, const char16_t* literal) {
    std::size_t i = 0;
    for (; i < name.size(); ++i) {
        const char16_t c = literal[i];
        if (c == u'\0') return false;
        if (!text::SameNoCase(name[i], c)) return false;
    }
    return literal[i] == u'\0';
}

bool AppendFirstText(String& out, const COXParserElement* element) {
    if (!element) return false;
    const COXParserObject* first = element->Object(0);
    if (!IsText(first)) return false;
    first->AppendTrimmedText(out);
    return true;
}

bool GetFirstText(const COXParserElement* element, String& text) {
    String taken;
    if (!AppendFirstText(taken, element)) return false;
    text = std::move(taken);
    return true;
}

void AppendElementText(String& out, const COXParserElement& element, const char16_t* path) {
    AppendFoundText(out, element.FindElement(path, false));
}

void AppendFoundText(String& out, const COXParserElement* found) {
    if (!found) return;
    const COXParserObject* taken = found->Object(0);
    if (!IsText(taken)) {
        if (!taken) return;
        taken = found->Object(1);
        if (!IsText(taken)) return;
    }
    taken->AppendTrimmedText(out);
}

String GetElementText(const COXParserElement& element, const char16_t* path) {
    String text;
    AppendElementText(text, element, path);
    return text;
}

namespace {

void AppendWebLink(String& out, const String& address, const String& text) {
    AppendLiteral(out, kLinkOpen);
    AppendHrefValue(out, address);
    AppendLiteral(out, kLinkTextOpen);
    out += text;
    AppendLiteral(out, kLinkClose);
}

// The content of a paragraph, untrimmed: its texts as the parser gives them, an inline
// navigation link as a web link (or its link text alone when it has no address: a help
// link would name an item that does not exist), any other element by the same rule. The
// walk keeps its own stack: nesting as deep as the parser allows must not exhaust the
// call stack.
void AppendParagraphContent(String& out, const COXParserElement& para) {
    struct Level {
        const COXParserElement* element;
        int next;
    };
    std::vector<Level> stack{{&para, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next >= level.element->NumObjects()) {
            stack.pop_back();
            continue;
        }
        const COXParserObject* object = level.element->Object(level.next++);
        if (object->GetType() == COXParserObject::TEXT) {
            out += object->GetText();
            continue;
        }
        if (object->GetType() != COXParserObject::ELEMENT) continue;
        const auto& child = static_cast<const COXParserElement&>(*object);
        if (child.HasName(u"maml:navigationLink") && child.HasChildElement(u"maml:linkText")) {
            const String text = GetElementText(child, u"maml:linkText");
            const String address = GetElementText(child, u"maml:uri");
            if (address.empty()) {
                out += text;
            } else {
                AppendWebLink(out, address, text);
            }
            continue;
        }
        stack.push_back({&child, 0});
    }
}

// Appends the trimmed content of a paragraph; false when it is empty.
bool AppendParagraph(String& out, const COXParserElement& para) {
    const std::size_t start = out.size();
    const COXParserObject* first = para.Object(0);
    if (para.NumObjects() == 1 && IsText(first)) {
        first->AppendTrimmedText(out);  // the common paragraph of one text
    } else {
        String content;
        AppendParagraphContent(content, para);
        AppendTrimmed(out, content);
    }
    return out.size() > start;
}

}  // namespace

void AppendParagraphs(String& out, const COXParserElement& element) {
    const int count = element.NumObjects();
    for (int i = 0; i < count; ++i) {
        const COXParserObject* object = element.Object(i);
        if (object->GetType() != COXParserObject::ELEMENT) continue;
        const auto& child = static_cast<const COXParserElement&>(*object);
        if (!child.HasName(u"maml:para") && !child.HasName(u"para")) continue;
        const std::size_t start = out.size();
        AppendLiteral(out, kIndentedParagraphOpen);
        if (AppendParagraph(out, child)) {
            AppendLiteral(out, kParagraphEnd);
        } else {
            out.resize(start);
        }
    }
}

void AppendJoinedParagraphs(String& out, const COXParserElement& element) {
    ForEachChildElement(element, u"maml:para",
                        [&out](const COXParserElement& para) { AppendParagraph(out, para); });
}

void AppendHrefValue(String& out, const String& value) {
    std::size_t start = 0;
    for (std::size_t quote = value.find(u'"'); quote != String::npos;
         quote = value.find(u'"', start)) {
        out.append(value, start, quote - start);
        AppendLiteral(out, u"&quot;");
        start = quote + 1;
    }
    out.append(value, start, String::npos);
}

void AppendHelpLink(String& out, const String& name) {
    AppendLiteral(out, kLinkOpen);
    AppendLiteral(out, kHelpLinkScheme);
    AppendHrefValue(out, name);
    AppendLiteral(out, kLinkTextOpen);
    out += name;
    AppendLiteral(out, kLinkClose);
}

}  // namespace pshelp
