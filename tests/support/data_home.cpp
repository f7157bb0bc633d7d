// data_home.cpp: setting and restoring XDG_DATA_HOME around a test.
#include "support/data_home.h"

#include <stdlib.h>

namespace pshelp {
namespace test_support {

PrivateDataHome::PrivateDataHome() {
    const char* old = ::getenv("XDG_DATA_HOME");
    m_HadOld = old != nullptr;
    if (m_HadOld) m_Old = old;
    ::setenv("XDG_DATA_HOME", m_Folder.Path().c_str(), 1);
}

PrivateDataHome::~PrivateDataHome() {
    if (m_HadOld) {
        ::setenv("XDG_DATA_HOME", m_Old.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace test_support
}  // namespace pshelp
