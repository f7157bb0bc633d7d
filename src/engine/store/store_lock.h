// store_lock.h: the lock that one writer of a content store holds at a time.
//
//   { StoreWriteLock lock(powerShellFolder); WriteCommandBundle(...); }
#pragma once

#include "platform/platform.h"
#include "pshelp/ImportResult.h"
#include "pshelp/types.h"

namespace pshelp {

// Holds the store's lock file exclusively from construction to destruction, waiting for any
// other writer (another process, another manager) to finish first; readers take no lock.
// The holder then removes the temporary files that a writer that died left in the folder.
// A store where the lock file cannot be made (read-only, say) is written without the lock:
// its writes fail on their own.
class StoreWriteLock {
  public:
    explicit StoreWriteLock(const String& powerShellFolder);

  private:
    platform::FileLock m_Lock;
};

// The import result's cause of a platform file failure.
StoreWriteFailure StoreFailureOf(platform::FileFailure failure);

}  // namespace pshelp
