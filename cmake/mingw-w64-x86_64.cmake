# Cross build for 64-bit Windows with Debian's MinGW-w64; programs and tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVEL_MINGW_PREFIX x86_64-w64-mingw32)
# The posix threads variant gives std::thread and std::mutex; the win32 one lacks them.
# Qt for Windows (below) is built with the same one, so both share one C++ runtime.
find_program(QUORVEL_MINGW_CXX NAMES ${QUORVEL_MINGW_PREFIX}-g++-posix ${QUORVEL_MINGW_PREFIX}-g++
             REQUIRED)
find_program(QUORVEL_MINGW_CC NAMES ${QUORVEL_MINGW_PREFIX}-gcc-posix ${QUORVEL_MINGW_PREFIX}-gcc
             REQUIRED)
set(CMAKE_C_COMPILER ${QUORVEL_MINGW_CC})
set(CMAKE_CXX_COMPILER ${QUORVEL_MINGW_CXX})
find_program(CMAKE_RC_COMPILER NAMES ${QUORVEL_MINGW_PREFIX}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt 6 for Windows with libjpeg, one prefix (scripts/build-windows-sdk.sh makes it,
# scripts/test-windows.sh puts it here). Its moc, rcc and uic are the host's own Qt tools,
# which must be the same Qt version.
set(QUORVEL_QT_WINDOWS "${CMAKE_CURRENT_LIST_DIR}/../build-mingw/qt6-windows/prefix"
    CACHE PATH "Qt 6 for Windows (MinGW-w64) with libjpeg")
if(EXISTS "${QUORVEL_QT_WINDOWS}/lib/cmake/Qt6")
    get_filename_component(QUORVEL_QT_WINDOWS "${QUORVEL_QT_WINDOWS}" REALPATH)
    # Qt's own toolchain does the same: the prefix as a find root, its lib/cmake as the
    # package path (a prefix path equal to a find root would be rerooted twice).
    list(PREPEND CMAKE_FIND_ROOT_PATH "${QUORVEL_QT_WINDOWS}")
    list(PREPEND CMAKE_PREFIX_PATH "${QUORVEL_QT_WINDOWS}/lib/cmake")
    set(QT_HOST_PATH /usr CACHE PATH "Host Qt for moc, rcc and uic")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt's CMake files")
endif()
