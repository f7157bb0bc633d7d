# Install.cmake: the library's version, what `cmake --install` puts where, the CMake package
# and pkg-config file for hosts, the Debian package (CPack, `make package`) and the Windows zip
# (`make windows-package`). Included at the end of the top-level CMakeLists.txt.
#
#   bin/                            pshelp and tallowgate (the engine starts the index tool from
#                                   its host's folder); on Windows the DLL too
#   lib/                            libPowerShellHelp.so.VERSION, its soname link .so.MAJOR and
#                                   the .so link; cmake/PowerShellHelp/, pkgconfig/
#   include/pshelp/                 the public headers
#   share/PowerShellHelp/samples/   what `pshelp demo` imports
#   share/man/man1/pshelp.1.gz      the manual page (not on Windows), and the completion
#   share/bash-completion/, zsh/    scripts for bash and zsh
#
# Nothing installed names the prefix: pshelp finds the library through an $ORIGIN run path and
# the samples from its own folder, and the package files find their prefix from where they
# are, so an installed tree works wherever it is moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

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

# --- the installed tree -----------------------------------------------------------------
set(PSHELP_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/PowerShellHelp)
set(PSHELP_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/PowerShellHelp)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

file(RELATIVE_PATH PSHELP_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH PSHELP_BIN_TO_SAMPLES ${CMAKE_INSTALL_FULL_BINDIR}
    ${CMAKE_INSTALL_FULL_DATADIR}/PowerShellHelp/samples)
# pshelp in build/bin keeps its build run path and falls back to the source tree's samples.
# The demo, which looks for the samples, is compiled into the command line's library: that
# library is linked into pshelp and is not installed itself.
set_target_properties(pshelp PROPERTIES INSTALL_RPATH "$ORIGIN/${PSHELP_BIN_TO_LIB}")
target_compile_definitions(pshelp_cli PRIVATE PSHELP_INSTALLED_SAMPLES="${PSHELP_BIN_TO_SAMPLES}")

install(TARGETS PowerShellHelp EXPORT PowerShellHelpTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS pshelp tallowgate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/pshelp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION ${PSHELP_INSTALL_DATADIR}/samples)
if(NOT WIN32)
    install(FILES ${PSHELP_SHELL_FILES_DIR}/man/man1/pshelp.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PSHELP_SHELL_FILES_DIR}/bash-completion/completions/pshelp
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
    install(FILES ${PSHELP_SHELL_FILES_DIR}/zsh/vendor-completions/_pshelp
            DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
endif()
if(WIN32)
    install(FILES ${CMAKE_BINARY_DIR}/lib/PowerShellHelp.def ${CMAKE_BINARY_DIR}/lib/PowerShellHelp.lib
            DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# The licence, when the source tree has one: LICENSE at its top, its short name (SPDX) in
# PSHELP_LICENSE.
set(PSHELP_LICENSE "" CACHE STRING "Short name of the licence in LICENSE, for the package")
set(PSHELP_LICENSE_FILE ${CMAKE_SOURCE_DIR}/LICENSE)
if(EXISTS ${PSHELP_LICENSE_FILE})
    install(FILES ${PSHELP_LICENSE_FILE} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# --- for hosts: find_package(PowerShellHelp CONFIG) and pkg-config powershellhelp ----------
install(EXPORT PowerShellHelpTargets NAMESPACE PowerShellHelp::
        DESTINATION ${PSHELP_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/package/PowerShellHelpConfig.cmake.in
    ${CMAKE_BINARY_DIR}/package-files/PowerShellHelpConfig.cmake
    INSTALL_DESTINATION ${PSHELP_INSTALL_CMAKEDIR})
# The version number is the interface's promise: a host asking for 0.1 takes any 0.x from 0.1.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package-files/PowerShellHelpConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package-files/PowerShellHelpConfig.cmake
              ${CMAKE_BINARY_DIR}/package-files/PowerShellHelpConfigVersion.cmake
        DESTINATION ${PSHELP_INSTALL_CMAKEDIR})

file(RELATIVE_PATH PSHELP_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PSHELP_PC_TO_PREFIX "${PSHELP_PC_TO_PREFIX}")
file(RELATIVE_PATH PSHELP_PREFIX_TO_LIB ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH PSHELP_PREFIX_TO_INCLUDE ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/powershellhelp.pc.in
    ${CMAKE_BINARY_DIR}/package-files/powershellhelp.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package-files/powershellhelp.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# --- the Debian package -----------------------------------------------------------------
if(NOT WIN32)
    set(PSHELP_DEB_NAME powershellhelp)
    set(PSHELP_PACKAGE_MAINTAINER "PowerShellHelp developers <maintainers@powershellhelp.invalid>"
        CACHE STRING "The Debian package's maintainer, as Name <address>")

    # The copyright file and the changelog Debian wants in /usr/share/doc/PACKAGE: in the
    # package only (their own component, which a plain install leaves out).
    set(PSHELP_LICENSE_NAME "${PSHELP_LICENSE}")
    if(PSHELP_LICENSE_NAME STREQUAL "")
        set(PSHELP_LICENSE_NAME unspecified)
    endif()
    # The licence paragraph: the text indented by one blank, an empty line as " .".
    if(EXISTS ${PSHELP_LICENSE_FILE})
        file(READ ${PSHELP_LICENSE_FILE} text)
        string(REGEX REPLACE "[ \t\r\n]+$" "" text "${text}")
    else()
        set(text "No licence text is in the source tree (LICENSE at its top).")
    endif()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\n " PSHELP_LICENSE_BODY " ${text}")
    string(REGEX REPLACE "\n [ \t]*\n" "\n .\n" PSHELP_LICENSE_BODY "${PSHELP_LICENSE_BODY}")
    string(REGEX REPLACE "\n [ \t]*\n" "\n .\n" PSHELP_LICENSE_BODY "${PSHELP_LICENSE_BODY}")
    string(TIMESTAMP PSHELP_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
    set(debian ${CMAKE_BINARY_DIR}/package-files/debian)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/package/copyright.in ${debian}/copyright @ONLY)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/package/changelog.in ${debian}/changelog @ONLY)
    execute_process(COMMAND gzip -9nc ${debian}/changelog OUTPUT_FILE ${debian}/changelog.gz
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot compress ${debian}/changelog")
    endif()
    install(FILES ${debian}/copyright ${debian}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PSHELP_DEB_NAME}
            COMPONENT debian EXCLUDE_FROM_ALL)

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME ${PSHELP_DEB_NAME})
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_CONTACT "${PSHELP_PACKAGE_MAINTAINER}")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PowerShell help content engine and its command line")
    set(CPACK_PACKAGE_DESCRIPTION
        "A library that imports PowerShell help (MAML files and about topics) into\n"
        "HTML pages in a file-based content store, and lists, shows and searches them.\n"
        "The package holds the shared library, its headers, its CMake and pkg-config\n"
        "files, the command line pshelp, the index tool tallowgate and samples.")
    string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
    set(CPACK_STRIP_FILES ON)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    set(CPACK_COMPONENTS_ALL Unspecified debian)
    set(CPACK_DEBIAN_PACKAGE_NAME ${PSHELP_DEB_NAME})
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
    # The library's links are made by the ldconfig trigger. CPack adds a postinst and postrm
    # that call ldconfig too, which is redundant but harmless.
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/cmake/package/triggers)
    include(CPack)
endif()

# --- the Windows zip --------------------------------------------------------------------
if(WIN32)
    # The settings of the packaging script, so that `make windows-package` and the test that
    # unpacks the zip make it the same way.
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/windows-package.cmake CONTENT [[
set(PSHELP_VERSION "@PROJECT_VERSION@")
set(PSHELP_BUILD_DIR "@CMAKE_BINARY_DIR@")
set(PSHELP_SOURCE_DIR "@CMAKE_SOURCE_DIR@")
set(PSHELP_OBJCOPY "@CMAKE_OBJCOPY@")
if(NOT PSHELP_PACKAGE_DIR)
    set(PSHELP_PACKAGE_DIR "@CMAKE_BINARY_DIR@/package")
endif()
include("@CMAKE_SOURCE_DIR@/cmake/package/WindowsPackage.cmake")
]] @ONLY)
    add_custom_target(windows-package
        COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/windows-package.cmake
        DEPENDS PowerShellHelp pshelp tallowgate
        VERBATIM)
endif()

# --- tests: the installed tree, the package and the zip, used as a user and a host would ----
if(PSHELP_TESTS)
    set(install_test bash ${CMAKE_SOURCE_DIR}/tests/host/installed/install-test)
    if(WIN32)
        add_test(NAME Install.WindowsZipServesACHost COMMAND ${install_test} windows
                 ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
        set_tests_properties(Install.WindowsZipServesACHost PROPERTIES TIMEOUT 600)
    elseif(NOT PSHELP_SANITIZE)
        # Packages are made from plain builds; a sanitized library also needs its runtime
        # loaded first, which no ordinary host does.
        add_test(NAME Install.TreeServesHostsAndPshelp COMMAND ${install_test} tree
                 ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION}
                 ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBDIR}
                 ${CMAKE_INSTALL_MANDIR})
        add_test(NAME Install.DebianPackageUnpacksAndRuns COMMAND ${install_test} deb
                 ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
        add_test(NAME Install.LintianReportsNoError COMMAND ${install_test} lintian
                 ${CMAKE_BINARY_DIR})
        # Both install from the build folder, which keeps one install manifest.
        set_tests_properties(Install.TreeServesHostsAndPshelp Install.DebianPackageUnpacksAndRuns
            PROPERTIES RESOURCE_LOCK pshelp_install TIMEOUT 600)
        set_tests_properties(Install.DebianPackageUnpacksAndRuns PROPERTIES FIXTURES_SETUP pshelp_deb)
        set_tests_properties(Install.LintianReportsNoError PROPERTIES
            FIXTURES_REQUIRED pshelp_deb SKIP_RETURN_CODE 77 TIMEOUT 600)
    endif()
endif()
