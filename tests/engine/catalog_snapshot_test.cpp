// catalog_snapshot_test.cpp: Init from the catalog snapshot gives the catalog a full load
// gives, pages read when asked are the pages Init saw, and a snapshot that is missing,
// damaged or stale is passed over and written anew by the next import.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine_test_util.h"
#include "platform/process_state.h"
#include "support/corpus.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace pshelp {
namespace {

namespace fs = std::filesystem;
using test_support::EngineTest;
using test_support::LoadedCatalog;
using test_support::TestManager;
using test_support::Utf8;
using test_support::Wide;
using test_support::WidePath;

const char kSnapshotName[] = "Catalog.snapshot";

std::string SampleFolder() { return std::string(PSHELP_SOURCE_DIR) + "/samples/Larkspur.Inventory/en-US"; }
std::string SampleHelp() { return SampleFolder() + "/Larkspur.Inventory.dll-Help.xml"; }

// A manager loaded as a new process would load it: nothing of this process's earlier loads
// stands in for the files.
std::unique_ptr<TestManager> FreshLoad() {
    platform::ResetProcessCaches();
    auto manager = std::make_unique<TestManager>();
    manager->Init();
    return manager;
}

// True when the manager's item pages are all still in the store (a snapshot load).
bool PagesPending(const TestManager& manager) {
    return !manager.m_ItemPages.empty() &&
           std::all_of(manager.m_ItemPages.begin(), manager.m_ItemPages.end(),
                       [](const String& page) { return page.empty(); });
}

// A full load of the same store: the snapshot moved aside during its Init.
std::unique_ptr<TestManager> FullLoadManager(const fs::path& store) {
    const fs::path snapshot = store / kSnapshotName;
    const fs::path aside = store / "aside";
    std::error_code error;
    fs::rename(snapshot, aside, error);
    auto manager = FreshLoad();
    EXPECT_FALSE(PagesPending(*manager));
    if (!error) fs::rename(aside, snapshot);
    return manager;
}

LoadedCatalog FullLoad(const fs::path& store) { return LoadedCatalog(*FullLoadManager(store)); }

void ExpectSameCatalog(const LoadedCatalog& a, const LoadedCatalog& b) {
    EXPECT_EQ(a.bundles, b.bundles);
    EXPECT_EQ(a.commands, b.commands);
    EXPECT_EQ(a.providers, b.providers);
    EXPECT_EQ(a.aliases, b.aliases);
    EXPECT_EQ(a.aboutItems, b.aboutItems);
    EXPECT_EQ(a.aboutNames, b.aboutNames);
    EXPECT_EQ(a.modules, b.modules);
    EXPECT_TRUE(a.index == b.index);
    EXPECT_TRUE(a.maps == b.maps);
    ASSERT_EQ(a.itemPages.size(), b.itemPages.size());
    for (std::size_t i = 0; i < a.itemPages.size(); ++i)
        EXPECT_TRUE(a.itemPages[i] == b.itemPages[i]) << "item page " << i;
    ASSERT_EQ(a.aboutPages.size(), b.aboutPages.size());
    for (std::size_t i = 0; i < a.aboutPages.size(); ++i)
        EXPECT_TRUE(a.aboutPages[i] == b.aboutPages[i]) << "about page " << i;
}

TEST(CatalogSnapshot, Corpus_EveryListAndPageAsTheFullLoadGivesThem) {
    const fs::path corpus = PSHELP_CORPUS_DIR;
    if (!fs::is_directory(corpus / "maml")) GTEST_SKIP() << "no corpus at " << corpus;
    test_support::PrivateDataHome home;
    fs::path store;
    {
        CPowerShellHelpManager importer;
        test_support::ImportCorpus(importer, corpus);
        ASSERT_TRUE(importer.ImportAliases(String()));
        store = test_support::FsPath(importer.ContentRoot()) / "PowerShell";
    }
    ASSERT_TRUE(fs::is_regular_file(store / kSnapshotName));
    auto fromSnapshot = FreshLoad();
    ASSERT_TRUE(PagesPending(*fromSnapshot));
    // GetHelp of every name, before the lists below read every page.
    auto reference = FullLoadManager(store);
    const LoadedCatalog full(*reference);
    for (const StringArray* names : {&full.commands, &full.providers}) {
        for (const String& name : *names) {
            const String item = name.substr(0, name.find(u' '));
            EXPECT_TRUE(fromSnapshot->GetHelp(2, item) == reference->GetHelp(2, item)) << Utf8(item);
        }
    }
    for (const String& name : full.aboutNames)
        EXPECT_TRUE(fromSnapshot->GetHelp(1, name) == reference->GetHelp(1, name)) << Utf8(name);
    ExpectSameCatalog(LoadedCatalog(*fromSnapshot), full);
    // The lookup sees one catalog: the index the full load saved serves the snapshot load.
    EXPECT_EQ(fromSnapshot->Lookup(u"remote session", 10).hits.size(),
              reference->Lookup(u"remote session", 10).hits.size());
}

class SnapshotStore : public ::testing::Test {
  public:
    void SetUp() override {
        CPowerShellHelpManager importer;
        ASSERT_TRUE(importer.ImportFile(Wide(SampleHelp()), 0));
        ASSERT_TRUE(importer.ImportAboutFiles(Wide(SampleFolder()), 0));
        ASSERT_TRUE(importer.ImportAliases(String()));
        m_Store = test_support::FsPath(importer.ContentRoot()) / "PowerShell";
        ASSERT_TRUE(fs::is_regular_file(m_Store / kSnapshotName));
    }
    fs::path Snapshot() const { return m_Store / kSnapshotName; }

    test_support::PrivateDataHome m_Home;
    fs::path m_Store;
};

TEST_F(SnapshotStore, DamagedOrStale_FullLoad_ThenTheNextImportWritesItAgain) {
    struct Case {
        const char* what;
        std::function<void(SnapshotStore&)> damage;
        bool rewritable;  // the next import can put a snapshot in its place
    };
    const auto edit = [](const fs::path& path, const std::function<void(std::string&)>& change) {
        std::string bytes = test_support::ReadBytes(path);
        change(bytes);
        test_support::WriteBytes(path, bytes);
    };
    const Case cases[] = {
        {"missing", [](SnapshotStore& s) { fs::remove(s.Snapshot()); }, true},
        {"empty", [](SnapshotStore& s) { test_support::WriteBytes(s.Snapshot(), ""); }, true},
        {"cut in half",
         [&](SnapshotStore& s) { edit(s.Snapshot(), [](std::string& b) { b.resize(b.size() / 2); }); },
         true},
        {"one byte of its payload changed",
         [&](SnapshotStore& s) { edit(s.Snapshot(), [](std::string& b) { b[b.size() / 2] ^= 0x20; }); },
         true},
        {"one byte more",
         [&](SnapshotStore& s) { edit(s.Snapshot(), [](std::string& b) { b += 'x'; }); }, true},
        {"another layout version",
         [&](SnapshotStore& s) { edit(s.Snapshot(), [](std::string& b) { b[7] = '0'; }); }, true},
        // Stale: store files changed by another program, the snapshot untouched.
        {"a bundle rewritten from outside",
         [&](SnapshotStore& s) {
             // Its size changes too, so that its stamp moves on any clock.
             edit(s.m_Store / "Larkspur.Inventory.dll-Help.html", [](std::string& b) {
                 const std::size_t at = b.find(std::string("s\0t\0o\0c\0k\0", 10));
                 if (at != std::string::npos) b[at] = 'S';
                 b += std::string("\n\0", 2);
             });
         },
         true},
        {"an about page removed",
         [](SnapshotStore& s) { fs::remove(s.m_Store / "about_Larkspur_Bins.help.html"); }, true},
        {"a module map added",
         [](SnapshotStore& s) {
             test_support::WriteBytes(s.m_Store / "Extra.map",
                                      "Version: 2.1\nDescription: Extra tools\n"
                                      "[CmdLets]\nGet-Extra\n");
         },
         true},
        {"a folder in its place",
         [](SnapshotStore& s) {
             fs::remove(s.Snapshot());
             fs::create_directory(s.Snapshot());
         },
         false},
#if !defined(_WIN32)
        {"a named pipe in its place",
         [](SnapshotStore& s) {
             fs::remove(s.Snapshot());
             ASSERT_EQ(::mkfifo(s.Snapshot().c_str(), 0600), 0);
         },
         true},
#endif
    };
    const std::string original = test_support::ReadBytes(Snapshot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();  // the store as the imports leave it
        c.damage(*this);
        auto loaded = FreshLoad();
        EXPECT_FALSE(PagesPending(*loaded));
        ExpectSameCatalog(LoadedCatalog(*loaded), FullLoad(m_Store));

        // The next import, even one that changes nothing, writes it anew.
        CPowerShellHelpManager importer;
        EXPECT_TRUE(importer.ImportFile(Wide(SampleHelp()), 0));
        auto next = FreshLoad();
        EXPECT_EQ(PagesPending(*next), c.rewritable);
        ExpectSameCatalog(LoadedCatalog(*next), FullLoad(m_Store));
        std::error_code error;
        fs::remove_all(Snapshot(), error);
    }
    EXPECT_FALSE(original.empty());
}

// A bundle replaced by another writer after Init: the pages this catalog reads later are
// the ones Init saw, as a full load's pages held in memory would be.
TEST_F(SnapshotStore, BundleReplacedAfterInit_PagesAreThoseInitSaw) {
    const StringArray pages = FullLoad(m_Store).itemPages;
    ASSERT_FALSE(pages.empty());
    auto loaded = FreshLoad();
    ASSERT_TRUE(PagesPending(*loaded));

    // A changed help file of the same name replaces the bundle (and its item list).
    fs::create_directories(m_Home.Path("changed"));
    const fs::path changed = m_Home.Path("changed/Larkspur.Inventory.dll-Help.xml");
    std::string help = test_support::ReadBytes(SampleHelp());
    for (std::size_t at = help.find("stockroom"); at != std::string::npos;
         at = help.find("stockroom", at))
        help.replace(at, 9, "STOREROOM");
    test_support::WriteBytes(changed, help);
    {
        CPowerShellHelpManager writer;
        ASSERT_TRUE(writer.ImportFile(WidePath(changed), 1));
    }
    ASSERT_NE(FullLoad(m_Store).itemPages, pages);

    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(loaded->ItemPages()[i] == pages[i]) << "item page " << i;
}

// A store of more bundles than Init holds open: the later ones are opened when first read.
TEST_F(EngineTest, SnapshotOfManyBundles_EveryPageAsTheFullLoadGivesIt) {
    constexpr int kBundles = 300;
    for (int b = 0; b < kBundles; ++b) {
        const String name = u"Get-Item" + Wide(std::to_string(b));
        ASSERT_TRUE(WriteBundle("Bundle" + std::to_string(b), {name}, {u"<P>" + name + u"</P>"}));
    }
    ASSERT_TRUE(m_Manager->ImportAliases(String()));  // an import: it writes the snapshot
    auto loaded = FreshLoad();
    ASSERT_TRUE(PagesPending(*loaded));
    EXPECT_EQ(loaded->GetHelp(2, u"Get-Item299"), u"<P>Get-Item299</P>\n");
    EXPECT_EQ(loaded->GetHelp(2, u"Get-Item0"), u"<P>Get-Item0</P>\n");
    ExpectSameCatalog(LoadedCatalog(*loaded), FullLoad(m_Store));
}

}  // namespace
}  // namespace pshelp
