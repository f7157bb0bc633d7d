// file_info_array.h: listing the files of a folder that match a wildcard mask, optionally
// with its sub-folders and descending into them.
//
//   CFileInfoArray files;
//   files.AddDir(folder + u"/", u"*.map", false, 0, false);
//   for (int i = 0; i < files.GetSize(); ++i) use(files[i].GetFilePath());
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

class CFileInfo {
  public:
    CFileInfo() = default;

    const String& GetFilePath() const { return m_Path; }
    std::uint32_t GetAttributes() const { return m_Attributes; }
    std::uint64_t GetLength() const { return m_Size; }
    std::int64_t GetCreationTime() const { return m_Created; }
    std::int64_t GetLastAccessTime() const { return m_Accessed; }
    std::int64_t GetLastWriteTime() const { return m_Written; }
    bool IsDirectory() const;

    String m_Path;  // folder as given + entry name
    std::uint32_t m_Attributes = 0xFFFFFFFF;
    std::uint64_t m_Size = 0;
    std::int64_t m_Created = 0;  // local calendar seconds since 1970
    std::int64_t m_Accessed = 0;
    std::int64_t m_Written = 0;
};

class CFileInfoArray {
  public:
    CFileInfoArray();
    virtual ~CFileInfoArray();

    // Lists `folder` (ending in a separator): pass one its sub-folders (added when
    // addFolders, descended into when recurse), then the files matching `mask`. Returns the
    // number of records added, those of recursive calls included.
    int AddDir(const String& folder, const String& mask, bool recurse, int sortCode,
               bool addFolders, const volatile int* stopFlag = nullptr,
               std::atomic<int>* counter = nullptr);
    // Inserts a copy where the sort code says (2/3 size, 4/5 path, 8/9 last write,
    // ascending/descending; anything else appends) and returns its position.
    virtual int AddFileInfo(const CFileInfo& info, int sortCode);

    int GetSize() const { return static_cast<int>(m_Items.size()); }
    const CFileInfo& operator[](int index) const { return m_Items[index]; }
    const CFileInfo& GetAt(int index) const { return m_Items[index]; }
    void RemoveAll() { m_Items.clear(); }

  protected:
    // Notification hooks; nothing is done with them here.
    virtual void OnAddDirProgress(int count);
    virtual void OnHook2();
    virtual void OnHook3();
    virtual void OnHook4();

  private:
    std::vector<CFileInfo> m_Items;
};

}  // namespace pshelp
