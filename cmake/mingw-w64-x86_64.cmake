# Cross build for 64-bit Windows with Debian's MinGW-w64; programs and tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVEL_MINGW_PREFIX x86_64-w64-mingw32)
# The posix threads variant gives std::thread and std::mutex; the win32 one lacks them.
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

# The compiler's own runtime linked in, so that the programs start under Wine (or on a
# bare Windows) without hunting for libstdc++-6.dll and friends.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

# Tests and other programs run during the build go through Wine, in a prefix kept inside
# the build folder so that a fresh machine (or root in CI) needs no set-up.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
