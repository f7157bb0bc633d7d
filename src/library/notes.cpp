// notes.cpp: where the note file of an item lies, and reading and writing it.
#include "library/notes.h"

#include "engine/store/store_bounds.h"
#include "engine/store/store_names.h"
#include "library/library_paths.h"
#include "platform/platform.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// A name or category that would take a note file out of its folder: absolute, with a
// drive, with a separator of either kind, or "..". Such an item has no note.
bool LeavesFolder(const String& part) {
    if (platform::IsAbsolutePath(part)) return true;
    if (part.size() >= 2 && part[1] == u':') return true;
    for (char16_t c : part) {
        if (c == u'\\' || c == u'/') return true;
    }
    return part == u"..";
}

}  // namespace

String NoteFile(const String& root, ItemType type, const String& name, const String& category) {
    String note = name;
    if (type == ItemType::About) {
        for (char16_t& c : note) {
            if (c == u':') c = u'_';
        }
    }
    // A bookmark or video named by the path of its file has its note beside that file.
    if ((type == ItemType::Bookmark || type == ItemType::Video) && platform::FileExists(name)) {
        type = ItemType::Path;
    }
    switch (type) {
        case ItemType::File:
        case ItemType::Path:
            return name + kNoteExtension;
        case ItemType::About:
        case ItemType::Command:
        case ItemType::Item:
        case ItemType::Alias:
            if (LeavesFolder(note)) return String();
            return LibraryFolder(root, kPowerShellFolder) + note + kNoteExtension;
        case ItemType::VBScript:
            if (LeavesFolder(note)) return String();
            return LibraryFolder(root, kVBScriptFolder) + note + kNoteExtension;
        case ItemType::Bookmark:
        case ItemType::Video: {
            if (LeavesFolder(note) || LeavesFolder(category)) return String();
            const String kind = platform::JoinPath(
                root, type == ItemType::Bookmark ? kShortcutsFolder : kVideosFolder);
            const String folder = LibraryFolder(LibraryFolder(kind, category), kNotesFolder);
            return folder + note + kNoteExtension;
        }
        default:
            return String();
    }
}

String ReadNote(const String& root, ItemType type, const String& name, const String& category) {
    const String path = NoteFile(root, type, name, category);
    if (path.empty()) return String();
    CTextFileRead reader;
    String text;
    if (!reader.OpenRegular(path, kNoteMaxBytes) || !reader.ReadAll(text, u"\r\n") ||
        reader.PastBound())
        return String();
    return text;
}

bool WriteNote(const String& root, ItemType type, const String& name, const String& category,
               const String& note) {
    // An empty text is never stored: an earlier note stays as it was.
    if (note.empty()) return false;
    const String path = NoteFile(root, type, name, category);
    if (path.empty()) return false;
    // A note the reader would refuse is not stored: the old one stays. Two bytes per unit
    // and the byte order mark.
    if (2 * static_cast<std::uint64_t>(note.size()) + 2 > kNoteMaxBytes) return false;
    // No folder is made: where the note's folder is missing the note is not stored. The
    // note, the user's own words, replaces the old one whole and reaches the disk before it
    // does, so a crash or a power cut leaves the old note or the new one.
    CTextFileWrite writer;
    if (!writer.OpenReplacement(path, Utf16LittleEndian, true)) return false;
    writer.Write(note);
    writer.Close();
    return !writer.WriteFailed();
}

}  // namespace pshelp
