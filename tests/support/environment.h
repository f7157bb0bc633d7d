// environment.h: environment variables set or removed for as long as an object lives, each
// given back the value it had before (or removed again) when the object goes.
//
//     ScopedEnvironment env;
//     env.Set("HOME", "/tmp/x");
//     env.Set("XDG_DATA_HOME", nullptr);  // removed until env goes
#pragma once

#include <string>
#include <vector>

namespace pshelp {
namespace test_support {

class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() { Restore(); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Sets `name` to `value`, or removes it when `value` is null.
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
