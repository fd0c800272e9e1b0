# What a Windows program of this build needs beside it: the MinGW-w64 runtime DLLs (the
# C++ library, the GCC support library and the threads library, shared with Qt's DLLs)
# and, for the window, Qt's DLLs. Tests and programs run during the build go through Wine,
# in a prefix of the build's own, with those folders on Wine's search path.
set(QUORVEL_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler does not know where ${dll} is (got '${path}')")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND QUORVEL_MINGW_RUNTIME_DLLS "${path}")
endforeach()

set(quorvel_dll_dirs)
foreach(dll IN LISTS QUORVEL_MINGW_RUNTIME_DLLS)
    get_filename_component(dir "${dll}" DIRECTORY)
    list(APPEND quorvel_dll_dirs "${dir}")
endforeach()
if(QUORVEL_GUI)
    list(APPEND quorvel_dll_dirs "${QUORVEL_QT_WINDOWS}/bin")
endif()
list(REMOVE_DUPLICATES quorvel_dll_dirs)
list(JOIN quorvel_dll_dirs ":" quorvel_dll_path)

if(CMAKE_CROSSCOMPILING)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
        ${CMAKE_BINARY_DIR}/wineprefix ${quorvel_dll_path})
endif()
