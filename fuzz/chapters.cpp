// fuzz_chapters: arbitrary bytes as a manual's chapter list (Manuals/*.chapters). Every
// chapter listed must be a non-empty single line, and the manual must be listed.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "fuzz_support.h"
#include "library/collections.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string root = [] {
        const std::string path = fuzz::PrivatePath("library");
        std::filesystem::create_directories(path + "/Manuals");
        return path;
    }();
    static const pshelp::String root16 = pshelp::text::Utf8ToUtf16(root);
    fuzz::WriteFile(root + "/Manuals/Field Guide.chapters", data, size);
    pshelp::StringArray manuals;
    pshelp::ListManuals(root16, manuals);
    if (std::find(manuals.begin(), manuals.end(), u"Field Guide") == manuals.end()) std::abort();
    pshelp::StringArray chapters{u"left over"};
    const int count = pshelp::ListChapters(root16, u"Field Guide", chapters);
    if (count != static_cast<int>(chapters.size())) std::abort();
    for (const pshelp::String& chapter : chapters)
        if (chapter.empty() || chapter.find_first_of(u"\r\n") != pshelp::String::npos) std::abort();
    return 0;
}
