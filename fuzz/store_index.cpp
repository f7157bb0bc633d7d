// fuzz_store_index: arbitrary bytes as the store index (PowerShellIndex.idx). A second read
// of the unchanged file (from the kept run) must equal a fresh read; a bundle entered must
// then be found under its stored name, and the index must read again.
#include "engine/store/store_index.h"

#include <cstdlib>

#include "fuzz_support.h"
#include "platform/process_state.h"
#include "text/case.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::PrivatePath("PowerShellIndex.idx");
    static const pshelp::String file = pshelp::text::Utf8ToUtf16(path);
    fuzz::WriteFile(path, data, size);
    pshelp::platform::ResetProcessCaches();
    const pshelp::StringArray fresh = pshelp::ReadStoreIndex(file);
    if (pshelp::ReadStoreIndex(file) != fresh) std::abort();
    (void)pshelp::StoredBundleName(file, u"Larkspur.Inventory.dll-Help.html");
    if (pshelp::EnterInStoreIndex(file, u"Fuzz.Module.dll-Help.html")) {
        const pshelp::String stored = pshelp::StoredBundleName(file, u"Fuzz.Module.dll-Help.html");
        if (pshelp::text::ToUpper(stored) != u"FUZZ.MODULE.DLL-HELP.HTML") std::abort();
        const pshelp::StringArray after = pshelp::ReadStoreIndex(file);
        pshelp::platform::ResetProcessCaches();
        if (pshelp::ReadStoreIndex(file) != after) std::abort();
    }
    return 0;
}
