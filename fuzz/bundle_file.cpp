// fuzz_bundle_file: arbitrary bytes as a bundle file (title.html). The fast reader must give
// the same records as the line-by-line reference reader, and for a UTF-16 file with a byte
// order mark ParseBundleText over the decoded text must give them too.
#include <cstdlib>
#include <vector>

#include "engine/store/bundle_reader.h"
#include "fuzz_support.h"
#include "text/utf8.h"

namespace {

bool Same(const std::vector<pshelp::BundleRecord>& a, const std::vector<pshelp::BundleRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].page != b[i].page) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::PrivatePath("bundle.html");
    static const pshelp::String file = pshelp::text::Utf8ToUtf16(path);
    fuzz::WriteFile(path, data, size);
    std::vector<pshelp::BundleRecord> fast;
    std::vector<pshelp::BundleRecord> reference;
    if (!pshelp::ReadBundleFile(file, fast) || !pshelp::ReadBundleFileByLines(file, reference))
        std::abort();
    if (!Same(fast, reference)) std::abort();
    static pshelp::BundleReadBuffer buffer;
    std::vector<pshelp::BundleRecord> reused;
    if (!pshelp::ReadBundleFile(file, reused, &buffer) || !Same(reused, reference)) std::abort();
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        const pshelp::String text = fuzz::Utf16(data + 2, size - 2);
        std::vector<pshelp::BundleRecord> parsed;
        pshelp::ParseBundleText(text.data(), text.size(), parsed);
        if (!Same(parsed, reference)) std::abort();
    }
    return 0;
}
