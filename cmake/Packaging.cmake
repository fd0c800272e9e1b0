# Packages: a .deb of the window and the batch command on Linux (cpack in the build
# folder), a .zip of the programs for Windows.
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "${QUORVEL_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "${QUORVEL_PUBLISHER} <quorvel@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "row masks of level-types tables")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvel opens a TAB-separated level-types table (LvlTypes.txt), shows its first\n"
    "39 lines in a grid and gives the 32-bit mask of the current row in decimal, ready\n"
    "to copy. The batch command quorvel-mask prints the mask of every line of a table.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # quorvel-2.0-win64.zip, one folder inside that runs wherever it is unpacked.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win64)
    set(CPACK_PACKAGE_FILE_NAME ${QUORVEL_WINDOWS_ZIP_NAME})
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    if(QUORVEL_GUI)
        include(${CMAKE_CURRENT_LIST_DIR}/WindowsDeploy.cmake)
    endif()
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    # The release "2.0Alpha" is 2.0~alpha: "~" sorts a pre-release before the final 2.0.
    set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
    if(QUORVEL_PRE_RELEASE)
        string(TOLOWER "${QUORVEL_PRE_RELEASE}" pre_release)
        string(APPEND CPACK_DEBIAN_PACKAGE_VERSION "~${pre_release}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # Libraries the programs link are found by dpkg-shlibdeps (package dpkg-dev); the
    # window also needs a Qt platform plugin, which no library pulls in.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, fonts-comic-neue")
endif()

include(CPack)
