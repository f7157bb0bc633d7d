// store_lock.cpp: the store writers' lock.
#include "engine/store/store_lock.h"

#include "engine/store/store_names.h"

namespace pshelp {

// Takes the store's lock file and, only once it is held, clears leftover temporary files, since
// without the lock one could belong to a writer still at work. The function below translates
// platform failures into the store's own.
StoreWriteLock::StoreWriteLock(const String& powerShellFolder) {
    if (m_Lock.Acquire(platform::JoinPath(powerShellFolder, kStoreLockFileName)))
        platform::RemoveLeftoverTemporaryFiles(powerShellFolder);
}

StoreWriteFailure StoreFailureOf(platform::FileFailure failure) {
    switch (failure) {
        case platform::FileFailure::NoSpace:
            return StoreWriteFailure::NoSpace;
        case platform::FileFailure::Permission:
            return StoreWriteFailure::Permission;
        case platform::FileFailure::FolderInTheWay:
            return StoreWriteFailure::FolderInTheWay;
        case platform::FileFailure::NoFolder:
            return StoreWriteFailure::NoFolder;
        // Listed without a default label, so compilers can warn when a new enumerator goes
        // unhandled.
        case platform::FileFailure::None:
        case platform::FileFailure::Other:
            break;
    }
    return StoreWriteFailure::Unknown;
}

}  // namespace pshelp
