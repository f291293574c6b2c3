# cmake -DBUILD_DIR=... -DSTAGING_DIR=... -P stage_install.cmake
# Installs the build into an empty STAGING_DIR with the prefix /usr, as a package does.
file(REMOVE_RECURSE ${STAGING_DIR})
set(ENV{DESTDIR} ${STAGING_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
