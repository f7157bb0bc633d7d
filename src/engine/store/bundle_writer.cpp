// bundle_writer.cpp: the command bundle writer: the bundle file and the item list file of
// one import, each replaced whole, with the records of the replaced bundle that are kept.
#include "engine/store/bundle_writer.h"

#include <unordered_set>

#include "engine/store/bundle_cache.h"
#include "engine/store/bundle_format.h"
#include "engine/store/bundle_reader.h"
#include "engine/store/item_list.h"
#include "engine/store/store_index.h"
#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "textio/stdio_text_file.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

constexpr std::size_t kBundleExtensionLength = sizeof(kBundleExtension) / sizeof(char16_t) - 1;

// The records of the existing bundle at path that are kept: those whose names are not among
// `converted`. `all` tells whether every stored record is kept.
void CollectKeptRecords(const String& path, const StringArray& converted,
                        std::vector<BundleRecord>& kept, bool& all) {
    const std::unordered_set<String> convertedSet(converted.begin(), converted.end());
    all = true;
    ReadWrittenRecords(
        path,
        [&](const String& name) {
            const bool keep = convertedSet.count(name) == 0;
            if (!keep) all = false;
            return keep;
        },
        kept);
}

void WriteRecord(CTextFileWrite& bundle, const String& name, const String& page) {
    bundle.Write(kItemMarker);
    bundle.Write(name);
    bundle.Write(u" -->\n");
    bundle.Write(page);
    bundle.Write(u"\n<!-- END ITEM:");
    bundle.Write(name);
    bundle.Write(u" -->\n");
}

}  // namespace

bool WriteCommandBundle(CommandBundle input, BundleWriteObserver* observer, String* failedFile) {
    const auto failed = [failedFile](const String& path) {
        if (failedFile && failedFile->empty()) *failedFile = path;
        return false;
    };
    const String& folder = input.folder;
    const String indexPath = platform::JoinPath(folder, kStoreIndexFileName);
    const String bundleName = StoredBundleName(indexPath, input.title + kBundleExtension);
    const String title = bundleName.substr(0, bundleName.size() - kBundleExtensionLength);
    const String bundlePath = platform::JoinPath(folder, bundleName);
    const String listPath = platform::JoinPath(folder, title + kItemListExtension);
    const StringArray& names = input.names;
    StringArray& pages = input.pages;
    const std::size_t count = names.size() < pages.size() ? names.size() : pages.size();

    std::vector<BundleRecord> kept;
    bool allKept = false;
    // Only a regular file holds records (a device in its place could be read without end).
    platform::FileStamp stored;
    if (platform::GetFileStamp(bundlePath, stored)) {
        // A bundle larger than the readers take cannot be taken apart: replacing it would
        // lose its records.
        if (stored.size > kMaxBundleFileBytes) return failed(bundlePath);
        CollectKeptRecords(bundlePath, StringArray(names.begin(), names.begin() + count), kept,
                           allKept);
    }
    const bool unchanged = count == 0 && allKept && platform::FileExists(listPath);

    bool filesWritten = true;
    if (!unchanged) {
        // Both files are written as new versions and put in place only when whole: the
        // bundle first, then its item list, then the store index entry, so that every item
        // a list names has its whole page at every moment. A failure leaves the old files.
        CTextFileWrite bundle;
        if (!bundle.OpenReplacement(bundlePath, Utf16LittleEndian, false))
            return failed(bundlePath);
        // The item list goes out in one write: its lines are converted one by one all the
        // same.
        String listText;
        // The observer hears of each record while its page is still in the processor's
        // cache from the copy into the write buffer.
        for (BundleRecord& keptRecord : kept) {
            AppendItemListLine(listText, keptRecord.name);
            WriteRecord(bundle, keptRecord.name, keptRecord.page);
            if (observer) observer->RecordWritten(keptRecord.name, keptRecord.page);
        }
        for (std::size_t i = 0; i < count; ++i) {
            AppendItemListLine(listText, names[i]);
            WriteRecord(bundle, names[i], pages[i]);
            if (observer) observer->RecordWritten(names[i], pages[i]);
        }
        bundle.Close();
        NoteStoreFileWritten(bundlePath);
        if (bundle.WriteFailed()) {
            filesWritten = failed(bundlePath);
        } else {
            CStdioTextFile list;
            filesWritten = list.Open(listPath, CStdioTextFile::Mode::WriteReplace) &&
                           (listText.empty() || list.WriteString(listText)) && list.Commit();
            list.Close();
            if (!filesWritten) failed(listPath);
            NoteStoreFileWritten(listPath);
        }
        if (observer) observer->FilesWritten(bundlePath, listPath, filesWritten);
        if (!filesWritten) return false;
    }
    const bool entered = EnterInStoreIndex(indexPath, bundleName);
    if (!entered) failed(indexPath);
    return filesWritten && entered;
}

}  // namespace pshelp
