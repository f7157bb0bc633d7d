// store_index.h: the store index PowerShellIndex.idx of the PowerShell folder, the profile
// file that numbers the bundle files: IDMAP maps 1, 2, 3 ... to bundle file names (the
// load order), FILEMAP maps each name back to its number.
//
//   StringArray bundles = ReadStoreIndex(platform::JoinPath(folder, kStoreIndexFileName));
#pragma once

#include <vector>

#include "pshelp/types.h"

namespace pshelp {

struct FileKey;

// The two files of a bundle of the store index.
struct BundleFilePaths {
    String itemList;  // title.index
    String content;   // title.html
};
// The files of each bundle file name of the store index, in the PowerShell folder `folder`.
std::vector<BundleFilePaths> BundleFilePathsOf(const String& folder, const StringArray& bundleFiles);

// The bundle file names of the store index, IDMAP 1, 2, 3 ... up to the first empty value.
// The run last read is kept per file while the file stays as it was. `key`, when given, is
// set to the key of the file the names come from, and `keyed` tells whether there was one.
StringArray ReadStoreIndex(const String& storeIndexPath, FileKey* key = nullptr,
                           bool* keyed = nullptr);

// Enters the bundle in the store index: its FILEMAP number when it has a sound one (1 or
// more, and its IDMAP entry empty or naming this bundle), else the lowest free number.
// False when the index cannot be written.
bool EnterInStoreIndex(const String& indexPath, const String& bundleName);

// The name under which the store index holds `bundleName`: the stored spelling when the
// index holds it in another case, else `bundleName` itself.
String StoredBundleName(const String& indexPath, const String& bundleName);

}  // namespace pshelp
