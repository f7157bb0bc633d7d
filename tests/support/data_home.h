// data_home.h: a private data folder for as long as an object lives, so that the managers
// and importers a test makes never touch the user's own content: both the POSIX data folder
// (XDG_DATA_HOME) and the Windows common application data folder (PSHELP_COMMON_APPDATA)
// point at it, so the engine's content root lies below it on every system.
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
    // Points both variables at a fresh temporary folder.
    PrivateDataHome();
    // Gives them back the values they had (or unsets them), then removes the folder.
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
