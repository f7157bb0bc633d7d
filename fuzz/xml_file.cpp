// fuzz_xml_file: arbitrary bytes as an XML file. Parsing the file must give what parsing
// the text the script-text loader makes of it gives: the same objects, texts and attribute
// values, and the same pages, or the same failure at the same line and column (a UTF-8
// file is parsed in its own bytes, its line ends turned into LF as texts are read, not
// beforehand).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "text/utf8.h"
#include "textio/text_file.h"
#include "xml/ox_parser.h"

namespace {

using pshelp::COXParserElement;
using pshelp::COXParserObject;
using pshelp::String;

// Every object below the root in document order: its kind, name or text, and for an
// element its attributes.
String Describe(const COXParserElement& root) {
    String out;
    std::vector<std::pair<const COXParserElement*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto& [element, next] = stack.back();
        if (next == element->NumObjects()) {
            out += u')';
            stack.pop_back();
            continue;
        }
        const COXParserObject* object = element->Object(next++);
        out += static_cast<char16_t>(u'0' + object->GetType());
        if (object->GetType() != COXParserObject::ELEMENT) {
            out += object->GetText();
            out += u'|';
            continue;
        }
        const auto* child = static_cast<const COXParserElement*>(object);
        out += child->GetName();
        for (int i = 0; i < child->NumAttributes(); ++i) {
            out += u' ';
            out += child->Attribute(i)->GetName();
            out += u'=';
            out += child->Attribute(i)->GetStringValue();
        }
        out += u'(';
        stack.emplace_back(child, 0);
    }
    return out;
}

String Pages(const pshelp::CHelpImporter& importer, pshelp::COXParser& parser) {
    String pages;
    const COXParserElement* items = parser.Root()->FindElement(u"helpItems", false);
    if (items == nullptr) return pages;
    for (int i = 0; i < items->NumObjects(); ++i) {
        const COXParserObject* object = items->Object(i);
        if (object->GetType() == COXParserObject::ELEMENT) {
            pages += pshelp::BuildHelpPage(importer, static_cast<const COXParserElement&>(*object));
        }
    }
    return pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UsePrivateContentRoot();
    static pshelp::CHelpImporter importer;
    static const std::string path = "/tmp/pshelp_fuzz_xml_" + std::to_string(::getpid());
    static const String widePath = pshelp::text::Utf8ToUtf16(path);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    pshelp::COXParser fromFile;
    const pshelp::ParseResult fileResult = fromFile.ParseFile(widePath);
    const bool parsedFile = static_cast<bool>(fileResult);

    String text;
    {
        pshelp::CTextFileRead reader(widePath);
        reader.LoadScriptText(text);
    }
    pshelp::COXParser fromText;
    const pshelp::ParseResult textResult = fromText.ParseText(text);
    const bool parsedText = static_cast<bool>(textResult);

    if (parsedFile != parsedText) std::abort();
    // A file's line ends reach the parser as they are, the loaded text's as LF: the error is
    // still placed on the same line and column.
    if (fileResult.status != textResult.status || fileResult.line != textResult.line ||
        fileResult.column != textResult.column) {
        std::abort();
    }
    if (!parsedFile) return 0;
    if (Describe(*fromFile.Root()) != Describe(*fromText.Root())) std::abort();
    if (Pages(importer, fromFile) != Pages(importer, fromText)) std::abort();
    return 0;
}
