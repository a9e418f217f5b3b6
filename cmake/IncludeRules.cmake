# vko_check_includes(<folders...>): every target that these folders or the folders below them
# define is checked against the include rules of ARCHITECTURE.md (cmake/include_rules.cmake) as a
# step of the build, with what the compiler itself read: each compile of the target, C or C++ of
# any extension, goes through the launcher include_rules_compile.sh, which keeps the compile's
# list of the files it read, and one step per target (include_rules_target.cmake) checks those
# lists and the objects' symbols. A wrong include, in any form the compiler took it, a source in
# no unit of the rules, a base-library name in the framework or the program, or a weak reference
# in any object fails the build. A source outside the tree (generated, or added by its path from
# elsewhere) follows the rules of the units of its target's other sources, or of the folder that
# defines the target (of the library it links alone, for a vko_link_boundary target). A library or
# program links only once its sources (and those of the archives it links) have passed, and each
# links through include_rules_link.sh, which fails when the linked file defines a name that a
# shared library of the tree below it calls or defines; the step runs again when an object of the
# target or the rules change. A library that one of these targets links (directly, through an
# interface target, an archive or what a library passes on, by any name of a generator expression,
# or by naming its objects among its sources) and these folders do not define stops the configure.
# So do a generator other than Ninja and a unity build.
set(VKO_INCLUDE_RULES_DIR ${CMAKE_CURRENT_LIST_DIR})

# The step waits for the objects of other targets and follows each compile's dependency file,
# which only the Ninja generator's build does: another generator stops here, before anything.
if(NOT CMAKE_GENERATOR STREQUAL "Ninja")
    message(FATAL_ERROR "TavlinCD needs the Ninja generator (cmake -G Ninja): the include \
check of its build follows what each compile read, which the \"${CMAKE_GENERATOR}\" \
generator does not keep.")
endif()
# A unity build compiles a library's sources as one: the check could no longer tell which
# source read what, and one library's sources may use the same file-local names.
if(CMAKE_UNITY_BUILD)
    message(FATAL_ERROR "TavlinCD does not support unity builds (CMAKE_UNITY_BUILD): the \
include check of its build follows what each source's compile read, and one library's \
sources may use the same file-local names. Configure without -DCMAKE_UNITY_BUILD=ON.")
endif()

# vko_target_units(<target> <out>): the units of the target's sources in the tree (for a
# vko_link_boundary target, those of the library it links alone), or else the unit of the
# folder that defines it; empty when none is a unit.
function(vko_target_units target out)
    set(TREE ${PROJECT_SOURCE_DIR})
    include(${VKO_INCLUDE_RULES_DIR}/include_rules_check.cmake)
    get_target_property(rules_of ${target} VKO_RULES_OF)
    if(rules_of)
        set(target ${rules_of})
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(found)
    foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
        tree_path("${source}" path)
        unit_of("${path}" unit)
        if(NOT path STREQUAL "" AND NOT unit STREQUAL "")
            list(APPEND found ${unit})
        endif()
    endforeach()
    if(NOT found)
        tree_path("${folder}" path)
        unit_of("${path}" found)
    endif()
    list(REMOVE_DUPLICATES found)
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(vko_check_includes)
    set(script ${VKO_INCLUDE_RULES_DIR}/include_rules_target.cmake)
    set(rules ${VKO_INCLUDE_RULES_DIR}/include_rules_check.cmake
              ${VKO_INCLUDE_RULES_DIR}/include_rules.cmake)
    set(launcher sh ${VKO_INCLUDE_RULES_DIR}/include_rules_compile.sh)
    # The folders and every folder below them.
    set(folders)
    set(pending ${ARGN})
    while(pending)
        list(POP_FRONT pending folder)
        list(APPEND folders ${folder})
        get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND pending ${below})
    endwhile()
    set(all_stamps)
    set(checked_targets)
    foreach(folder IN LISTS folders)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
                continue()
            endif()
            foreach(language C CXX)
                get_target_property(own ${target} ${language}_COMPILER_LAUNCHER)
                if(NOT own)
                    set(own)
                endif()
                set_property(TARGET ${target} PROPERTY ${language}_COMPILER_LAUNCHER
                             ${launcher} ${own})
            endforeach()
            # A library or program that loads the tree's shared libraries may define no name
            # they call or define: the dynamic linker would bind a lower layer's call to it.
            if(type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
                set_target_properties(${target} PROPERTIES RULE_LAUNCH_LINK
                    "sh ${VKO_INCLUDE_RULES_DIR}/include_rules_link.sh ${CMAKE_READELF} \
${PROJECT_BINARY_DIR}")
                set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                             ${VKO_INCLUDE_RULES_DIR}/include_rules_link.sh)
            endif()
            set(stamp ${PROJECT_BINARY_DIR}/include_rules/${target}.checked)
            vko_target_units(${target} units)
            string(REPLACE ";" "|" units "${units}")
            add_custom_command(OUTPUT ${stamp}
                COMMAND ${CMAKE_COMMAND} -DTREE=${PROJECT_SOURCE_DIR}
                        -DBINARY_DIR=${PROJECT_BINARY_DIR} -DTARGET=${target}
                        "-DUNITS=${units}"
                        "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${target}>,|>"
                        -DREADELF=${CMAKE_READELF} -DSTAMP=${stamp} -P ${script}
                DEPENDS $<TARGET_OBJECTS:${target}> ${script} ${rules}
                COMMENT "Checking the includes of ${target}"
                VERBATIM)
            set_target_properties(${target} PROPERTIES VKO_INCLUDE_STAMP ${stamp})
            list(APPEND all_stamps ${stamp})
            list(APPEND checked_targets ${target})
        endforeach()
    endforeach()
    add_custom_target(include_rules_check ALL DEPENDS ${all_stamps})
    # The links are read once the whole tree is configured, so that one made after this call
    # counts too.
    cmake_language(EVAL CODE
        "cmake_language(DEFER CALL vko_wait_for_include_checks [[${checked_targets}]])")
endfunction()

# vko_link_names(<items> <out>): the names a list of link items or sources can name: an
# item as it stands, and every name inside a generator expression, whichever branch its
# condition takes ($<IF:...,a,b> names a and b; $<TARGET_OBJECTS:a> and $<LINK_ONLY:a> a).
function(vko_link_names items out)
    set(names)
    foreach(item IN LISTS items)
        if(item MATCHES "\\$<")
            string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" found "${item}")
            list(APPEND names ${found})
        else()
            list(APPEND names "${item}")
        endif()
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

# vko_wait_for_include_checks(<checked targets>): each checked library or program links only
# once the check of its sources, and of the archives it links (directly or through other
# archives), has passed: an archive has no link step of its own to wait. What a target takes
# in is what it links, directly, through an interface target, through an archive or through
# what a shared library passes on to those that link it, by any of the names a generator
# expression holds, and with any of PRIVATE, PUBLIC or INTERFACE (the LINK_LIBRARIES and
# INTERFACE_LINK_LIBRARIES of each), and the objects of another library its sources name
# ($<TARGET_OBJECTS:...>). A library taken in that is not checked, defined in a folder outside
# the parts, stops the configure: its sources would reach the program unread.
function(vko_wait_for_include_checks checked)
    foreach(target IN LISTS checked)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(stamps ${target} VKO_INCLUDE_STAMP)
        set(pending ${target})
        set(seen)
        while(pending)
            list(POP_FRONT pending library)
            if(NOT TARGET ${library} OR library IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${library})
            get_target_property(library_type ${library} TYPE)
            get_target_property(imported ${library} IMPORTED)
            # What a library passes on to those that link it is linked with them.
            set(links INTERFACE_LINK_LIBRARIES)
            set(own FALSE)
            if(library STREQUAL target)
                # The target's own links and the objects its sources name, below.
                list(APPEND links LINK_LIBRARIES)
                set(own TRUE)
            elseif(imported OR library_type STREQUAL "INTERFACE_LIBRARY")
                # An interface target links nothing itself: what it gathers is linked.
            elseif(library_type MATCHES "^(STATIC|OBJECT|SHARED|MODULE)_LIBRARY$")
                get_target_property(stamp ${library} VKO_INCLUDE_STAMP)
                if(NOT stamp)
                    get_target_property(folder ${library} SOURCE_DIR)
                    message(FATAL_ERROR "${target} links ${library}, defined in ${folder}, which \
is in no part of the tree (VKO_PARTS in CMakeLists.txt): its sources would go unchecked against \
the include rules of ARCHITECTURE.md. Place its folder in a part and in the units of \
cmake/include_rules.cmake.")
                endif()
                # A shared library links on its own, once its own check has passed; an archive
                # or objects link into the target, with what they link.
                if(library_type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
                    list(APPEND stamps ${stamp})
                    list(APPEND links LINK_LIBRARIES)
                    set(own TRUE)
                endif()
            else()
                continue()
            endif()
            foreach(property IN LISTS links)
                get_target_property(more ${library} ${property})
                if(more)
                    vko_link_names("${more}" more)
                    list(APPEND pending ${more})
                endif()
            endforeach()
            if(own)
                get_target_property(sources ${library} SOURCES)
                if(sources)
                    list(FILTER sources INCLUDE REGEX "\\$<")
                    vko_link_names("${sources}" objects)
                    list(APPEND pending ${objects})
                endif()
            endif()
        endwhile()
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamps})
    endforeach()
endfunction()
