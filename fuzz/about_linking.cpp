// fuzz_about_linking: the production about converter must give the reference's page for
// any text and any known names. The first line of the input holds the names, separated by
// '|'; the rest is the topic text.
#include <algorithm>
#include <cstdlib>

#include "fuzz_support.h"
#include "import/about_converter.h"
#include "import/about_import.h"
#include "import/help_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UsePrivateContentRoot();
    static pshelp::CHelpImporter importer;
    const pshelp::String input = fuzz::Utf16(data, size);
    const std::size_t lineEnd = std::min(input.find(u'\n'), input.size());
    pshelp::StringArray names;
    std::size_t start = 0;
    while (start < lineEnd) {
        std::size_t bar = std::min(input.find(u'|', start), lineEnd);
        names.push_back(input.substr(start, bar - start));
        start = bar + 1;
    }
    pshelp::SortKnownNames(names);
    pshelp::String text = lineEnd < input.size() ? input.substr(lineEnd + 1) : pshelp::String();
    pshelp::String reference = text;
    pshelp::ConvertAboutText(importer, text, names, 1);
    pshelp::ConvertAboutTextReference(importer, reference, names, 1);
    if (text != reference) std::abort();
    return 0;
}
