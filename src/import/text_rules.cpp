// text_rules.cpp: the text operations every section writer shares: trimming, the text of
// an element at a path, paragraphs, and the link forms.
#include "import/maml_sections.h"
#include "import/page_frame.h"
#include "text/case.h"
#include "text/char_class.h"

namespace pshelp {

namespace {

const char16_t kParagraphOpen[] = u"<P CLASS=\"indented\">";
const char16_t kParagraphClose[] = u"</P>\n";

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

void AppendParagraphs(String& out, const COXParserElement& element) {
    const int count = element.NumObjects();
    for (int i = 0; i < count; ++i) {
        const COXParserObject* object = element.Object(i);
        if (object->GetType() != COXParserObject::ELEMENT) continue;
        const auto& child = static_cast<const COXParserElement&>(*object);
        if (!child.HasName(u"maml:para") && !child.HasName(u"para")) continue;
        const COXParserObject* first = child.Object(0);
        if (!IsText(first)) continue;
        AppendLiteral(out, kParagraphOpen);
        first->AppendTrimmedText(out);
        AppendLiteral(out, kParagraphClose);
    }
}

void AppendJoinedParagraphs(String& out, const COXParserElement& element) {
    ForEachChildElement(element, u"maml:para",
                        [&out](const COXParserElement& para) { AppendFirstText(out, &para); });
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
    AppendLiteral(out, u"<a href=\"QuendraHelp://");
    AppendHrefValue(out, name);
    AppendLiteral(out, u"\">");
    out += name;
    AppendLiteral(out, u"</a>");
}

}  // namespace pshelp
