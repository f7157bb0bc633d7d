// library.h: a shared library loaded by its path, as a host loads it (dlopen on POSIX,
// LoadLibraryW on Windows), for as long as the object lives.
//
//     LoadedLibrary library(PSHELP_LIB_PATH);
//     ASSERT_TRUE(library.IsLoaded()) << library.Error();
//     auto release = library.Function<void (*)()>("Help_Release");
#pragma once

#include <filesystem>
#include <string>

namespace pshelp {
namespace test_support {

class LoadedLibrary {
  public:
    explicit LoadedLibrary(const std::filesystem::path& path);
    // Unloads the library.
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool IsLoaded() const { return m_Handle != nullptr; }
    // Why loading failed, as the system told.
    const std::string& Error() const { return m_Error; }
    // The exported symbol `name`, null when the library has none (or is not loaded).
    void* Symbol(const char* name) const;
    template <typename FunctionPointer>
    FunctionPointer Function(const char* name) const {
        return reinterpret_cast<FunctionPointer>(Symbol(name));
    }

  private:
    void* m_Handle = nullptr;
    std::string m_Error;
};

}  // namespace test_support
}  // namespace pshelp
