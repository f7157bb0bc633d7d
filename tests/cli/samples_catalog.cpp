// samples_catalog.cpp: the samples imported in process.
#include "samples_catalog.h"

#include <filesystem>
#include <system_error>

#include "cli_runner.h"
#include "support/paths.h"

namespace fs = std::filesystem;

namespace pshelp {
namespace test_support {

// Builds the one manager its tests share, in a private data home made before it. The help file and
// the about topics go in through the manager's importers, the other content by a plain copy under
// its content root. A failed import or copy leaves its message in s_Problem, which SetUp checks
// before each test.
std::unique_ptr<PrivateDataHome> SamplesCatalog::s_Home;
std::unique_ptr<CPowerShellHelpManager> SamplesCatalog::s_Manager;
std::string SamplesCatalog::s_Problem;

void SamplesCatalog::SetUpTestSuite() {
    s_Home = std::make_unique<PrivateDataHome>();
    s_Manager = std::make_unique<CPowerShellHelpManager>();
    const fs::path en = Utf8ToPath(SamplesDir()) / "Larkspur.Inventory" / "en-US";
    s_Problem.clear();
    if (!s_Manager->ImportFile(WidePath(en / "Larkspur.Inventory.dll-Help.xml"), 0))
        s_Problem = "the help file was not imported";
    if (!s_Manager->ImportAboutFiles(WidePath(en), 0))
        s_Problem = "the about topics were not imported";
    const fs::path content = Utf8ToPath(SamplesDir()) / "content";
    const fs::path root = FsPath(s_Manager->ContentRoot());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(content, error)) {
        if (entry.path().filename() == "VBScript") continue;
        fs::copy(entry.path(), root / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        if (error) s_Problem = "copy: " + error.message();
    }
    // Init follows the imports and the copy, so the copied files are on disk when it runs.
    s_Manager->Init();
}

void SamplesCatalog::TearDownTestSuite() {
    // The manager goes before the data home it was created in.
    s_Manager.reset();
    s_Home.reset();
}

}  // namespace test_support
}  // namespace pshelp
