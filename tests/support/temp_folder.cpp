// temp_folder.cpp: making and removing the tests' temporary folders with std::filesystem.
#include "support/temp_folder.h"

#include <cstdio>
#include <random>

#include "support/bytes.h"
#include "support/paths.h"

namespace fs = std::filesystem;

namespace pshelp {
namespace test_support {
namespace {

// Gives every folder below `folder` (and itself) owner permissions, so that remove_all
// can list and empty the folders a test locked, and makes its files writable, which
// Windows needs before it deletes a read-only file. Links are never followed.
void MakeRemovable(const fs::path& folder) {
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_symlink(ignored)) continue;
        if (entry->is_directory(ignored)) {
            MakeRemovable(entry->path());
        } else {
            fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        }
    }
}

std::string RandomPart() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    const fs::path base = fs::temp_directory_path().make_preferred();
    do {
        m_Path = base / (prefix + RandomPart());
    } while (!fs::create_directory(m_Path));
}

TempFolder::~TempFolder() {
    MakeRemovable(m_Path);
    std::error_code ignored;
    fs::remove_all(m_Path, ignored);
}

fs::path TempFolder::Path(const std::string& relative) const {
    return (m_Path / Utf8ToPath(relative)).make_preferred();
}

String TempFolder::Wide() const { return WidePath(m_Path); }

String TempFolder::Wide(const std::string& relative) const { return WidePath(Path(relative)); }

String TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    WriteBytes(Path(relative), bytes);
    return Wide(relative);
}

std::string TempFolder::Read(const std::string& relative) const {
    return ReadBytes(Path(relative));
}

void TempFolder::MakeFolder(const std::string& relative) const {
    fs::create_directories(Path(relative));
}

}  // namespace test_support
}  // namespace pshelp
