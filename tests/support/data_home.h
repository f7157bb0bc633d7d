// data_home.h: a private data folder (XDG_DATA_HOME) for as long as an object lives, so
// that the managers and importers a test makes never touch the user's own content.
//
//     PrivateDataHome home;         // before the manager is made
//     CPowerShellHelpManager manager;  // its content root lies below home.Path()
#pragma once

#include <filesystem>
#include <string>

#include "support/environment.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace test_support {

class PrivateDataHome {
  public:
    // Points XDG_DATA_HOME at a fresh temporary folder.
    PrivateDataHome();
    // Gives XDG_DATA_HOME back the value it had (or unsets it), then removes the folder.
    ~PrivateDataHome() = default;
    PrivateDataHome(const PrivateDataHome&) = delete;
    PrivateDataHome& operator=(const PrivateDataHome&) = delete;

    const std::filesystem::path& Path() const { return m_Folder.Path(); }
    std::filesystem::path Path(const std::string& relative) const {
        return m_Folder.Path(relative);
    }

  private:
    TempFolder m_Folder{"pshelp-home-"};
    ScopedEnvironment m_Environment;
};

}  // namespace test_support
}  // namespace pshelp
