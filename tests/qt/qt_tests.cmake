# Real-window tests on the Qt runtime. Any tests/ folder can include this file and call
#   tappaloo_add_qt_test(my_qt_tests my_test.cpp ...)
# to build a GoogleTest binary with tests/qt/qt_fixture.h and an offscreen QApplication.
include_guard(GLOBAL)

find_package(GTest REQUIRED)
include(GoogleTest)

add_library(tappaloo_qt_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/qt_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_test_main.cpp)
target_link_libraries(tappaloo_qt_test_support
    PUBLIC tappaloo_app tappaloo_qt Qt6::Test GTest::gtest
    PRIVATE tappaloo_warnings)

# Its tests are named after the calling folder: "explore.Suite.test".
function(tappaloo_add_qt_test target)
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE tappaloo_qt_test_support tappaloo_warnings)
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    tappaloo_discover_tests(${target}
        TEST_PREFIX "${folder}."
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS qt TIMEOUT 120
        DISCOVERY_TIMEOUT 60)
endfunction()
