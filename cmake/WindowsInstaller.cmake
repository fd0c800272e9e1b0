# The per-user installer beside the zip, made from it by cmake/MakeInstaller.cmake with
# NSIS (Debian's nsis package): build-mingw/quorvel-<version>-win64-setup.exe.
#   cmake --build build-mingw --target windows-installer
# makes the zip and then the installer; the tests make it after the zip (WindowsInstaller).
set(QUORVEL_WINDOWS_INSTALLER ${CMAKE_BINARY_DIR}/${QUORVEL_WINDOWS_ZIP_NAME}-setup.exe)
find_program(QUORVEL_MAKENSIS makensis)
if(NOT QUORVEL_MAKENSIS)
    if(CMAKE_CROSSCOMPILING AND BUILD_TESTING)
        message(FATAL_ERROR "makensis is missing; the installer's tests need it (apt-get install nsis)")
    endif()
    message(STATUS "No makensis: the installer is not made")
    return()
endif()
set(QUORVEL_WINDOWS_INSTALLER_COMMAND ${CMAKE_COMMAND}
    -DZIP=${QUORVEL_WINDOWS_ZIP}
    -DSTAGE=${CMAKE_BINARY_DIR}/installer-stage
    -DOUTPUT=${QUORVEL_WINDOWS_INSTALLER}
    -DMAKENSIS=${QUORVEL_MAKENSIS}
    -DVERSION_TEXT=${QUORVEL_VERSION_TEXT}
    -DVERSION_NUMBERS=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0
    "-DPUBLISHER=${QUORVEL_PUBLISHER}"
    -DICON=${PROJECT_SOURCE_DIR}/app/resources/quorvel.ico
    -P ${CMAKE_CURRENT_LIST_DIR}/MakeInstaller.cmake)
add_custom_target(windows-installer
    COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
    COMMAND ${QUORVEL_WINDOWS_INSTALLER_COMMAND}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    USES_TERMINAL
    COMMENT "Making ${QUORVEL_WINDOWS_ZIP_NAME}.zip and its installer")
