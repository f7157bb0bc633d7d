// fuzz_lookup_index: arbitrary bytes as the lookup index file (HelpLookup.idx), once as they
// are and once as the payload under a header made for them, so that bytes the checksum would
// turn away reach the loader's own checks. An index that loads must answer lookups, and save
// to bytes that load again and save the same.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "search/lookup/help_lookup.h"

namespace {

constexpr std::uint64_t kCatalogKey = 0x46555A5A4B455931ull;

void AppendU64(std::string& bytes, std::uint64_t value) {
    char raw[8];
    std::memcpy(raw, &value, sizeof(raw));
    bytes.append(raw, sizeof(raw));
}

void Check(const std::string& file) {
    pshelp::HelpLookupIndex index;
    if (!index.Load(file, kCatalogKey)) {
        if (index.Size() != 0) std::abort();
        return;
    }
    (void)index.Lookup(u"get item", 5);
    (void)index.Lookup(u"a", 0);
    (void)index.Lookup(u"about_x -- y", 3);
    (void)index.FindParameter(u"*");
    const std::string saved = index.Save(kCatalogKey);
    pshelp::HelpLookupIndex again;
    if (!again.Load(saved, kCatalogKey) || again.Save(kCatalogKey) != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    std::string file("PSHLKUP2", 8);
    AppendU64(file, kCatalogKey);
    AppendU64(file, pshelp::HelpLookupIndex::PayloadChecksum(bytes.data(), bytes.size()));
    AppendU64(file, bytes.size());
    Check(file + bytes);
    return 0;
}
