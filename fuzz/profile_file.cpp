// fuzz_profile_file: arbitrary bytes as a profile (INI) file, such as the store index: read
// keys singly and in batches, write a value, delete a key, and read again. A value written
// must read back. Nothing may crash or read out of bounds.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/platform.h"
#include "platform/process_state.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace platform = pshelp::platform;
    static const std::string path = "/tmp/pshelp_fuzz_profile_" + std::to_string(::getpid());
    static const pshelp::String file = pshelp::text::Utf8ToUtf16(path);
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    // Each input is a new file: nothing of the last one stays cached.
    platform::ResetProcessCaches();
    (void)platform::ReadProfileString(u"IDMAP", u"1", u"", file);
    (void)platform::ReadProfileStrings(u"IDMAP", {u"1", u"2", u"3"}, u"", file);
    (void)platform::ReadProfileInt(u"FILEMAP", u"A.html", -1, file);
    if (platform::WriteProfileValues(
            {{u"IDMAP", u"7", u"Fuzz.html"}, {u"FILEMAP", u"Fuzz.html", u"7"}}, file) &&
        platform::ReadProfileString(u"FILEMAP", u"Fuzz.html", u"", file) != u"7")
        std::abort();
    (void)platform::DeleteProfileKey(u"IDMAP", u"1", file);
    (void)platform::ReadProfileStrings(u"IDMAP", {u"1", u"7"}, u"", file);
    return 0;
}
