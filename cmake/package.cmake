# What CPack needs to know of the program for a package of its own. The Debian package is not
# made here: dpkg-buildpackage builds it from packaging/debian/ (scripts/package).
include_guard(GLOBAL)

set(CPACK_PACKAGE_NAME tappaloo)
set(CPACK_PACKAGE_VENDOR "The Tappaloo developers")
set(CPACK_PACKAGE_CONTACT "The Tappaloo developers <tappaloo@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/tappaloo/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "click-speed game with a Japanese user interface")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

include(CPack)
