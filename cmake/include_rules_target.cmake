# One step of the build: checks the sources of one target against the include rules with
# what the compiler itself read when it compiled them (<object>.read, kept by the compiler
# launcher include_rules_compile.sh): the source, its forced includes and every header,
# by real path, with the target's own flags and definitions. It fails on
# - a file of the tree that a compile read in no unit of the rules, and a source outside the
#   tree (generated, or added by its path from elsewhere) of a target with no unit: such a
#   source follows the rules of its target's units (UNITS), all of them where there are
#   several: the files of the tree it reads count as included by it;
# - an include line of any of these files that breaks the rules, read or not under the
#   compile's conditions, or that the check cannot read;
# - a file of the tree the compile read that none of these include lines names (a forced
#   include, an include through a macro or a search folder the rules do not know): it counts
#   as included by the source itself;
# - a name of the layers below the checking layer (vkok_, vkov_, vkowi_, vkovo_, helpu_) in
#   the code of any of these files of a unit that reaches them only through the checking
#   layer, or among the symbols that the compiled object of such a source takes from
#   elsewhere, however the name was made;
# - a weak reference (a function or variable declared weak that the object does not define)
#   in any object of the target: a weak call links whether or not anything defines it, so it
#   gets past the link of a library on its own, which stops a call up a layer. The names the
#   C and C++ implementations keep for themselves in every scope (beginning with two
#   underscores or an underscore and a capital, or in std) are the toolchain's own; a hook of
#   the tree named so in a shared library is caught at the link (include_rules_link.sh).
# Every path a compile read is taken by its real path before it is placed in or outside the
# tree: a folder outside the tree that links into it counts as the folder it links to. Each
# file of the tree is read once for the whole target. On success the stamp is written.
# Arguments: TREE (the tree), BINARY_DIR (the build tree, whose files are not checked),
# TARGET (its name, for the messages), UNITS (the units of its sources in the tree, or of
# the folder that defines it, separated by "|"), OBJECTS (the target's objects, separated by
# "|"), READELF and STAMP.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/include_rules_check.cmake)
file(REAL_PATH "${BINARY_DIR}" binary_real)
string(REPLACE "|" ";" UNITS "${UNITS}")

# tree_file(<path> <out>): a path of a dependency list as a path of the tree, empty for a file
# outside the tree or in the build tree. Remembered per path.
macro(tree_file path out)
    if(NOT DEFINED "tree_file_${path}")
        file(REAL_PATH "${path}" real BASE_DIRECTORY "${BINARY_DIR}")
        cmake_path(IS_PREFIX binary_real "${real}" NORMALIZE in_build)
        if(in_build)
            set("tree_file_${path}" "")
        else()
            tree_path("${real}" "tree_file_${path}")
        endif()
    endif()
    set(${out} "${tree_file_${path}}")
endmacro()

# checked_file(<file>): checks the text of one file of the tree once: its include lines and
# its base-library names; includes_<file> is what its include lines name.
macro(checked_file file)
    if(NOT DEFINED "includes_${file}")
        include_line_failures("${file}" found "includes_${file}")
        list(APPEND failures ${found})
        base_call_failures("${file}" found)
        list(APPEND failures ${found})
    endif()
endmacro()

set(failures "")
set(symbol_objects "")
string(REPLACE "|" ";" OBJECTS "${OBJECTS}")
foreach(object IN LISTS OBJECTS)
    if(NOT EXISTS "${object}.read")
        list(APPEND failures "${object}: compiled without the list of the files it read \
(the compiler launcher cmake/include_rules_compile.sh)")
        continue()
    endif()
    # "<object>: <source> <file>... \" over several lines.
    file(READ "${object}.read" deps)
    string(REPLACE "\\\n" " " deps "${deps}")
    string(FIND "${deps}" ": " colon)
    math(EXPR colon "${colon} + 2")
    string(SUBSTRING "${deps}" ${colon} -1 deps)
    string(REGEX MATCHALL "[^ \t\r\n]+" paths "${deps}")
    list(POP_FRONT paths source_path)
    tree_file("${source_path}" source)
    if(source STREQUAL "")
        # A source outside the tree follows the rules of its target's units, all of them.
        if(NOT UNITS)
            list(APPEND failures "${source_path}, a source of ${TARGET} outside the tree, is in \
no unit of the rules, nor is any other source of ${TARGET} or the folder that defines it")
            continue()
        endif()
        set(source "${source_path}")
        set(source_units ${UNITS})
        set(named "")
        set(unnamed_reason "read by ${source}, a source outside the tree that follows the \
rules of its target's units (${UNITS})")
    else()
        unit_of("${source}" unit)
        if(unit STREQUAL "")
            list(APPEND failures "${source} is in no unit of the rules")
            continue()
        endif()
        set(source_units ${unit})
        checked_file("${source}")
        set(named ${includes_${source}})
        set(unnamed_reason "read by the compile though no include line names it (a forced \
include, an include through a macro or another search folder)")
    endif()
    set(read "")
    foreach(path IN LISTS paths)
        tree_file("${path}" file)
        if(NOT file STREQUAL "" AND NOT file STREQUAL source)
            checked_file("${file}")
            list(APPEND named ${includes_${file}})
            list(APPEND read "${file}")
        endif()
    endforeach()
    foreach(file IN LISTS read)
        if(NOT file IN_LIST named)
            foreach(unit IN LISTS source_units)
                include_failure_in("${unit}" "${source}" "${file}" failure)
                if(NOT failure STREQUAL "")
                    list(APPEND failures "${failure}, ${unnamed_reason}")
                endif()
            endforeach()
        endif()
    endforeach()
    list(APPEND symbol_objects "${object}")
    set("source_of_${object}" "${source}")
    foreach(unit IN LISTS source_units)
        if(unit IN_LIST no_base_calls)
            set("base_checked_${object}" TRUE)
            break()
        endif()
    endforeach()
endforeach()

# The symbols each object takes from elsewhere: the base library's names in an object of the
# framework or the program, and the weak references of any (readelf prints "File: <object>"
# before each object's symbols when it reads more than one; names demangled).
if(symbol_objects)
    execute_process(COMMAND ${READELF} --syms --wide --demangle ${symbol_objects}
                    COMMAND grep -E "^File: | UND (${below_names})| WEAK +[A-Z]+ +UND "
                    RESULTS_VARIABLE status OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
    list(GET status 0 status)
    if(NOT status EQUAL 0)
        list(APPEND failures "${READELF} could not read the symbols of ${TARGET}'s objects: \
${errors}")
    endif()
    list(GET symbol_objects 0 object)
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^File: (.*)$")
            set(object "${CMAKE_MATCH_1}")
        elseif(line MATCHES " WEAK +[A-Z]+ +UND +(.+)$")
            set(name "${CMAKE_MATCH_1}")
            if(NOT name MATCHES "^(__|_[A-Z]|std::)")
                list(APPEND failures "${source_of_${object}}: a weak reference to ${name}, \
which links whether or not anything defines it, so that a call up a layer gets past the \
library's own link: declare the interface below and have the layer above fill it in")
            endif()
        elseif("${base_checked_${object}}" AND line MATCHES " UND ((${below_names})[A-Za-z0-9_]*)")
            base_name_failure("${source_of_${object}}" "${CMAKE_MATCH_1}" failure)
            if(NOT failure STREQUAL "")
                list(APPEND failures "${failure} (a symbol its object uses)")
            endif()
        endif()
    endforeach()
endif()

if(failures)
    file(REMOVE ${STAMP})
    list(REMOVE_DUPLICATES failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${TARGET}: includes against ARCHITECTURE.md \
(rules: cmake/include_rules.cmake):\n  ${text}")
endif()
# Written only when missing: a stamp left as it was tells ninja (restat) that the libraries and
# programs waiting for it need not link again.
if(NOT EXISTS ${STAMP})
    file(TOUCH ${STAMP})
endif()
