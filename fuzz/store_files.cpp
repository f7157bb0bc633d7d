// fuzz_store_files: a content store made once from the samples (the help file and about
// topics imported, the library content copied), then for each input one of its files is
// replaced by the input's bytes (the first byte picks which) and the whole manager runs on
// it: the catalog, every list, every GetHelp code on every listed name, the chapters and
// bookmarks of each manual and category, a search. Nothing may crash or read out of bounds.
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

const char* const kStoreFiles[] = {
    "PowerShell/PowerShellIndex.idx",
    "PowerShell/Larkspur.Inventory.dll-Help.index",
    "PowerShell/Larkspur.Inventory.dll-Help.html",
    "PowerShell/Alias.table",
    "PowerShell/Larkspur.Inventory.map",
    "PowerShell/about_Larkspur.help.html",
    "PowerShell/Get-LarkItem.Notes",
    "VBScript/PSHelp.idx",
    "Shortcuts/Community/Larkspur Forum.url",
    "Videos/Larkspur in Five Minutes.url",
    "Manuals/Larkspur Field Guide.chapters",
    "Manuals/The requested chapter cannot be found.mht",
};

fs::path Root() {
    return fs::path(std::getenv("XDG_DATA_HOME")) / "Quendra" / "Folioscope" / "Content";
}

// Imports the samples and copies their library content, once; keeps every file's bytes.
void MakeStore() {
    static const bool made = [] {
        const fs::path samples = fs::path(PSHELP_SOURCE_DIR) / "samples";
        pshelp::CPowerShellHelpManager manager;
        manager.ImportFile(
            pshelp::text::Utf8ToUtf16(
                (samples / "Larkspur.Inventory/en-US/Larkspur.Inventory.dll-Help.xml").string()),
            0);
        manager.ImportAboutFiles(
            pshelp::text::Utf8ToUtf16((samples / "Larkspur.Inventory/en-US").string()), 0);
        fs::copy(samples / "content", Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(Root() / "PowerShell/Get-LarkItem.Notes", std::ios::binary) << "\xFF\xFEn\0";
        return true;
    }();
    (void)made;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, std::streamsize(size));
}

void RunManager() {
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    pshelp::StringArray names;
    pshelp::StringArray items;
    manager.GetCmdLets(items);
    names.insert(names.end(), items.begin(), items.end());
    manager.GetAboutItems(items);
    names.insert(names.end(), items.begin(), items.end());
    manager.GetProviderHelp(items);
    names.insert(names.end(), items.begin(), items.end());
    manager.GetAliasItems(items);
    names.insert(names.end(), items.begin(), items.end());
    manager.GetModules(items);
    names.insert(names.end(), items.begin(), items.end());
    items.clear();
    manager.GetVBScriptItems(items);
    manager.GetManuals(items);
    manager.GetEBooks(items);
    manager.GetQuickGuides(items);
    manager.GetVideos(items);
    names.insert(names.end(), items.begin(), items.end());
    pshelp::StringArray categories;
    manager.GetBookmarkCategories(categories);
    for (const pshelp::String& category : categories) {
        items.clear();
        manager.GetBooksmarks(category, items);
        names.insert(names.end(), items.begin(), items.end());
    }
    pshelp::StringArray chapters;
    manager.GetManuals(chapters);
    for (const pshelp::String& manual : pshelp::StringArray(chapters)) {
        manager.GetChapters(manual, items);
        names.insert(names.end(), items.begin(), items.end());
    }
    for (const pshelp::String& name : names) {
        for (int type : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 14, 100})
            (void)manager.GetHelp(type, name);
        (void)manager.GetNotes(2, name, u"");
    }
    const int hits = manager.Search(u"item", 0, 0, 1, 1, 1, 1);
    for (int i = 0; i < hits && i < 20; ++i) {
        (void)manager.GetSearchResultEntry(i);
        (void)manager.GetSearchResultType(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UsePrivateContentRoot();
    MakeStore();
    if (size == 0) return 0;
    const fs::path file = Root() / kStoreFiles[data[0] % std::size(kStoreFiles)];
    const std::string kept = Bytes(file);
    Put(file, reinterpret_cast<const char*>(data + 1), size - 1);
    RunManager();
    Put(file, kept.data(), kept.size());
    return 0;
}
