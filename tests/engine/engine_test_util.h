// engine_test_util.h: a manager whose content root lies in a fresh temporary folder, with
// its protected readers and catalog lists reachable, and helpers that write store files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle_cache.h"
#include "engine/bundle_writer.h"
#include "platform/platform.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

namespace pshelp {
namespace engine_test {

// The manager with its protected members in reach.
class TestManager : public CPowerShellHelpManager {
  public:
    using CPowerShellHelpManager::ExtractShortDescription;
    using CPowerShellHelpManager::FindAboutArticle;
    using CPowerShellHelpManager::ReadAliasFile;
    using CPowerShellHelpManager::ReadContent;
    using CPowerShellHelpManager::ReadIndexFile;
    using CPowerShellHelpManager::ReadMap;
    using CPowerShellHelpManager::TranslateAlias;

    using CPowerShellHelpManager::m_AboutItems;
    using CPowerShellHelpManager::m_AboutNames;
    using CPowerShellHelpManager::m_AboutPages;
    using CPowerShellHelpManager::m_AliasItems;
    using CPowerShellHelpManager::m_BundleFiles;
    using CPowerShellHelpManager::m_CmdLets;
    using CPowerShellHelpManager::m_ItemIndex;
    using CPowerShellHelpManager::m_ItemPages;
    using CPowerShellHelpManager::m_ModuleByName;
    using CPowerShellHelpManager::m_ModuleMaps;
    using CPowerShellHelpManager::m_Modules;
    using CPowerShellHelpManager::m_ProviderHelp;
};

inline std::string Utf8(const String& text) { return text::Utf16ToUtf8(text); }
inline String Wide(const std::string& text) { return text::Utf8ToUtf16(text); }

// UTF-16 bytes, little-endian unless `big`, with the mark unless `mark` is false.
inline std::string Utf16Bytes(const String& text, bool mark = true, bool big = false) {
    std::string bytes;
    if (mark) bytes = big ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    for (char16_t c : text) {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>(c >> 8);
        bytes.push_back(big ? high : low);
        bytes.push_back(big ? low : high);
    }
    return bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh XDG_DATA_HOME for each test, so the content root is the test's own.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pshelp-engine-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_Home = made;
        ::setenv("XDG_DATA_HOME", m_Home.c_str(), 1);
        m_Manager = NewManager();
        m_Root = Utf8(m_Manager->ContentRoot());
        m_Store = m_Root / "PowerShell";
        std::filesystem::create_directories(m_Store);
    }
    void TearDown() override {
        m_Manager.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Home, ignored);
    }

    static std::unique_ptr<TestManager> NewManager() { return std::make_unique<TestManager>(); }

    // A file below the content root.
    std::filesystem::path Put(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path = m_Root / relative;
        WriteBytes(path, bytes);
        return path;
    }
    String RootPath(const std::string& relative) const {
        return Wide((m_Root / relative).string());
    }
    String StorePath(const std::string& name) const { return Wide((m_Store / name).string()); }
    String StoreIndex() const { return StorePath("PowerShellIndex.idx"); }

    // Runs the command bundle writer as an import of `title`.xml would.
    bool WriteBundle(const std::string& title, const StringArray& names, const StringArray& pages,
                     const StringArray& skipped = StringArray(),
                     BundleWriteObserver* observer = nullptr) {
        std::filesystem::create_directories(m_Store);  // as the importer makes it
        CommandBundle bundle;
        bundle.folder = Wide(m_Store.string());
        bundle.title = Wide(title);
        bundle.names = names;
        bundle.pages = pages;
        bundle.skippedNames = skipped;
        return WriteCommandBundle(std::move(bundle), observer);
    }

    String IdMap(int number) const {
        return platform::ReadProfileString(u"IDMAP", Wide(std::to_string(number)), u"",
                                           StoreIndex());
    }
    int FileMap(const std::string& bundle) const {
        return platform::ReadProfileInt(u"FILEMAP", Wide(bundle), -1, StoreIndex());
    }

    std::filesystem::path m_Home;
    std::filesystem::path m_Root;
    std::filesystem::path m_Store;
    std::unique_ptr<TestManager> m_Manager;
};

}  // namespace engine_test
}  // namespace pshelp
