// data_home.cpp: a private XDG_DATA_HOME around a test.
#include "support/data_home.h"

namespace pshelp {
namespace test_support {

PrivateDataHome::PrivateDataHome() { m_Environment.Set("XDG_DATA_HOME", m_Folder.Path().c_str()); }

}  // namespace test_support
}  // namespace pshelp
