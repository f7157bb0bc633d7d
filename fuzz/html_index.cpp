// fuzz_html_index: arbitrary bytes as the VBScript index (PSHelp.idx). Its title, keyword
// and file lists must stay parallel, no title may hold the separator, and every topic a name
// lookup finds must be one of the index's own.
#include "search/html_index.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "fuzz_support.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        const std::string path = fuzz::PrivatePath("vbscript");
        std::filesystem::create_directories(path);
        return path;
    }();
    static const pshelp::String folder16 = pshelp::text::Utf8ToUtf16(folder);
    fuzz::WriteFile(folder + "/PSHelp.idx", data, size);
    pshelp::CHTMLIndex index;
    if (!index.ReadIndex(folder16)) std::abort();
    const std::size_t topics = index.Titles().size();
    if (index.Keywords().size() != topics || index.Files().size() != topics) std::abort();
    for (const pshelp::String& title : index.Titles())
        if (title.find(u"@@#@@") != pshelp::String::npos) std::abort();
    for (const pshelp::String name : {u"abs", u"a", u"Sub", u""}) {
        pshelp::StringArray titles;
        pshelp::StringArray files;
        const int found = index.FindItems(name, titles, files);
        if (found < 0 || titles.size() != files.size()) std::abort();
        for (const pshelp::String& file : files)
            if (std::find(index.Files().begin(), index.Files().end(), file) == index.Files().end())
                std::abort();
    }
    return 0;
}
