# The Windows download, made by CPack from a cross build (scripts/package does it and checks
# the result):
#   - a zip with tappaloo.exe, README.txt (Japanese and English) and LICENSE.txt, to run from
#     any folder;
#   - an installer made with NSIS that puts the same three files in Program Files, adds a
#     Start-menu entry and an uninstaller, offers to start the game on its last page, and
#     registers the uninstaller with Windows.
include_guard(GLOBAL)

install(TARGETS tappaloo RUNTIME DESTINATION .)

# Notepad and every other Windows editor show the lines of a text file apart only with CR LF
# endings; the read-me is read as UTF-8 by its byte-order mark (the licence is ASCII).
set(text_files packaging/windows/README.txt:README.txt:bom LICENSE:LICENSE.txt:plain)
foreach(entry ${text_files})
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 source)
    list(GET entry 1 name)
    list(GET entry 2 mark)
    file(READ ${PROJECT_SOURCE_DIR}/${source} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    set(prefix "")
    if(mark STREQUAL bom)
        string(ASCII 239 187 191 prefix)
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/packaging/windows/${name} "${prefix}${text}")
    install(FILES ${PROJECT_BINARY_DIR}/packaging/windows/${name} DESTINATION .)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
endforeach()

set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_PACKAGE_NAME Tappaloo)
set(CPACK_PACKAGE_VENDOR "The Tappaloo developers")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/tappaloo/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A click-speed game with a Japanese user interface")
set(CPACK_PACKAGE_FILE_NAME Tappaloo-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tappaloo)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The zip holds the files at its top, without a folder around them.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# The Start-menu entry Tappaloo, and the finish page's offer to start the game, name the program
# where it is installed: at the top of the installation folder. (CPack's own entries for
# CPACK_PACKAGE_EXECUTABLES look in bin\, or with CPACK_NSIS_EXECUTABLES_DIRECTORY "." name
# "...\Tappaloo\.\tappaloo.exe", which Wine's shell stores in the link as a folder too many.)
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Tappaloo.lnk\" \"$INSTDIR\\tappaloo.exe\"")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Tappaloo.lnk\"")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Tappaloo)
# The installer's title and the Start-menu folder.
set(CPACK_NSIS_PACKAGE_NAME Tappaloo)
set(CPACK_NSIS_INSTALLED_ICON_NAME tappaloo.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "https://example.org/tappaloo/")
set(CPACK_NSIS_HELP_LINK "https://example.org/tappaloo/")
set(CPACK_NSIS_CONTACT "tappaloo@example.org")
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# The installer and the uninstaller carry the game's icon.
set(CPACK_NSIS_MUI_ICON ${TAPPALOO_WINDOWS_RESOURCE_DIR}/tappaloo.ico)
set(CPACK_NSIS_MUI_UNIICON ${TAPPALOO_WINDOWS_RESOURCE_DIR}/tappaloo.ico)

# What CPack's script leaves out, as NSIS commands:
#   - a 64-bit installer, as the program is: Windows runs either, but a 64-bit Wine without its
#     32-bit half (Debian's wine64 alone) runs only this one;
#   - the line at the foot of the installer's and uninstaller's pages, where NSIS puts its own
#     name (CPACK_NSIS_BRANDING_TEXT cannot be used: CPack adds /TRIMLEFT to it, which NSIS
#     built for Linux refuses);
#   - the installer's version information (Explorer's Properties, Details);
#   - the rest of the uninstaller's entry in Apps (size, folder, and the command that removes the
#     game without asking);
#   - the vendor's registry key, which CPack's uninstaller empties but leaves in place: it goes
#     once the uninstaller is done, if nothing else of ours is left in it;
#   - the folder in Temp that the uninstaller runs from (a copy of itself, so that it can delete
#     the one in the installation folder): NSIS has Windows delete the copy at the next start,
#     but asks for the folder before the file in it, when it cannot go yet; asked again after
#     the file, it goes too.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright LIMIT_COUNT 1 REGEX "^Copyright")
set(version_quad ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tappaloo")
string(JOIN "\n" CPACK_NSIS_DEFINES
    "Target amd64-unicode"
    "!include FileFunc.nsh"
    "!define MUI_FINISHPAGE_RUN \"$INSTDIR\\tappaloo.exe\""
    "BrandingText \"Tappaloo ${PROJECT_VERSION}\""
    "VIProductVersion ${version_quad}"
    "VIFileVersion ${version_quad}"
    "VIAddVersionKey /LANG=1033 ProductName Tappaloo"
    "VIAddVersionKey /LANG=1033 ProductVersion ${PROJECT_VERSION}"
    "VIAddVersionKey /LANG=1033 FileVersion ${PROJECT_VERSION}"
    "VIAddVersionKey /LANG=1033 FileDescription \"Tappaloo ${PROJECT_VERSION} Setup\""
    "VIAddVersionKey /LANG=1033 CompanyName \"${CPACK_PACKAGE_VENDOR}\""
    "VIAddVersionKey /LANG=1033 LegalCopyright \"${copyright}\""
    "VIAddVersionKey /LANG=1033 OriginalFilename ${CPACK_PACKAGE_FILE_NAME}.exe"
    "Function un.onUninstSuccess"
    "  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\""
    "  StrCmp $EXEDIR $INSTDIR +2"
    "  RMDir /REBOOTOK $EXEDIR"
    "FunctionEnd")
string(JOIN "\n" CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "  WriteRegStr SHCTX \"${uninstall_key}\" \"InstallLocation\" \"$INSTDIR\""
    "  WriteRegStr SHCTX \"${uninstall_key}\" \"QuietUninstallString\" \"$\\\"$INSTDIR\\Uninstall.exe$\\\" /S\""
    "  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2"
    "  IntFmt $0 \"0x%08X\" $0"
    "  WriteRegDWORD SHCTX \"${uninstall_key}\" \"EstimatedSize\" \"$0\"")

# The values above go to CPack as they are written, quotes and all.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
