# Cross build for Windows x64 with Debian's MinGW-w64 compiler (POSIX thread model).
# The GCC, C++ and thread runtimes are linked statically, so the DLL and the programs import
# only system DLLs. Libraries come from the compiler's own root and from the prefix that
# `scripts/install-deps --windows` fills (build-windows/deps/x86_64-w64-mingw32).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PSHELP_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PSHELP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PSHELP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PSHELP_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${PSHELP_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${PSHELP_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

if(NOT PSHELP_WINDOWS_DEPS)
    get_filename_component(PSHELP_WINDOWS_DEPS
        "${CMAKE_CURRENT_LIST_DIR}/../build-windows/deps/${PSHELP_MINGW_TRIPLET}" ABSOLUTE)
endif()
set(PSHELP_WINDOWS_DEPS "${PSHELP_WINDOWS_DEPS}" CACHE PATH
    "Prefix of the cross-built pugixml, utf8proc and GoogleTest")

set(CMAKE_FIND_ROOT_PATH /usr/${PSHELP_MINGW_TRIPLET} ${PSHELP_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not hand out the Linux .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${PSHELP_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Static runtimes for every executable and the DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
