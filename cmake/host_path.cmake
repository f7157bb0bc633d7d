# pshelp_host_path(VAR PATH): PATH as the built programs see it. A Windows build made on
# Linux runs under Wine, which shows the Linux root as drive Z:, so /a/b becomes Z:/a/b
# there (forward slashes, which Windows accepts, so that "/name" can be appended in code).
function(pshelp_host_path var path)
    if(WIN32 AND CMAKE_HOST_UNIX AND path MATCHES "^/")
        set(path "Z:${path}")
    endif()
    set(${var} "${path}" PARENT_SCOPE)
endfunction()
