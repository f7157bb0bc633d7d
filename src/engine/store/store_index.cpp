// store_index.cpp: reading the store index (with a snapshot of the last run read per file)
// and entering a bundle in it.
#include "engine/store/store_index.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/store/bundle_cache.h"
#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "platform/process_state.h"
#include "text/case.h"

namespace pshelp {

namespace {

const char16_t kFileMapSection[] = u"FILEMAP";
const char16_t kIdMapSection[] = u"IDMAP";

String ToDecimal(int value) {
    const std::string digits = std::to_string(value);
    return String(digits.begin(), digits.end());
}

// The IDMAP run of each store index last read, with the version of the file it came from.
// Reading it costs one pass over the file per number, and both every load and every bundle
// write need it.
struct StoreIndexSnapshots final : platform::ProcessCache {
    std::mutex lock;
    std::unordered_map<String, std::pair<FileKey, StringArray>> byPath;
    void Reset() override {
        std::lock_guard<std::mutex> guard(lock);
        byPath.clear();
    }
};

StoreIndexSnapshots& Snapshots() { return platform::ProcessCacheOf<StoreIndexSnapshots>(); }

// The values of IDMAP 1, 2, ... up to the first missing or empty one. The numbers are asked
// for a batch at a time, each batch from one reading of the file.
StringArray ReadIdMapRun(const String& storeIndexPath) {
    StringArray names;
    constexpr int kBatch = 64;
    StringArray keys;
    for (int first = 1; first < INT32_MAX;) {
        keys.clear();
        const int last = first + std::min(kBatch, INT32_MAX - first);
        for (int k = first; k < last; ++k) keys.push_back(ToDecimal(k));
        StringArray values =
            platform::ReadProfileStrings(kIdMapSection, keys, String(), storeIndexPath);
        for (String& name : values) {
            if (name.empty()) return names;
            names.push_back(std::move(name));
        }
        first = last;
    }
    return names;
}

}  // namespace

StringArray ReadStoreIndex(const String& storeIndexPath, FileKey* keyOut, bool* keyed) {
    FileKey key;
    const bool found = CurrentFileKey(storeIndexPath, key);
    if (keyed != nullptr) *keyed = found;
    if (!found) return ReadIdMapRun(storeIndexPath);
    if (keyOut != nullptr) *keyOut = key;
    StoreIndexSnapshots& snapshots = Snapshots();
    {
        std::lock_guard<std::mutex> guard(snapshots.lock);
        auto it = snapshots.byPath.find(storeIndexPath);
        if (it != snapshots.byPath.end() && it->second.first == key) return it->second.second;
    }
    StringArray names = ReadIdMapRun(storeIndexPath);
    std::lock_guard<std::mutex> guard(snapshots.lock);
    snapshots.byPath[storeIndexPath] = std::make_pair(key, names);
    return names;
}

bool EnterInStoreIndex(const String& indexPath, const String& bundleName) {
    int number = platform::ReadProfileInt(kFileMapSection, bundleName, -1, indexPath);
    if (number >= 1) {
        // A number whose IDMAP entry names another bundle would hide that bundle.
        const String owner =
            platform::ReadProfileString(kIdMapSection, ToDecimal(number), String(), indexPath);
        if (!owner.empty() && !text::EqualsNoCase(owner, bundleName)) number = -1;
    } else {
        // 0 or below (a damaged value) is no number the loader ever reads.
        number = -1;
    }
    if (number == -1) number = static_cast<int>(ReadStoreIndex(indexPath).size()) + 1;
    const String decimal = ToDecimal(number);
    const bool written =
        platform::WriteProfileValues({platform::ProfileEntry{kIdMapSection, decimal, bundleName},
                                      platform::ProfileEntry{kFileMapSection, bundleName, decimal}},
                                     indexPath);
    NoteStoreFileWritten(indexPath);
    return written;
}

// The store index matches bundle names without regard to case, as the Windows file system
// matches file names. A title that the index holds in another case therefore names the
// stored bundle: its files keep the stored name, as they would on Windows, instead of
// becoming a second pair of files that would take over the stored bundle's number.
String StoredBundleName(const String& indexPath, const String& bundleName) {
    const int number = platform::ReadProfileInt(kFileMapSection, bundleName, -1, indexPath);
    if (number < 1) return bundleName;
    const String owner =
        platform::ReadProfileString(kIdMapSection, ToDecimal(number), String(), indexPath);
    return text::EqualsNoCase(owner, bundleName) ? owner : bundleName;
}

namespace {

// The name without its last extension; a dot inside a folder name is no extension.
String WithoutExtension(const String& name) {
    const std::size_t dot = name.rfind(u'.');
    if (dot == String::npos) return name;
    for (std::size_t i = dot + 1; i < name.size(); ++i) {
        if (platform::IsPathSeparator(name[i])) return name;
    }
    return name.substr(0, dot);
}

}  // namespace

std::vector<BundleFilePaths> BundleFilePathsOf(const String& folder, const StringArray& bundleFiles) {
    std::vector<BundleFilePaths> bundles;
    bundles.reserve(bundleFiles.size());
    for (const String& bundle : bundleFiles) {
        const String title = WithoutExtension(bundle);
        bundles.push_back(BundleFilePaths{platform::JoinPath(folder, title + kItemListExtension),
                                          platform::JoinPath(folder, title + kBundleExtension)});
    }
    return bundles;
}

}  // namespace pshelp
