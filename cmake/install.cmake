# What `cmake --install` puts where, in the layout of a desktop program: the program, its desktop
# entry, the icon in the hicolor theme, the AppStream metainfo, the manual page, and the
# copyright and change log. The .deb holds the same tree (packaging/debian/ installs it).
include_guard(GLOBAL)

# The program's reverse-DNS name, on the project's own domain: the desktop entry, the metainfo
# and the icon files are all named after it.
set(TAPPALOO_APP_ID org.example.Tappaloo)
set(TAPPALOO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
target_compile_definitions(tappaloo PRIVATE TAPPALOO_APP_ID="${TAPPALOO_APP_ID}")

# Games have a folder of their own beside bin/ (/usr/games), which Debian puts on every
# session's PATH; the desktop entry starts the program by its name.
set(TAPPALOO_INSTALL_GAMESDIR games CACHE STRING "Where the program is installed, relative to the prefix")
install(TARGETS tappaloo RUNTIME DESTINATION ${TAPPALOO_INSTALL_GAMESDIR})

install(FILES ${TAPPALOO_PACKAGING_DIR}/${TAPPALOO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAPPALOO_PACKAGING_DIR}/${TAPPALOO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon at every size the build makes (the small ones drawn as pixel art, the large ones made
# from the scalable picture), and the scalable picture itself.
foreach(size ${TAPPALOO_ICON_SIZES})
    install(FILES ${TAPPALOO_ICON_DIR}/tappaloo-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${TAPPALOO_APP_ID}.png)
endforeach()
install(FILES ${TAPPALOO_ICON_SVG}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${TAPPALOO_APP_ID}.svg)

# The manual page and the change log are installed compressed, without a time stamp in the
# gzip header, so that two builds of one source give the same files.
set(compressed_dir ${PROJECT_BINARY_DIR}/packaging)
set(compressed_files)
foreach(pair "tappaloo.6;tappaloo.6.gz" "debian/changelog;changelog.gz")
    list(GET pair 0 source)
    list(GET pair 1 output)
    add_custom_command(
        OUTPUT ${compressed_dir}/${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
        COMMAND gzip -9 -n -c ${TAPPALOO_PACKAGING_DIR}/${source} > ${compressed_dir}/${output}
        DEPENDS ${TAPPALOO_PACKAGING_DIR}/${source}
        COMMENT "Compressing ${source}")
    list(APPEND compressed_files ${compressed_dir}/${output})
endforeach()
add_custom_target(tappaloo_compressed_docs ALL DEPENDS ${compressed_files})

# Whatever the install takes is built with the program, so that building the one target
# `tappaloo` is enough for `cmake --install`.
add_dependencies(tappaloo tappaloo_icons tappaloo_compressed_docs)

install(FILES ${compressed_dir}/tappaloo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TAPPALOO_PACKAGING_DIR}/debian/copyright ${compressed_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
