# What the Windows zip holds beside the two programs, laid out as Qt's deployment tool
# lays it: a README at the top, Qt's DLLs beside the programs, the platform plugin in
# platforms/, the desktop style in styles/ (no image-format plugins: the About picture is
# decoded by libjpeg and the icons are PNG, which QtGui reads itself), the MinGW-w64
# runtime DLLs, and in licenses/ the licence texts of what is shipped with a note on
# where Qt's source is.
foreach(module Core Gui Widgets)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
if(MINGW)
    install(FILES ${QUORVEL_MINGW_RUNTIME_DLLS} DESTINATION .)
    # Debian's runtime DLLs carry their debugging sections and symbol tables (libstdc++
    # is 23 MB with both, 4.3 MB with the symbols, 2 MB without); the programs and Qt's
    # DLLs are stripped as well. Only the exports are needed to link against them.
    foreach(dll IN LISTS QUORVEL_MINGW_RUNTIME_DLLS)
        get_filename_component(name "${dll}" NAME)
        install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${name}\" COMMAND_ERROR_IS_FATAL ANY)")
    endforeach()
endif()

# Built on Debian, the licence texts come from Debian's packages of the same sources.
set(quorvel_licenses
    "/usr/share/doc/libqt6core6/copyright|Qt-copyright.txt"
    "/usr/share/common-licenses/LGPL-3|LGPL-3.txt"
    "/usr/share/common-licenses/GPL-3|GPL-3.txt"
    "/usr/share/common-licenses/GPL-2|GPL-2.txt"
    "/usr/share/doc/libjpeg62-turbo/copyright|libjpeg-turbo-copyright.txt"
    "/usr/share/doc/gcc-mingw-w64-base/copyright|GCC-runtime-copyright.txt"
    "/usr/share/doc/mingw-w64-common/copyright|MinGW-w64-copyright.txt"
)
set(QUORVEL_QT_SOURCE_NOTE
    "Qt ${Qt6_VERSION} (qtbase: QtCore, QtGui, QtWidgets and the qwindows and windowsvista plugins)")
foreach(entry IN LISTS quorvel_licenses)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 from)
    list(GET entry 1 to)
    if(NOT EXISTS "${from}")
        if(CMAKE_CROSSCOMPILING)
            message(FATAL_ERROR "Licence text ${from} is missing; the Windows zip needs it")
        endif()
        # Built on Windows itself: the texts come from the Qt installation (docs/windows.md).
        message(WARNING "No ${from}: add Qt's licence texts to the package by hand")
        continue()
    endif()
    install(FILES "${from}" DESTINATION licenses RENAME "${to}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-licenses-readme.txt.in
               ${CMAKE_BINARY_DIR}/licenses-README.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/licenses-README.txt DESTINATION licenses RENAME README.txt)
# Read in Notepad, which older Windows 10 shows on one line without CR LF.
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-zip-readme.txt.in
               ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
