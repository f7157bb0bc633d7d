// file_info_array.cpp: CFileInfoArray: the two-pass folder listing (sub-folders, then the
// files that match the mask) and the sorted insertion of records.
#include "textio/file_info_array.h"

#include "platform/platform.h"

namespace pshelp {

namespace {

CFileInfo MakeRecord(const String& folder, const platform::DirectoryEntry& entry) {
    CFileInfo info;
    info.m_Path = folder + entry.name;
    info.m_Attributes = entry.attributes;
    info.m_Size = entry.size;
    info.m_Created = platform::LocalCalendarSeconds(entry.created);
    info.m_Accessed = platform::LocalCalendarSeconds(entry.accessed);
    info.m_Written = platform::LocalCalendarSeconds(entry.written);
    return info;
}

// The entries a Windows file search for `folder` + `pattern` finds: the search text splits at
// its last separator into the folder searched and the name pattern, so a folder given
// without its final separator searches its parent for names that begin with its last part.
std::vector<platform::DirectoryEntry> Search(const String& folder, const String& pattern) {
    const String search = folder + pattern;
    std::size_t cut = search.size();
    while (cut > 0 && !platform::IsPathSeparator(search[cut - 1])) --cut;
    if (cut == 0) return platform::ListDirectory(u".", search);
    // Keep the separator of a root ("/", "C:\"), drop any other.
    std::size_t folderEnd = cut - 1;
    if (folderEnd == 0 || search[folderEnd - 1] == u':') folderEnd = cut;
    return platform::ListDirectory(search.substr(0, folderEnd), search.substr(cut));
}

inline bool Stopped(const volatile int* stopFlag) { return stopFlag && *stopFlag != 0; }

// True when `existing` is the first record the new one goes before under the sort code.
bool GoesBefore(const CFileInfo& existing, const CFileInfo& info, int sortCode) {
    switch (sortCode) {
        case 2:
            return existing.m_Size >= info.m_Size;
        case 3:
            return existing.m_Size <= info.m_Size;
        case 4:
            return existing.m_Path.compare(info.m_Path) >= 0;
        case 5:
            return existing.m_Path.compare(info.m_Path) <= 0;
        case 8:
            return existing.m_Written >= info.m_Written;
        case 9:
            return existing.m_Written <= info.m_Written;
        default:
            return false;
    }
}

bool IsSortCode(int sortCode) {
    return sortCode == 2 || sortCode == 3 || sortCode == 4 || sortCode == 5 || sortCode == 8 ||
           sortCode == 9;
}

}  // namespace

bool CFileInfo::IsDirectory() const {
    return m_Attributes != 0xFFFFFFFF && (m_Attributes & platform::kAttributeDirectory) != 0;
}

CFileInfoArray::CFileInfoArray() = default;
CFileInfoArray::~CFileInfoArray() = default;

int CFileInfoArray::AddDir(const String& folder, const String& mask, bool recurse, int sortCode,
                           bool addFolders, const volatile int* stopFlag,
                           std::atomic<int>* counter) {
    int count = 0;
    // Pass one: the sub-folders, found through "*" whatever the mask. A listing that neither
    // adds nor enters them has nothing to do there.
    const bool wantFolders = recurse || addFolders;
    for (const platform::DirectoryEntry& entry :
         wantFolders ? Search(folder, u"*") : std::vector<platform::DirectoryEntry>()) {
        if (entry.name == u"." || entry.name == u"..") continue;
        if (!(entry.attributes & platform::kAttributeDirectory)) continue;
        if (addFolders) {
            AddFileInfo(MakeRecord(folder, entry), sortCode);
            ++count;
            if (counter) counter->fetch_add(1);
        }
        // A link to a folder is listed but not entered: it may lead back up the tree.
        if (recurse && !(entry.attributes & platform::kAttributeReparsePoint)) {
            count += AddDir(folder + entry.name + platform::kPathSeparator, mask, recurse, sortCode,
                            addFolders, stopFlag, counter);
        }
        OnAddDirProgress(count);
        if (Stopped(stopFlag)) break;
    }
    if (Stopped(stopFlag)) return count;
    // Pass two: the files that match the mask; folders that match it are left out.
    for (const platform::DirectoryEntry& entry : Search(folder, mask)) {
        if (entry.attributes & platform::kAttributeDirectory) continue;
        AddFileInfo(MakeRecord(folder, entry), sortCode);
        ++count;
        if (counter) counter->fetch_add(1);
        if (Stopped(stopFlag)) break;
    }
    return count;
}

int CFileInfoArray::AddFileInfo(const CFileInfo& info, int sortCode) {
    std::size_t at = m_Items.size();
    if (IsSortCode(sortCode)) {
        for (std::size_t i = 0; i < m_Items.size(); ++i) {
            if (GoesBefore(m_Items[i], info, sortCode)) {
                at = i;
                break;
            }
        }
    }
    m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(at), info);
    return static_cast<int>(at);
}

void CFileInfoArray::OnAddDirProgress(int) {}
void CFileInfoArray::OnHook2() {}
void CFileInfoArray::OnHook3() {}
void CFileInfoArray::OnHook4() {}

}  // namespace pshelp
