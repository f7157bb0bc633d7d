// fuzz_mht_page: arbitrary bytes as an MHT page. The page read from the file must have the
// text and title of the HTML that ReadMimeHtml finds in the same bytes, and none when
// it finds no HTML.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "htmlpage/html_file.h"
#include "htmlpage/page_source.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::PrivatePath("page.mht");
    static const pshelp::String file = pshelp::text::Utf8ToUtf16(path);
    fuzz::WriteFile(path, data, size);
    pshelp::String html;
    const bool found =
        pshelp::ReadMimeHtml(std::string(reinterpret_cast<const char*>(data), size), html);
    pshelp::CHTMLFile fromFile;
    fromFile.SetURL(file);
    (void)fromFile.FindTextW(u"item", 0, 1);
    if (!found) {
        if (!fromFile.GetText().empty()) std::abort();
        return 0;
    }
    pshelp::CHTMLFile fromText;
    fromText.SetHTML(html);
    if (fromFile.GetText() != fromText.GetText() || fromFile.GetTitle() != fromText.GetTitle())
        std::abort();
    return 0;
}
