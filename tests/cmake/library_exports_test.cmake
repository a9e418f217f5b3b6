# Reads what the built libraries below the checking layer export and fails on any symbol
# outside their interface: the base library's vkok_, vkov_ and vkowi_ functions, the text-edit
# engine's vkov_tx_ functions and its event entry, the help module's vkov_help_ functions and
# helpu_change_extension. Any other symbol they exported could be declared by hand and called
# from the framework or the program, past the include check. Each must also export its
# interface (a library that exported nothing would pass the first check).
# Arguments: READELF, VKOBASE, VKOTEXT, VKOHELP (the libraries' files as the program loads them).
cmake_minimum_required(VERSION 3.25)

# A line of the table: "Num: Value Size Type Bind Vis Ndx Name"; the name may carry a version.
set(symbol "^ *[0-9]+: [0-9a-f]+ +[0-9]+ ([A-Z_]+) +(GLOBAL|WEAK|GNU_UNIQUE) +[A-Z]+")

# check(<library> <interface pattern> <beginnings of names that must be there...>)
function(check library interface)
    execute_process(COMMAND ${READELF} --dyn-syms --wide ${library}
                    RESULT_VARIABLE status OUTPUT_VARIABLE table ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(SEND_ERROR "${READELF} could not read ${library}: ${errors}")
        return()
    endif()
    string(REPLACE "\n" ";" lines "${table}")
    set(exported)
    set(outside)
    foreach(line IN LISTS lines)
        # The linker's own markers (_end and the like) have no type, and what the library
        # takes from others is UND.
        if(line MATCHES "${symbol} +([A-Z0-9]+) +([^ @]+)")
            set(type ${CMAKE_MATCH_1})
            set(section ${CMAKE_MATCH_3})
            set(name ${CMAKE_MATCH_4})
            if(section STREQUAL "UND" OR type STREQUAL "NOTYPE")
                continue()
            endif()
            list(APPEND exported ${name})
            if(NOT name MATCHES "${interface}")
                list(APPEND outside ${name})
            endif()
        endif()
    endforeach()
    get_filename_component(file ${library} NAME)
    if(outside)
        list(LENGTH outside count)
        list(SUBLIST outside 0 10 shown)
        list(JOIN shown "\n  " shown)
        message(SEND_ERROR
                "${file} exports ${count} symbols outside its interface, among them:\n  ${shown}")
    endif()
    foreach(start IN LISTS ARGN)
        set(found FALSE)
        foreach(name IN LISTS exported)
            string(FIND "${name}" "${start}" at)
            if(at EQUAL 0)
                set(found TRUE)
                break()
            endif()
        endforeach()
        if(NOT found)
            message(SEND_ERROR "${file} exports no ${start}")
        endif()
    endforeach()
endfunction()

check(${VKOBASE} "^(vkok_|vkov_|vkowi_)" vkok_ vkov_ vkowi_)
check(${VKOTEXT} "^(vkov_tx_|vkovo_tx_process_event$)" vkov_tx_ vkovo_tx_process_event)
check(${VKOHELP} "^(vkov_help_|helpu_change_extension$)" vkov_help_ helpu_change_extension)
