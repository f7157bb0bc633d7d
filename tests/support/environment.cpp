// environment.cpp: setting and restoring environment variables around a test.
#include "support/environment.h"

#include <stdlib.h>

namespace pshelp {
namespace test_support {

void ScopedEnvironment::Restore() {
    for (const Saved& saved : m_Saved) {
        if (saved.had) {
            ::setenv(saved.name.c_str(), saved.value.c_str(), 1);
        } else {
            ::unsetenv(saved.name.c_str());
        }
    }
    m_Saved.clear();
}

void ScopedEnvironment::Set(const char* name, const char* value) {
    bool seen = false;
    for (const Saved& saved : m_Saved) seen = seen || saved.name == name;
    if (!seen) {
        const char* old = ::getenv(name);
        m_Saved.push_back({name, old != nullptr ? old : "", old != nullptr});
    }
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace test_support
}  // namespace pshelp
