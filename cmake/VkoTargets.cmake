# Helpers shared by every part of the tree.

# vko_private_tmpdir(<test>): the test's scratch files go to a folder of this build tree of
# the test's own, so that no two tests, nor two build trees, ever share a temporary file. What
# the test leaves there fails it (tests/support/leftover_check.cpp, which vko_leftover_check
# links into its program). In the sanitizer build the test also gets the LeakSanitizer
# suppressions of tests/lsan.supp. The user's cache folder is one of the build tree's too
# (the font set-up remembers its cache check there), beside the temporary folder.
function(vko_private_tmpdir test)
    set(dir ${CMAKE_BINARY_DIR}/tmp/${test})
    file(MAKE_DIRECTORY ${dir})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION TMPDIR=set:${dir}
                 VKO_LEFTOVER_CHECK=set:1
                 XDG_CACHE_HOME=set:${CMAKE_BINARY_DIR}/cache/${test})
    # No test plays sound through a sound server. espeak-ng, which the demo writer runs, would
    # otherwise look for one, and make its folder in TMPDIR with a link to it in $HOME/.config.
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 PULSE_SERVER=set:unix:/nonexistent)
    set_property(TEST ${test} APPEND PROPERTY FAIL_REGULAR_EXPRESSION
                 "LEFT IN THE TEMPORARY FOLDER")
    # A program that a support function had to kill fails the test (tests/support/forced_stop.h).
    set_property(TEST ${test} APPEND PROPERTY FAIL_REGULAR_EXPRESSION "STOPPED BY FORCE")
    # The leaks of libraries not ours that LeakSanitizer must not count (the file says which).
    if(VKO_SANITIZE)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                     LSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp)
    endif()
endfunction()

# vko_leftover_check(<target>): links the check of tests/support/leftover_check.cpp into a test
# or benchmark program (compiled once for all of them), with
# tests/support/captured_output_dir.cpp, which keeps GoogleTest's captured output in the
# test's temporary folder rather than in /tmp, and tests/support/forced_stop.cpp, which fails
# the test whose support function had to kill a program.
function(vko_leftover_check target)
    if(NOT TARGET vko_leftover_check)
        add_library(vko_leftover_check OBJECT ${PROJECT_SOURCE_DIR}/tests/support/leftover_check.cpp
                    ${PROJECT_SOURCE_DIR}/tests/support/captured_output_dir.cpp
                    ${PROJECT_SOURCE_DIR}/tests/support/forced_stop.cpp)
    endif()
    target_link_libraries(${target} PRIVATE vko_leftover_check)
endfunction()

# vko_display_test(<test> <seconds>): a test that runs programs on private X servers bears the
# label x11 (scripts/stress-display-tests runs them under load) and a CTest timeout, so that
# one that hangs cannot hold up the suite. The timeout is scaled by VKO_TEST_TIME_SCALE as the
# tests' own deadlines are, read when the build is configured (a fraction counts as a whole).
function(vko_display_test test seconds)
    get_property(cases GLOBAL PROPERTY VKO_CASES_${test})
    if(NOT cases)
        set(cases ${test})
    endif()
    set(scale 1)
    if("$ENV{VKO_TEST_TIME_SCALE}" MATCHES "^([0-9]+)(\\.[0-9]*)?$")
        set(scale ${CMAKE_MATCH_1})
        if(CMAKE_MATCH_2 MATCHES "[1-9]" OR scale EQUAL 0)
            math(EXPR scale "${scale} + 1")
        endif()
    endif()
    math(EXPR timeout "${seconds} * ${scale}")
    foreach(case IN LISTS cases)
        get_test_property(${case} LABELS labels)
        if(NOT labels)
            set(labels "")
        endif()
        list(APPEND labels x11)
        list(REMOVE_DUPLICATES labels)
        set_tests_properties(${case} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout})
    endforeach()
endfunction()

# vko_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, registered with CTest as one test; one named *_x11_test is a
# display test (see vko_display_test), given ten minutes. One named in VKO_TESTS_BY_CASE is
# registered as one CTest test per case ("<name>.<Suite>.<Case>"): long runs whose cases
# then run side by side. Its name stays the handle vko_display_test takes.
function(vko_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    vko_leftover_check(${name})
    # A program stopped by force fails the GoogleTest test running, under its name.
    if(NOT TARGET vko_forced_stop_gtest)
        add_library(vko_forced_stop_gtest OBJECT
                    ${PROJECT_SOURCE_DIR}/tests/support/forced_stop_gtest.cpp)
        target_link_libraries(vko_forced_stop_gtest PRIVATE GTest::gtest)
    endif()
    target_link_libraries(${name} PRIVATE vko_forced_stop_gtest)
    # Tests look into the libraries' inner functions (vko_shared_library).
    set_target_properties(${name} PROPERTIES VKO_INTERNALS ON)
    # Test code is built without optimisation: under the sanitizers it compiles three to
    # four times faster, and the libraries it tests keep their own optimisation.
    target_compile_options(${name} PRIVATE -O0)
    if(name IN_LIST VKO_TESTS_BY_CASE)
        include(GoogleTest)
        gtest_add_tests(TARGET ${name} SOURCES ${ARG_SOURCES} TEST_PREFIX "${name}."
                        TEST_LIST cases)
        set_property(GLOBAL PROPERTY VKO_CASES_${name} ${cases})
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(cases ${name})
    endif()
    foreach(case IN LISTS cases)
        set_tests_properties(${case} PROPERTIES LABELS unit)
        vko_private_tmpdir(${case})
    endforeach()
    if(name MATCHES "_x11_test$")
        vko_display_test(${name} 600)
    endif()
endfunction()

# vko_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# One Google Benchmark executable. The test command runs it once, briefly, through
# CTest (label "bench", VKO_BENCH_SMOKE=1 so fixtures may shrink) so that it cannot rot.
# A benchmark that calls SkipWithError still exits 0, and its console line says "ERROR
# OCCURRED": the test fails on that line, so a benchmark that cannot measure what it
# claims is never reported as passed.
function(vko_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
    # Shared helpers of the benchmarks are named from the source folder (bench/...).
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    # Benchmarks time inner functions of the libraries too (vko_shared_library).
    set_target_properties(${name} PROPERTIES VKO_INTERNALS ON)
    # Linked in every build: the display benchmarks' waits use its forced-stop report, and its
    # check acts only where CTest asks for it.
    vko_leftover_check(${name})
    if(VKO_TESTS)
        add_test(NAME ${name}
                 COMMAND ${name} --benchmark_min_time=0.001 --benchmark_format=console)
        set_tests_properties(${name} PROPERTIES LABELS bench ENVIRONMENT VKO_BENCH_SMOKE=1
                             FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
        vko_private_tmpdir(${name})
    endif()
endfunction()

# vko_add_subdirectories(): adds every immediate subdirectory that has a CMakeLists.txt,
# at any depth (tests/ and bench/ mirror the tree). Only leaf folders hold a CMakeLists.txt.
function(vko_add_subdirectories)
    file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list_file IN LISTS lists)
        get_filename_component(dir ${list_file} DIRECTORY)
        add_subdirectory(${dir})
    endforeach()
endfunction()

# vko_add_gtest_files(<prefix> LIBS <targets...>)
# One test executable per *_test.cpp file of the current folder, named <prefix>_<file>,
# so a test file that does not build stops only itself.
function(vko_add_gtest_files prefix)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB test_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(file IN LISTS test_files)
        get_filename_component(stem ${file} NAME_WE)
        vko_add_gtest(${prefix}_${stem} SOURCES ${file} LIBS ${ARG_LIBS})
    endforeach()
endfunction()

# vko_add_benchmark_files(<prefix> LIBS <targets...>): likewise for *_bench.cpp files.
function(vko_add_benchmark_files prefix)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB bench_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
    foreach(file IN LISTS bench_files)
        get_filename_component(stem ${file} NAME_WE)
        vko_add_benchmark(${prefix}_${stem} SOURCES ${file} LIBS ${ARG_LIBS})
    endforeach()
endfunction()

# vko_link_boundary(<static library> [<libraries>...]): the library also links on its own, as
# a shared object of all its code with only the libraries it links (and those given), and no
# symbol may stay undefined: a call into a layer above it fails the build here, whether that
# layer's header was included or the function declared by hand.
function(vko_link_boundary library)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${library}_boundary.cpp)
    file(CONFIGURE OUTPUT ${source}
         CONTENT "// ${library} linked on its own, to find calls into the layers above it.\n")
    add_library(${library}_boundary SHARED ${source})
    target_link_libraries(${library}_boundary PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>
                          ${ARGN})
    target_link_options(${library}_boundary PRIVATE LINKER:--no-undefined)
    # Its one source, generated, follows the rules of the library's sources.
    set_target_properties(${library}_boundary PROPERTIES VKO_RULES_OF ${library})
endfunction()

# vko_shared_library(<name> EXPORTS <version script> SOURCES <files...>)
# A shared library that exports only the functions its version script names, so that a call
# from another library or the program to any other function of it fails to link, even with
# the function declared by hand. Its sources compile once, into the object library
# <name>_objects, which takes the library's include folders and links. <name>_shared is the
# library itself; <name>_internals is the same objects exporting every function, under the
# same file name and soname, for the tests, which also call the library's inner functions.
# Linking <name> links the library, or its internals for a target whose property
# VKO_INTERNALS is set, also where another library links <name>: a test process then loads
# the one copy of the library that both its own code and the other libraries call.
function(vko_shared_library name)
    cmake_parse_arguments(ARG "" "EXPORTS" "SOURCES" ${ARGN})
    add_library(${name}_objects OBJECT ${ARG_SOURCES})
    add_library(${name}_shared SHARED)
    target_link_options(${name}_shared PRIVATE LINKER:--version-script=${ARG_EXPORTS})
    set_property(TARGET ${name}_shared APPEND PROPERTY LINK_DEPENDS ${ARG_EXPORTS})
    add_library(${name}_internals SHARED EXCLUDE_FROM_ALL)
    set_target_properties(${name}_internals PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/internals)
    foreach(library ${name}_shared ${name}_internals)
        set_target_properties(${library} PROPERTIES OUTPUT_NAME ${name})
        target_link_libraries(${library} PUBLIC ${name}_objects)
    endforeach()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE
        "$<IF:$<BOOL:$<TARGET_PROPERTY:VKO_INTERNALS>>,${name}_internals,${name}_shared>")
endfunction()
