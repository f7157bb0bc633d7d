// samples_catalog.h: the samples of the demo imported by the engine itself into a content
// root of the tests' own, for the tests that call the command line's library in process.
// The VBScript reference is left out, so that no name sends the engine to the index tool.
//
//   class NameResolution : public test_support::SamplesCatalog {};
//   TEST_F(NameResolution, ...) { cli::Found found = cli::Resolve(Manager(), "glk"); }
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pshelp/PowerShellHelpManager.h"
#include "support/data_home.h"

namespace pshelp {
namespace test_support {

class SamplesCatalog : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override { ASSERT_EQ(s_Problem, "") << "the samples did not import"; }

    // The manager over the samples, its catalog loaded.
    static CPowerShellHelpManager& Manager() { return *s_Manager; }

  private:
    static std::unique_ptr<PrivateDataHome> s_Home;
    static std::unique_ptr<CPowerShellHelpManager> s_Manager;
    static std::string s_Problem;
};

}  // namespace test_support
}  // namespace pshelp
