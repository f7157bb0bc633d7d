// fuzz_shortcut: arbitrary bytes as an internet shortcut (.url). The URL read must be a
// single line, the title the file's, and a second read (from the kept file) the same.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/process_state.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UsePrivateContentRoot();
    static const std::string path = fuzz::PrivatePath("Larkspur Forum.url");
    static const pshelp::String file = pshelp::text::Utf8ToUtf16(path);
    fuzz::WriteFile(path, data, size);
    pshelp::platform::ResetProcessCaches();
    static pshelp::CPowerShellHelpManager manager;
    pshelp::String title;
    const pshelp::String url = manager.ResolveShortcut(file, title);
    if (url.find_first_of(u"\r\n") != pshelp::String::npos) std::abort();
    if (title.find(u"Larkspur Forum") == pshelp::String::npos) std::abort();
    pshelp::String again;
    if (manager.ResolveShortcut(file, again) != url || again != title) std::abort();
    return 0;
}
