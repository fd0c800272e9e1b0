# Makes the per-user installer from the Windows zip, so that it installs the very files
# the zip holds: the zip is unpacked into STAGE, the lists of what to install and what
# the uninstaller removes are written from what is there, and makensis builds
# cmake/quorvel-setup.nsi into OUTPUT.
# cmake -DZIP= -DSTAGE= -DOUTPUT= -DMAKENSIS= -DVERSION_TEXT= -DVERSION_NUMBERS=
#       -DPUBLISHER= -DICON= -P MakeInstaller.cmake
foreach(name ZIP STAGE OUTPUT MAKENSIS VERSION_TEXT VERSION_NUMBERS PUBLISHER ICON)
    if(NOT DEFINED ${name} OR "${${name}}" STREQUAL "")
        message(FATAL_ERROR "MakeInstaller.cmake needs -D${name}=")
    endif()
endforeach()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/files")
file(ARCHIVE_EXTRACT INPUT "${ZIP}" DESTINATION "${STAGE}/files")
get_filename_component(top "${ZIP}" NAME_WLE)
set(root "${STAGE}/files/${top}")
if(NOT EXISTS "${root}/quorvel.exe")
    message(FATAL_ERROR "${ZIP} holds no ${top}/quorvel.exe")
endif()

# A path of this machine in double quotes, as makensis reads it.
function(nsis_quoted out text)
    if(text MATCHES "\"")
        message(FATAL_ERROR "makensis cannot be given a path with a double quote: ${text}")
    endif()
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*")
list(SORT files)
set(install "")
set(remove "")
set(folders "")
set(size 0)
set(current_folder "-")
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder STREQUAL current_folder)
        set(current_folder "${folder}")
        if(folder STREQUAL "")
            string(APPEND install "SetOutPath \"$INSTDIR\"\n")
        else()
            string(REPLACE "/" "\\" windows_folder "${folder}")
            string(APPEND install "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
            list(APPEND folders "${windows_folder}")
        endif()
    endif()
    nsis_quoted(source "${root}/${file}")
    string(APPEND install "File ${source}\n")
    string(REPLACE "/" "\\" windows_file "${file}")
    string(APPEND remove "Delete \"$INSTDIR\\${windows_file}\"\n")
    file(SIZE "${root}/${file}" file_size)
    math(EXPR size "${size} + ${file_size}")
endforeach()
# Deepest folders first, each removed only once it is empty.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    string(APPEND remove "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
file(WRITE "${STAGE}/files.nsh" "${install}")
file(WRITE "${STAGE}/unfiles.nsh" "${remove}")
math(EXPR size_kb "(${size} + 1023) / 1024")

get_filename_component(script "${CMAKE_CURRENT_LIST_DIR}/quorvel-setup.nsi" ABSOLUTE)
execute_process(
    COMMAND "${MAKENSIS}" -V2 -NOCD
        "-DVERSION_TEXT=${VERSION_TEXT}" "-DVERSION_NUMBERS=${VERSION_NUMBERS}"
        "-DPUBLISHER=${PUBLISHER}" "-DICON=${ICON}" "-DOUTPUT=${OUTPUT}"
        "-DREADME=${root}/README.txt" "-DFILES=${STAGE}/files.nsh"
        "-DUNFILES=${STAGE}/unfiles.nsh" "-DSIZE_KB=${size_kb}" "${script}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${OUTPUT}")
    message(FATAL_ERROR "makensis failed (${result}) to make ${OUTPUT}")
endif()
list(LENGTH files count)
message(STATUS "${OUTPUT}: ${count} files, ${size_kb} KB installed")
