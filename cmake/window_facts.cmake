# The facts of the program's windows that the scripts read (captions, the record messages'
# texts, where each control is), written once by the build to window_facts.txt in the build
# folder (TAPPALOO_WINDOW_FACTS) from the windows' own definitions, by window_facts
# (tools/window_facts) run on the build machine. A cross build builds that tool there with the
# build machine's compiler.
set(TAPPALOO_WINDOW_FACTS ${CMAKE_BINARY_DIR}/window_facts.txt CACHE INTERNAL
    "The facts of the program's windows, KEY=VALUE a line")
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    find_program(TAPPALOO_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
    set(facts_tool_dir ${CMAKE_BINARY_DIR}/tools/window_facts)
    ExternalProject_Add(tappaloo_window_facts_tool
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/window_facts
        BINARY_DIR ${facts_tool_dir}
        CMAKE_ARGS -DCMAKE_CXX_COMPILER=${TAPPALOO_HOST_CXX} -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_ALWAYS TRUE
        BUILD_BYPRODUCTS ${facts_tool_dir}/window_facts)
    set(facts_tool ${facts_tool_dir}/window_facts)
    # The target orders the build; the file makes the facts follow the tool.
    set(facts_tool_target tappaloo_window_facts_tool ${facts_tool})
else()
    add_executable(window_facts ${PROJECT_SOURCE_DIR}/tools/window_facts/window_facts.cpp)
    target_link_libraries(window_facts PRIVATE tappaloo_app tappaloo_headless tappaloo_warnings)
    set(facts_tool $<TARGET_FILE:window_facts>)
    set(facts_tool_target window_facts)
endif()
add_custom_command(
    OUTPUT ${TAPPALOO_WINDOW_FACTS}
    COMMAND ${facts_tool} > ${TAPPALOO_WINDOW_FACTS}.new
    COMMAND ${CMAKE_COMMAND} -E rename ${TAPPALOO_WINDOW_FACTS}.new ${TAPPALOO_WINDOW_FACTS}
    DEPENDS ${facts_tool_target}
    COMMENT "Writing the facts of the program's windows"
    VERBATIM)
add_custom_target(tappaloo_window_facts ALL DEPENDS ${TAPPALOO_WINDOW_FACTS})
