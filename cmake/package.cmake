# The Debian package, made by CPack from the install rules (install.cmake):
#   cmake --build BUILD && cpack --config BUILD/CPackConfig.cmake -B OUTPUT
# scripts/package does this on a release build and checks the result.
include_guard(GLOBAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tappaloo)
set(CPACK_PACKAGE_VENDOR "The Tappaloo developers")
set(CPACK_PACKAGE_CONTACT "The Tappaloo developers <tappaloo@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/tappaloo/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "click-speed game with a Japanese user interface")
# Lines of the extended description stay within 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tappaloo measures how fast you click the mouse, on the two pages of a window\n"
    "in Japanese. The time attack times how long you take to click a chosen number\n"
    "of times, from 10 to 10000. The count attack counts how many clicks fit in\n"
    "before a time gauge has filled; its amplification value sets how fast the\n"
    "gauge grows.\n"
    ".\n"
    "Both show their progress on rows of progress bars, one bar per decimal place,\n"
    "and announce the record in a message box. The game reads no files and stores\n"
    "nothing.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the package of every library the program links. Qt's X11 platform plugin,
# which Qt loads at run time, comes with libqt6gui6, which the program links anyway. The texts
# are Japanese and need a font that has them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
