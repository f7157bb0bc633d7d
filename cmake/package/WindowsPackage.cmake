# WindowsPackage.cmake: the zip of what a Windows host ships, and a second zip with the debug
# information. Run by `make windows-package` through build-windows/windows-package.cmake,
# which sets:
#   PSHELP_VERSION      the project's version
#   PSHELP_BUILD_DIR    the Windows build folder (bin/ and lib/ of the build)
#   PSHELP_SOURCE_DIR   the source tree (include/pshelp, samples, this folder)
#   PSHELP_OBJCOPY      the MinGW-w64 objcopy
#   PSHELP_PACKAGE_DIR  where the zips go (-D on the command line takes precedence)
#
#   PowerShellHelp-VERSION-windows-x64.zip        bin/ lib/ include/pshelp/ share/ README.txt
#   PowerShellHelp-VERSION-windows-x64-debug.zip  bin/NAME.debug for the DLL and both programs
#
# The shipped DLL and programs carry no debug sections, only a .gnu_debuglink naming their
# .debug file.
cmake_minimum_required(VERSION 3.25)

set(name PowerShellHelp-${PSHELP_VERSION}-windows-x64)
set(stage ${PSHELP_PACKAGE_DIR}/${name})
set(debugStage ${PSHELP_PACKAGE_DIR}/debug/${name})
file(REMOVE_RECURSE ${stage} ${debugStage} ${PSHELP_PACKAGE_DIR}/${name}.zip
     ${PSHELP_PACKAGE_DIR}/${name}-debug.zip)
file(MAKE_DIRECTORY ${stage}/bin ${stage}/lib ${stage}/include ${debugStage}/bin)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "failed (${status}): ${ARGN}")
    endif()
endfunction()

# Each binary: its debug sections into bin/NAME.debug, the rest into the package.
foreach(binary PowerShellHelp.dll pshelp.exe tallowgate.exe)
    set(debugFile ${debugStage}/bin/${binary}.debug)
    run(${PSHELP_OBJCOPY} --only-keep-debug ${PSHELP_BUILD_DIR}/bin/${binary} ${debugFile})
    run(${PSHELP_OBJCOPY} --strip-debug --add-gnu-debuglink=${debugFile}
        ${PSHELP_BUILD_DIR}/bin/${binary} ${stage}/bin/${binary})
endforeach()

foreach(library PowerShellHelp.lib PowerShellHelp.dll.a PowerShellHelp.def)
    file(COPY ${PSHELP_BUILD_DIR}/lib/${library} DESTINATION ${stage}/lib)
endforeach()
file(COPY ${PSHELP_SOURCE_DIR}/include/pshelp DESTINATION ${stage}/include)
file(COPY ${PSHELP_SOURCE_DIR}/samples/ DESTINATION ${stage}/share/PowerShellHelp/samples)

# The README with Windows line ends.
set(PSHELP_DEBUG_ZIP ${name}-debug.zip)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-README.txt.in ${stage}/README.txt @ONLY)
file(READ ${stage}/README.txt readme)
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${stage}/README.txt "${readme}")

run(${CMAKE_COMMAND} -E chdir ${PSHELP_PACKAGE_DIR}
    ${CMAKE_COMMAND} -E tar cf ${name}.zip --format=zip ${name})
run(${CMAKE_COMMAND} -E chdir ${PSHELP_PACKAGE_DIR}/debug
    ${CMAKE_COMMAND} -E tar cf ../${name}-debug.zip --format=zip ${name})
message(STATUS "Windows package: ${PSHELP_PACKAGE_DIR}/${name}.zip")
message(STATUS "debug information: ${PSHELP_PACKAGE_DIR}/${name}-debug.zip")
