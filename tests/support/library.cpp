// library.cpp: loading a shared library by its path with the system's own loader.
#include "support/library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace pshelp {
namespace test_support {

LoadedLibrary::LoadedLibrary(const std::filesystem::path& path) {
#ifdef _WIN32
    m_Handle = reinterpret_cast<void*>(::LoadLibraryW(path.c_str()));
    if (m_Handle == nullptr)
        m_Error = "LoadLibraryW failed, error " + std::to_string(::GetLastError());
#else
    // RTLD_NOW resolves the undefined functions at once, so a missing one fails here with a
    // message and not at its first call. RTLD_LOCAL keeps the library's symbols from serving
    // libraries loaded later.
    m_Handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_Handle == nullptr) m_Error = ::dlerror();
#endif
}

LoadedLibrary::~LoadedLibrary() {
    if (m_Handle == nullptr) return;
#ifdef _WIN32
    ::FreeLibrary(reinterpret_cast<HMODULE>(m_Handle));
#else
    ::dlclose(m_Handle);
#endif
}

void* LoadedLibrary::Symbol(const char* name) const {
    // Without this check a null handle could reach dlsym, where some systems take it as a search
    // of the whole process, and a symbol of the test program itself might be found.
    if (m_Handle == nullptr) return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(m_Handle), name));
#else
    return ::dlsym(m_Handle, name);
#endif
}

}  // namespace test_support
}  // namespace pshelp
