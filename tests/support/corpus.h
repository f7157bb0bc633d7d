// corpus.h: importing the real help of the shared corpus into a manager, for the tests that
// judge the engine on it.
//
//   if (!test_support::HasCorpus()) GTEST_SKIP() << "no corpus at " << PSHELP_CORPUS_DIR;
//   test_support::ImportCorpus(manager, PSHELP_CORPUS_DIR);
#pragma once

#include <filesystem>

#include "pshelp/PowerShellHelpManager.h"

namespace pshelp {
namespace test_support {

// Imports every MAML file below corpus/maml (in sorted path order), then every folder of
// corpus/about (in sorted order) as about topics.
void ImportCorpus(CPowerShellHelpManager& manager, const std::filesystem::path& corpus);

}  // namespace test_support
}  // namespace pshelp
