// dll_main.cpp: the DLL's entry point. It keeps the module handle, where the progress
// dialog's template lives, and does nothing else: the engine starts with Help_Initialize.
#include "platform/win32/library_module.h"

namespace {

HMODULE g_Module = nullptr;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_Module = instance;
    return TRUE;
}

namespace pshelp {
namespace platform {
namespace win32 {

HMODULE LibraryModule() {
    if (g_Module != nullptr) return g_Module;
    // Linked into a program, no DllMain runs: the module is the one holding this code.
    HMODULE module = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&LibraryModule), &module);
    return module;
}

}  // namespace win32
}  // namespace platform
}  // namespace pshelp
