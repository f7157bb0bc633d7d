// fuzz_item_list: arbitrary bytes as a bundle's item list (title.index). The names read,
// written again as the writer writes them and read back, must be the same names.
#include "engine/store/item_list.h"

#include <cstdlib>

#include "fuzz_support.h"
#include "text/utf8.h"
#include "textio/stdio_text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::PrivatePath("list.index");
    static const pshelp::String file = pshelp::text::Utf8ToUtf16(path);
    fuzz::WriteFile(path, data, size);
    pshelp::StringArray names;
    if (!pshelp::ReadItemListFile(file, names)) std::abort();
    pshelp::String list;
    for (const pshelp::String& name : names) {
        // A NUL ends the writer's text, so such a list cannot come back whole.
        if (name.find(u'\0') != pshelp::String::npos) return 0;
        pshelp::AppendItemListLine(list, name);
    }
    pshelp::CStdioTextFile out;
    if (!out.Open(file, pshelp::CStdioTextFile::Mode::Write) || !out.WriteString(list))
        std::abort();
    out.Close();
    pshelp::StringArray again;
    if (!pshelp::ReadItemListFile(file, again) || again != names) std::abort();
    return 0;
}
