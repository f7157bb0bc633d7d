// data_home.cpp: a private data folder around a test.
#include "support/data_home.h"

#include "support/paths.h"

namespace pshelp {
namespace test_support {

PrivateDataHome::PrivateDataHome() {
    const std::string folder = Utf8Path(m_Folder.Path());
    m_Environment.Set("XDG_DATA_HOME", folder.c_str());
    m_Environment.Set("PSHELP_COMMON_APPDATA", folder.c_str());
}

}  // namespace test_support
}  // namespace pshelp
