// fuzz_catalog_snapshot: arbitrary bytes as a catalog snapshot (Catalog.snapshot). An input
// that does not begin with the layout's magic is taken as the payload and given a sound
// header, so that the fuzzer reaches past the checksum. A snapshot the decoder takes must encode back to the same
// bytes, hold only pages inside its bundles' ranges, and read its pages from a bundle file
// without reading outside it.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/store/bundle_reader.h"
#include "engine/store/catalog_snapshot.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace {

void PutU32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void PutU64(std::string& out, std::uint64_t v) { out.append(reinterpret_cast<const char*>(&v), 8); }

// The file the header of the layout would give this payload.
std::string WithHeader(const char* payload, std::size_t size) {
    std::string out("PSHCATS1", 8);
    PutU32(out, 48);
    PutU32(out, 0);
    PutU64(out, 1);
    PutU64(out, size);
    PutU64(out, pshelp::CatalogSnapshotChecksum(payload, size));
    PutU64(out, 0);
    out.append(payload, size);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string file = size >= 8 && std::memcmp(bytes, "PSHCATS1", 8) == 0
                                 ? std::string(bytes, size)
                                 : WithHeader(bytes, size);
    pshelp::CatalogSnapshot snapshot;
    if (!pshelp::DecodeCatalogSnapshot(file, snapshot)) return 0;
    if (pshelp::EncodeCatalogSnapshot(snapshot) != file) std::abort();
    for (const pshelp::SnapshotPage& page : snapshot.pages) {
        if (page.bundle >= snapshot.bundles.size()) std::abort();
        const pshelp::SnapshotBundle& bundle = snapshot.bundles[page.bundle];
        if (page.offset + page.bytes > bundle.stamp.size) std::abort();
    }
    for (const auto& entry : snapshot.itemIndex) {
        if (entry.second < 0 || static_cast<std::size_t>(entry.second) >= snapshot.pages.size())
            std::abort();
    }

    // Its pages read from a small bundle: a span past the file's end is refused.
    static const std::string path = fuzz::PrivatePath("snapshot_bundle.html");
    static const bool written = [] {
        const char16_t text[] = u"\xFEFF<!-- ITEM:Get-A -->\n<P>a</P>\n<!-- END ITEM:Get-A -->\n";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return false;
        std::fwrite(text, sizeof(char16_t), sizeof(text) / sizeof(char16_t) - 1, out);
        std::fclose(out);
        return true;
    }();
    if (!written) return 0;
    pshelp::platform::File bundle;
    if (!bundle.Open(pshelp::text::Utf8ToUtf16(path), pshelp::platform::File::Mode::ReadShareRead))
        return 0;
    const std::uint64_t length = bundle.Length();
    std::size_t tried = 0;
    for (const pshelp::SnapshotPage& page : snapshot.pages) {
        if (++tried > 64) break;
        pshelp::String text;
        const bool read = pshelp::ReadBundlePage(bundle, page.Span(), text);
        const bool inside = page.offset <= length && page.bytes <= length - page.offset;
        if ((page.flags & pshelp::BundlePageSpan::kHasLines) && read && !inside) std::abort();
        if (text.size() > page.bytes / 2 + 1) std::abort();
    }
    return 0;
}
