# Install.cmake: the library's version, what `cmake --install` puts where, the CMake package
# and pkg-config file for hosts, the Debian package (CPack, `make package`) and the Windows zip
# (`make windows-package`). Included at the end of the top-level CMakeLists.txt.

# --- the version ------------------------------------------------------------------------
# One source, the project version: the library reports it (Help_GetVersion), pshelp --version
# prints what the library reports, and the soname, the CMake package, the .pc file and the
# Debian package take it from here.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/engine/version.cpp PROPERTIES
    COMPILE_DEFINITIONS "PSHELP_LIBRARY_VERSION=\"${PROJECT_VERSION}\"")
if(NOT WIN32)
    set_target_properties(PowerShellHelp PROPERTIES
        VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endif()
