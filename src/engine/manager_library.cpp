// manager_library.cpp: the library collections and the notes of the manager, over the
// content root.
#include "engine/manager_cache.h"
#include "engine/store/store_bounds.h"
#include "engine/store/store_lock.h"
#include "engine/store/store_names.h"
#include "library/collections.h"
#include "library/notes.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {

int CPowerShellHelpManager::GetManuals(StringArray& items) {
    return ListManuals(m_ContentRoot, items);
}

int CPowerShellHelpManager::GetEBooks(StringArray& items) {
    return ListEBooks(m_ContentRoot, items);
}

int CPowerShellHelpManager::GetQuickGuides(StringArray& items) {
    return ListQuickGuides(m_ContentRoot, items);
}

int CPowerShellHelpManager::GetVideos(StringArray& items) {
    return ListVideos(m_ContentRoot, items);
}

int CPowerShellHelpManager::GetBooksmarks(const String& category, StringArray& items) {
    return ListBookmarks(m_ContentRoot, category, items);
}

int CPowerShellHelpManager::GetBookmarkCategories(StringArray& items) {
    return ListBookmarkCategories(m_ContentRoot, items);
}

int CPowerShellHelpManager::GetChapters(const String& manual, StringArray& items) {
    return ListChapters(m_ContentRoot, manual, items);
}

int CPowerShellHelpManager::GetVBScriptItems(StringArray& items) {
    return ListVBScriptItems(m_ContentRoot, items);
}

bool CPowerShellHelpManager::ReadDocument(const String& path, std::string& bytes) {
    // The size limit goes to the reader, so a document is bounded by kDocumentMaxBytes. `path` is
    // used as it comes and is not joined to the content root, unlike the folder lists above.
    return platform::ReadRegularFileBytes(path, bytes, kDocumentMaxBytes);
}

String CPowerShellHelpManager::GetNotes(int type, const String& name, const String& category) {
    return ReadNote(m_ContentRoot, static_cast<ItemType>(type), name, category);
}

// Returns nothing: the outcome is left in the cache for LastNoteFailure. Unknown is set first and
// stands after a write that worked, and also when the call ends early because the note is empty or
// NoteFile gives no path for the name.
void CPowerShellHelpManager::SetNotes(int type, const String& name, const String& category,
                                      const String& note) {
    m_Cache->noteFailure = StoreWriteFailure::Unknown;
    // Note writers take the store's lock, so that two writers of one note leave one text.
    if (note.empty() ||
        NoteFile(m_ContentRoot, static_cast<ItemType>(type), name, category).empty())
        return;
    // Taken after the two tests above, so a call with nothing to write does not wait for another
    // writer.
    StoreWriteLock lock(platform::JoinPath(m_ContentRoot, kPowerShellFolder));
    // Cleared just before the write, so that a failure left by an earlier file call is not
    // reported as the reason for this one.
    platform::SetLastFileFailure(platform::FileFailure::None);
    if (!WriteNote(m_ContentRoot, static_cast<ItemType>(type), name, category, note))
        m_Cache->noteFailure = StoreFailureOf(platform::LastFileFailure());
}

StoreWriteFailure CPowerShellHelpManager::LastNoteFailure() const { return m_Cache->noteFailure; }

}  // namespace pshelp
