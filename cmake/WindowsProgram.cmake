# What makes a program of the Windows package at home there: its resource script (the
# icon, the version block made from the project's version, the manifest) and a header
# that names Windows 10 as the oldest system it runs on, which Qt 6 needs.
# quorvel_windows_program(TARGET RESOURCE_SCRIPT)
function(quorvel_windows_program target script)
    target_sources(${target} PRIVATE ${script})
    target_link_libraries(${target} PRIVATE quorvel_version)
    # The resource compiler reports none of the files the script takes in.
    set(resources ${PROJECT_SOURCE_DIR}/app/resources)
    set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS
        ${resources}/quorvel.ico ${resources}/quorvel.manifest ${resources}/version-block.inc
        ${PROJECT_BINARY_DIR}/generated/QuorvelVersion.h)
    if(MINGW)
        target_link_options(${target} PRIVATE
            -Wl,--major-subsystem-version,10 -Wl,--minor-subsystem-version,0
            -Wl,--major-os-version,10 -Wl,--minor-os-version,0)
    elseif(MSVC)
        # The script holds the manifest; the linker would add a second one.
        target_link_options(${target} PRIVATE /MANIFEST:NO)
    endif()
endfunction()
