// fuzz_html_page: the page object on arbitrary HTML: visible text, title and text search.
#include "fuzz_support.h"
#include "htmlpage/html_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pshelp::String input = fuzz::Utf16(data, size);
    const std::size_t half = input.size() / 8;
    pshelp::CHTMLFile page;
    page.SetHTML(input.substr(half));
    (void)page.GetTitle();
    const pshelp::String needle = input.substr(0, half);
    for (int matchCase = 0; matchCase < 2; ++matchCase) {
        for (int wholeWord = 0; wholeWord < 2; ++wholeWord) {
            (void)page.FindTextW(needle, matchCase, wholeWord);
        }
    }
    return 0;
}
