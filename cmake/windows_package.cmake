# The Windows download, made by CPack from a cross build (scripts/package does it and checks
# the result):
#   - a zip with tappaloo.exe and README.txt (Japanese and English), to run from any folder;
#   - an installer made with NSIS that puts the same two files in Program Files, adds a
#     Start-menu entry and an uninstaller, and registers the uninstaller with Windows.
include_guard(GLOBAL)

install(TARGETS tappaloo RUNTIME DESTINATION .)

# Notepad and every other Windows editor read the read-me as UTF-8 by its byte-order mark, and
# show its lines apart only with CR LF endings.
file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt readme)
string(REPLACE "\n" "\r\n" readme "${readme}")
string(ASCII 239 187 191 bom)
file(WRITE ${PROJECT_BINARY_DIR}/packaging/windows/README.txt "${bom}${readme}")
install(FILES ${PROJECT_BINARY_DIR}/packaging/windows/README.txt DESTINATION .)

set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_PACKAGE_NAME Tappaloo)
set(CPACK_PACKAGE_VENDOR "The Tappaloo developers")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/tappaloo/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A click-speed game with a Japanese user interface")
set(CPACK_PACKAGE_FILE_NAME Tappaloo-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tappaloo)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The zip holds the two files at its top, without a folder around them.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# "tappaloo" is the executable's name without .exe; the Start-menu entry is called Tappaloo.
set(CPACK_PACKAGE_EXECUTABLES tappaloo Tappaloo)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Tappaloo)
# The installer's title and the Start-menu folder.
set(CPACK_NSIS_PACKAGE_NAME Tappaloo)
set(CPACK_NSIS_INSTALLED_ICON_NAME tappaloo.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "https://example.org/tappaloo/")
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# A 64-bit installer, as the program is: Windows runs either, but a 64-bit Wine without its
# 32-bit half (Debian's wine64 alone) runs only this one.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")

include(CPack)
