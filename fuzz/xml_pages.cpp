// fuzz_xml_pages: parses arbitrary text as MAML and builds the page of every item, as the
// import does. Nothing may crash or read out of bounds.
#include "fuzz_support.h"
#include "import/help_importer.h"
#include "import/maml_sections.h"
#include "xml/ox_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UsePrivateContentRoot();
    static pshelp::CHelpImporter importer;
    pshelp::COXParser parser;
    if (!parser.ParseText(fuzz::Utf16(data, size))) return 0;
    const pshelp::COXParserElement* items = parser.Root()->FindElement(u"helpItems", false);
    if (items == nullptr) return 0;
    for (int i = 0; i < items->NumObjects(); ++i) {
        const pshelp::COXParserObject* object = items->Object(i);
        if (object->GetType() == pshelp::COXParserObject::ELEMENT) {
            (void)pshelp::BuildHelpPage(importer,
                                        static_cast<const pshelp::COXParserElement&>(*object));
        }
    }
    return 0;
}
