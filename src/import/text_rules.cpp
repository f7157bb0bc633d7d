// text_rules.cpp: the text operations every section writer shares: trimming, the text of
// an element at a path, paragraphs, and the link forms.
#include "import/maml_sections.h"
#include "platform/platform.h"

namespace pshelp {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

const char16_t kParagraphOpen[] = u"<P CLASS=\"indented\">";
const char16_t kParagraphClose[] = u"</P>\n";

bool IsText(const COXParserObject* object) {
    return object && object->GetType() == COXParserObject::TEXT;
}

}  // namespace

String TrimText(const String& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

bool NameIs(const String& name, const char16_t* literal) {
    std::size_t i = 0;
    for (; i < name.size(); ++i) {
        const char16_t c = literal[i];
        if (c == u'\0') return false;
        if (name[i] != c && platform::ToUpper(name[i]) != platform::ToUpper(c)) return false;
    }
    return literal[i] == u'\0';
}

bool GetFirstText(const COXParserElement* element, String& text) {
    if (!element || element->NumObjects() == 0) return false;
    const COXParserObject* first = element->Object(0);
    if (!IsText(first)) return false;
    text = TrimText(first->GetText());
    return true;
}

String GetElementText(const COXParserElement& element, const String& path) {
    const COXParserElement* found = element.FindElement(path, false);
    if (!found || found->NumObjects() == 0) return String();
    const COXParserObject* taken = found->Object(0);
    if (!IsText(taken)) {
        taken = found->Object(1);
        if (!IsText(taken)) return String();
    }
    return TrimText(taken->GetText());
}

String FormatParagraphs(const COXParserElement& element) {
    String result;
    const int count = element.NumObjects();
    for (int i = 0; i < count; ++i) {
        const COXParserObject* object = element.Object(i);
        if (object->GetType() != COXParserObject::ELEMENT) continue;
        const auto& child = static_cast<const COXParserElement&>(*object);
        if (!NameIs(child.GetName(), u"maml:para") && !NameIs(child.GetName(), u"para")) continue;
        String text;
        if (!GetFirstText(&child, text)) continue;
        result += kParagraphOpen;
        result += text;
        result += kParagraphClose;
    }
    return result;
}

String JoinParagraphs(const COXParserElement& element) {
    String result;
    ForEachChildElement(element, u"maml:para", [&result](const COXParserElement& para) {
        String text;
        if (GetFirstText(&para, text)) result += text;
    });
    return result;
}

String HrefValue(const String& value) {
    if (value.find(u'"') == String::npos) return value;
    String result;
    result.reserve(value.size() + 10);
    for (char16_t c : value) {
        if (c == u'"') {
            result += u"&quot;";
        } else {
            result += c;
        }
    }
    return result;
}

String HelpLink(const String& name) {
    return u"<a href=\"QuendraHelp://" + HrefValue(name) + u"\">" + name + u"</a>";
}

}  // namespace pshelp
