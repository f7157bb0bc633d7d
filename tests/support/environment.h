// environment.h: environment variables set or removed for as long as an object lives, each
// given back the value it had before (or removed again) when the object goes. On Windows
// both copies of the environment change: the C runtime's (getenv) and the system's
// (GetEnvironmentVariableW), so that the engine sees the value whichever it reads.
//
//     ScopedEnvironment env;
//     env.Set("HOME", folder.c_str());
//     env.Set("XDG_DATA_HOME", nullptr);  // removed until env goes
#pragma once

#include <string>
#include <vector>

namespace pshelp {
namespace test_support {

// The value of an environment variable (UTF-8); false when it is not set.
bool GetEnvironment(const char* name, std::string& value);

class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() { Restore(); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Sets `name` to `value` (UTF-8), or removes it when `value` is null.
    void Set(const char* name, const char* value);
    // Gives every variable changed so far back its earlier value, now.
    void Restore();

  private:
    struct Saved {
        std::string name;
        std::string value;
        bool had;
    };
    std::vector<Saved> m_Saved;
};

}  // namespace test_support
}  // namespace pshelp
