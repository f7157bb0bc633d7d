// environment.cpp: setting and restoring environment variables around a test.
#include "support/environment.h"

#include <stdlib.h>

#ifdef _WIN32
#include <windows.h>

#include "text/utf8.h"
#endif

namespace pshelp {
namespace test_support {
namespace {

#ifdef _WIN32
// wchar_t has 16 bits on Windows, so the UTF-16 units are copied one to one, surrogate pairs
// included.
std::wstring WideText(const std::string& utf8) {
    const String text = text::Utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}
#endif

// Sets (value not null) or removes one variable.
void Change(const std::string& name, const char* value) {
#ifdef _WIN32
    const std::wstring wideName = WideText(name);
    const std::wstring wideValue = value != nullptr ? WideText(value) : std::wstring();
    ::SetEnvironmentVariableW(wideName.c_str(), value != nullptr ? wideValue.c_str() : nullptr);
    // An empty value removes the variable from the C runtime's copy; there an empty
    // variable cannot exist.
    ::_wputenv_s(wideName.c_str(), wideValue.c_str());
#else
    if (value != nullptr) {
        ::setenv(name.c_str(), value, 1);
    } else {
        ::unsetenv(name.c_str());
    }
#endif
}

}  // namespace

bool GetEnvironment(const char* name, std::string& value) {
#ifdef _WIN32
    const std::wstring wideName = WideText(name);
    std::wstring buffer(64, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD n = ::GetEnvironmentVariableW(wideName.c_str(), &buffer[0],
                                                  static_cast<DWORD>(buffer.size()));
        // An empty variable also gives 0, so only the last error tells it from a missing one. That
        // is why the error is cleared before each call.
        if (n == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
        // When the value fits, n leaves out the final NUL; when it does not, n is the size needed
        // with the NUL. A value of 64 characters first gives 65, the buffer grows to 65, and the
        // next call gives 64 and ends the loop.
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(n);
    }
    value = text::Utf16ToUtf8(String(buffer.begin(), buffer.end()));
    return true;
#else
    const char* found = ::getenv(name);
    if (found == nullptr) return false;
    value = found;
    return true;
#endif
}

void ScopedEnvironment::Restore() {
    // Undoing runs backwards because names are compared by exact spelling in Set. On Windows
    // "PATH" and "Path" are one variable but two entries, the second holding an already changed
    // value; going backwards, the oldest value is written last.
    for (auto saved = m_Saved.rbegin(); saved != m_Saved.rend(); ++saved)
        Change(saved->name, saved->had ? saved->value.c_str() : nullptr);
    // With the list empty, the destructor has nothing to undo after an explicit call, and a later
    // Set saves the value afresh.
    m_Saved.clear();
}

void ScopedEnvironment::Set(const char* name, const char* value) {
    bool seen = false;
    for (const Saved& saved : m_Saved) seen = seen || saved.name == name;
    // Only the first change of a name saves its value: after Set("HOME", "a") and Set("HOME",
    // "b"), the value from before "a" comes back.
    if (!seen) {
        Saved saved{name, "", false};
        saved.had = GetEnvironment(name, saved.value);
        m_Saved.push_back(saved);
    }
    Change(name, value);
}

}  // namespace test_support
}  // namespace pshelp
