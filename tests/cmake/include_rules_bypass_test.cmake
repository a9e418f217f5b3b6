# The build's include check on a small configured tree of the program's folders, a framework
# area and the base library's header, built as the program is (release flags, position-
# independent code, a forced include, one library per folder with its link boundary, the
# framework area and the checking layer in one shared library over a base library that
# exports its C interface only). The
# lawful tree must build. Then each way a wrong include or a base-library name might slip
# through is put in, alone, and `cmake --build` must fail with its reason, then it is taken
# out again: an include in angle brackets, through a macro, through a header, under a
# condition only the real compile meets, through a symbolic link to another folder, through a
# search folder or a forced include; a source in no unit, of another extension or of a target
# in a folder further down; a library of a folder outside the parts, linked into the program
# after the check was set up, its objects given to the program as sources, or linked through
# an interface target, by a generator expression that names it first, or by an INTERFACE
# link of the program's library or of the framework; the base library named by address, by a
# call broken over lines, from the program, after a string, on a line that starts with "*", by
# pasted tokens or in a header; a call into a folder above with no include at all, or through
# a weak reference (from the display code to the shell, from the base library to a hook of the
# program, also named with a leading underscore); a base-library name that the program
# defines, to which the framework's calls would bind; a source generated in the build tree or
# added from outside the tree; a search folder outside the tree that links into the tree; a
# hand-declared call to the base library's inner function, and to the functions of the
# libraries below the checking layer outside its vkok_/vkov_ families. Last, a configure with
# another generator than Ninja, and a unity build, must stop with the reason.
# Arguments: SOURCE_DIR (the real tree), SCRATCH_DIR, GENERATOR, CXX_COMPILER.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${SCRATCH_DIR})
set(tree ${SCRATCH_DIR}/tree)
set(build ${SCRATCH_DIR}/build)

# The lawful tree.
file(WRITE ${tree}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/IncludeRules.cmake)
project(IncludeRulesFixture LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
string(APPEND CMAKE_SHARED_LINKER_FLAGS \" -Wl,--no-undefined\")
include(${SOURCE_DIR}/cmake/VkoTargets.cmake)
set(exports ${SOURCE_DIR}/platform/vkobase/exports.map)
add_subdirectory(platform/vkobase)
add_subdirectory(textedit)
add_subdirectory(help)
add_subdirectory(frm)
add_subdirectory(app)
vko_check_includes(platform/vkobase textedit help frm app)
")
# The base library as the tree builds it, exporting its C interface only; a text-edit engine
# and a help module, each exporting its one function besides the vko_ family.
file(WRITE ${tree}/platform/vkobase/CMakeLists.txt [=[
vko_shared_library(vkobase EXPORTS ${exports} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/dwin.cpp)
target_include_directories(vkobase_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
]=])
file(WRITE ${tree}/platform/vkobase/include/vkobase/dwin.h [=[#pragma once
extern "C" {
void vkok_dwin_update(int);
int vkok_dwin_count();
void vkov_timer_create(int, int);
void vkowi_End();
}
]=])
file(WRITE ${tree}/platform/vkobase/src/dwin.cpp [=[#include "vkobase/dwin.h"
namespace vkobase {
int updates = 0;
void reset_dwin() { updates = 0; }
}
void vkok_dwin_update(int n) { vkobase::updates += n; }
int vkok_dwin_count() { return vkobase::updates; }
void vkov_timer_create(int, int) {}
void vkowi_End() { vkobase::reset_dwin(); }
]=])
foreach(library vkotext vkohelp)
    if(library STREQUAL vkotext)
        set(folder textedit)
        set(function "int vkovo_tx_process_event(void *, void *)")
    else()
        set(folder help)
        set(function "char *helpu_change_extension(char *, const char *)")
    endif()
    file(WRITE ${tree}/${folder}/CMakeLists.txt "add_library(${library} SHARED entry.cpp)
set_target_properties(${library} PROPERTIES CXX_VISIBILITY_PRESET hidden)
target_include_directories(${library} PUBLIC \${CMAKE_CURRENT_SOURCE_DIR}/include)
")
    file(WRITE ${tree}/${folder}/include/${library}/entry.h "#pragma once
extern \"C\" __attribute__((visibility(\"default\"))) ${function};
")
    file(WRITE ${tree}/${folder}/entry.cpp "#include \"${library}/entry.h\"
static int calls = 0;
int Calls() { return calls; }
${function} { ++calls; return 0; }
")
endforeach()
file(WRITE ${tree}/ruk/static/tdwin.h [=[#pragma once
extern "C" void vko_dwin_update(int);
]=])
file(WRITE ${tree}/ruk/static/tdwin.cpp [=[#include "ruk/static/tdwin.h"
#include "vkobase/dwin.h"
void vko_dwin_update(int n) { vkok_dwin_update(n); }
]=])
# The framework area and the checking layer in one shared library, as vkoframe is.
file(WRITE ${tree}/frm/CMakeLists.txt [=[
file(GLOB views_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/views/*.cpp)
add_library(frm_views SHARED ${views_sources} ${PROJECT_SOURCE_DIR}/ruk/static/tdwin.cpp)
target_include_directories(frm_views PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(frm_views PUBLIC vkobase vkotext vkohelp)
]=])
file(WRITE ${tree}/frm/views/fontinit.h "#pragma once\ninline int fontsReady = 1;\n")
file(WRITE ${tree}/frm/views/view.cpp [=[#include <vector>
#include "ruk/static/tdwin.h"
#include "vkobase/dwin.h"
// the checking layer's call, not vkok_dwin_update
void DrawView() { vko_dwin_update(0); }
]=])
file(WRITE ${tree}/app/CMakeLists.txt [=[
file(GLOB display_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/display/*.cpp)
file(GLOB program_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pages/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/shell/*.cpp)
add_library(tavlin_display STATIC ${display_sources})
target_link_libraries(tavlin_display PUBLIC frm_views)
add_library(tavlin_app STATIC ${program_sources})
target_link_libraries(tavlin_app PUBLIC tavlin_display)
foreach(library tavlin_display tavlin_app)
    target_compile_options(${library} PRIVATE "SHELL:-include frm/views/fontinit.h")
    vko_link_boundary(${library})
endforeach()
add_executable(TavlinCD tavlincd_main.cpp)
target_link_libraries(TavlinCD PRIVATE tavlin_app)
]=])
file(WRITE ${tree}/app/display/list_box.h "#pragma once\nint ListLines();\n")
file(WRITE ${tree}/app/display/list_box.cpp
     "#include \"app/display/list_box.h\"\nint ListLines() { return fontsReady; }\n")
file(WRITE ${tree}/app/shell/kq_app.h "#pragma once\nint ShellApp();\n")
file(WRITE ${tree}/app/shell/kq_app.cpp
     "#include \"app/shell/kq_app.h\"\nint ShellApp() { return 1; }\n")
file(WRITE ${tree}/app/shell/ref_doc.h "#pragma once\nint RefDocument();\n")
file(WRITE ${tree}/app/shell/ref_doc.cpp [=[#include "app/shell/ref_doc.h"
#include "app/shell/kq_app.h"
int RefDocument() { return ShellApp(); }
]=])
file(WRITE ${tree}/app/pages/page.h "#pragma once\n#include \"app/shell/ref_doc.h\"\n")
file(WRITE ${tree}/app/pages/page.cpp [=[#include <vector>
#include "app/pages/page.h"
#include "app/display/list_box.h"
int PageLines() { return ListLines() + RefDocument(); }
]=])
file(WRITE ${tree}/app/tavlincd_main.cpp
     "#include \"app/shell/kq_app.h\"\nint main() { return ShellApp() == 1 ? 0 : 1; }\n")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${build} -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the fixture tree did not configure: ${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the lawful fixture tree did not build: ${out}")
endif()

# bypass(<name> <expected> [<path> <text>]...): the tree with these files put in must fail to
# build with <expected> in the build's output; then they are taken out again. A path
# "+<file>" adds the text to the end of that file; "<link>->" makes a symbolic link to the
# text.
function(bypass name expected)
    set(added)
    set(links)
    set(appended)
    math(EXPR last "${ARGC} - 1")
    foreach(at RANGE 2 ${last} 2)
        math(EXPR text_at "${at} + 1")
        set(path "${ARGV${at}}")
        set(text "${ARGV${text_at}}")
        if(path MATCHES "^\\+(.*)$")
            set(path ${CMAKE_MATCH_1})
            file(READ ${tree}/${path} original_${at})
            file(APPEND ${tree}/${path} "${text}")
            list(APPEND appended ${at})
        elseif(path MATCHES "^(.*)->$")
            file(CREATE_LINK ${text} ${tree}/${CMAKE_MATCH_1} SYMBOLIC)
            list(APPEND links ${tree}/${CMAKE_MATCH_1})
        else()
            file(WRITE ${tree}/${path} "${text}")
            list(APPEND added ${tree}/${path})
        endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(links OR added)
        file(REMOVE ${links} ${added})
    endif()
    foreach(at IN LISTS appended)
        string(REGEX REPLACE "^\\+" "" path "${ARGV${at}}")
        file(WRITE ${tree}/${path} "${original_${at}}")
    endforeach()
    string(REGEX REPLACE "[ \n]+" " " out "${out}")
    if(status EQUAL 0)
        message(SEND_ERROR "${name}: the build passed; expected \"${expected}\"")
    else()
        string(FIND "${out}" "${expected}" found)
        if(found EQUAL -1)
            message(SEND_ERROR "${name}: the build failed without \"${expected}\": ${out}")
        endif()
    endif()
endfunction()

set(pages_shell "app/pages may not include app/shell/kq_app.h")
bypass(angle_brackets "${pages_shell}"
    app/pages/angle.cpp "#include <app/shell/kq_app.h>\n")
bypass(macro_include "${pages_shell}"
    app/pages/macro.cpp "#define SHELL_APP <app/shell/kq_app.h>\n#include SHELL_APP\n")
bypass(through_a_header "app/pages/leak.h: ${pages_shell}"
    app/pages/leak.h "#pragma once\n#include \"../shell/kq_app.h\"\n"
    app/pages/deep.cpp "#include \"app/pages/leak.h\"\n")
bypass(release_only_include "app/pages/guarded.h: ${pages_shell}"
    app/pages/guarded.h "#pragma once\n#ifdef NDEBUG\n#include \"app/shell/kq_app.h\"\n#endif\n"
    app/pages/guarded.cpp "#include \"app/pages/guarded.h\"\nint Guarded() { return ShellApp(); }\n")
bypass(position_independent_only_include "app/pages/guarded.h: ${pages_shell}"
    app/pages/guarded.h "#pragma once\n#ifndef __PIE__\n#include \"app/shell/kq_app.h\"\n#endif\n"
    app/pages/guarded.cpp "#include \"app/pages/guarded.h\"\nint Guarded() { return ShellApp(); }\n")
bypass(linked_folder "app/display may not include app/shell/kq_app.h"
    app/display/shellparts-> ../shell
    app/display/parts.cpp "#include \"shellparts/kq_app.h\"\nint Parts() { return 0; }\n")
set(unnamed "${pages_shell} (app/shell), read by the compile though no include line names it")
bypass(search_folder "app/pages/folder.cpp: ${unnamed}"
    app/pages/folder.cpp "#include <kq_app.h>\nint Folder() { return ShellApp(); }\n"
    +app/CMakeLists.txt "target_include_directories(tavlin_app PRIVATE shell)\n")
bypass(forced_include "app/pages/page.cpp: ${unnamed}"
    +app/CMakeLists.txt [=[set_source_files_properties(pages/page.cpp PROPERTIES
    COMPILE_OPTIONS "-include;app/shell/kq_app.h")
]=])
bypass(source_in_no_unit "app/extra/extra.cpp is in no unit"
    app/extra/extra.cpp "int Extra() { return 0; }\n"
    +app/CMakeLists.txt "target_sources(tavlin_app PRIVATE extra/extra.cpp)\n")
bypass(target_further_down "app/extra/more/more.cpp is in no unit"
    app/extra/more/CMakeLists.txt [=[add_library(more OBJECT more.cpp)
target_include_directories(more PRIVATE ${PROJECT_SOURCE_DIR})
]=]
    app/extra/more/more.cpp "#include \"app/shell/kq_app.h\"\nint More() { return ShellApp(); }\n"
    +app/CMakeLists.txt "add_subdirectory(extra/more)\ntarget_link_libraries(TavlinCD PRIVATE more)\n")
bypass(folder_outside_the_parts
    "TavlinCD links extra, defined in ${tree}/extra, which is in no part of the tree"
    extra/CMakeLists.txt "add_library(extra OBJECT extra.cpp)\ntarget_link_libraries(extra PRIVATE frm_views)\n"
    extra/extra.cpp [=[#include "app/shell/kq_app.h"
#include "vkobase/dwin.h"
int Extra() { vkok_dwin_update(1); return ShellApp(); }
]=]
    +CMakeLists.txt "add_subdirectory(extra)\ntarget_link_libraries(TavlinCD PRIVATE extra)\n")
# The same library's objects reach the program by other ways than a link of its own: as
# sources of the program, and through an interface target that gathers the program's extra
# libraries.
set(bridge_source [=[#include "app/shell/kq_app.h"
#include "vkobase/dwin.h"
int Bridge() { vkok_dwin_update(1); return ShellApp(); }
]=])
bypass(objects_of_a_folder_outside_the_parts
    "TavlinCD links bridge, defined in ${tree}/bridge, which is in no part of the tree"
    bridge/CMakeLists.txt "add_library(bridge OBJECT bridge.cpp)\ntarget_link_libraries(bridge PRIVATE frm_views)\n"
    bridge/bridge.cpp "${bridge_source}"
    +CMakeLists.txt "add_subdirectory(bridge)\ntarget_sources(TavlinCD PRIVATE $<TARGET_OBJECTS:bridge>)\n")
bypass(library_through_an_interface_target
    "TavlinCD links bridge, defined in ${tree}/bridge, which is in no part of the tree"
    bridge/CMakeLists.txt "add_library(bridge STATIC bridge.cpp)\ntarget_link_libraries(bridge PRIVATE frm_views)\n"
    bridge/bridge.cpp "${bridge_source}"
    +CMakeLists.txt [=[add_subdirectory(bridge)
add_library(program_extras INTERFACE)
target_link_libraries(program_extras INTERFACE bridge)
target_link_libraries(TavlinCD PRIVATE program_extras)
]=])
# Or by a link the check must read whole: a name inside a generator expression that is not
# its last, and a link that a library of the program passes on to those that link it.
foreach(link
        "target_link_libraries(TavlinCD PRIVATE $<IF:$<BOOL:ON>,bridge,frm_views>)"
        "target_link_libraries(tavlin_app INTERFACE bridge)"
        "target_link_libraries(frm_views INTERFACE bridge)")
    string(REGEX REPLACE "[^A-Za-z]+" "_" case "${link}")
    bypass(library_by_${case}
        "links bridge, defined in ${tree}/bridge, which is in no part of the tree"
        bridge/CMakeLists.txt "add_library(bridge STATIC bridge.cpp)\ntarget_link_libraries(bridge PRIVATE frm_views)\n"
        bridge/bridge.cpp "${bridge_source}"
        +CMakeLists.txt "add_subdirectory(bridge)\n${link}\n")
endforeach()
bypass(other_extension "${pages_shell}"
    app/pages/extra.cc "#include \"app/shell/kq_app.h\"\nint Extra() { return ShellApp(); }\n"
    +app/CMakeLists.txt "target_sources(tavlin_app PRIVATE pages/extra.cc)\n")
set(base "names the base library's vkok_dwin_update")
bypass(base_by_address "frm/views/address.cpp: ${base}"
    frm/views/address.cpp [=[#include "vkobase/dwin.h"
void *Hook() { return (void *)&vkok_dwin_update; }
]=])
bypass(base_call_broken_over_lines "frm/views/broken.cpp: ${base}"
    frm/views/broken.cpp [=[#include "vkobase/dwin.h"
void Draw() {
    vkok_dwin_update
        (0);
}
]=])
bypass(base_call_from_the_program "app/shell/timer.cpp: names the base library's vkov_timer_create"
    app/shell/timer.cpp [=[#include "vkobase/dwin.h"
void Start() { vkov_timer_create(0, 5); }
]=])
bypass(base_call_after_a_string "frm/views/url.cpp: ${base}"
    frm/views/url.cpp [=[#include "vkobase/dwin.h"
void Open(const char *);
void Url() { Open("file://"); vkok_dwin_update(0); }
]=])
bypass(base_call_on_a_star_line "frm/views/star.cpp: names the base library's vkok_dwin_count"
    frm/views/star.cpp [=[#include "vkobase/dwin.h"
int Twice() {
    return 2
        * vkok_dwin_count();
}
]=])
bypass(base_name_pasted "frm/views/paste.cpp: ${base} instead of the checking layer's vko_ call (a symbol its object uses)"
    frm/views/paste.cpp [=[#include "vkobase/dwin.h"
#define BASE(name) vkok##_##name
void Paste() { BASE(dwin_update)(0); }
]=])
bypass(base_call_in_a_header "frm/views/inline_draw.h: ${base}"
    frm/views/inline_draw.h [=[#pragma once
#include "vkobase/dwin.h"
inline void Redraw() { vkok_dwin_update(0); }
]=]
    frm/views/redraw.cpp "#include \"frm/views/inline_draw.h\"\n")
bypass(call_up_without_include "undefined reference to `ShellApp()'"
    app/display/call_up.cpp "int ShellApp();\nint CallUp() { return ShellApp(); }\n")
# A call up a layer through a weak reference, the idiom of an optional call, which links
# wherever the function is missing: display code calling the shell, and the base library
# calling a hook that the program defines.
bypass(weak_call_up "app/display/weak_call_up.cpp: a weak reference to ShellApp()"
    app/display/weak_call_up.cpp [=[int ShellApp() __attribute__((weak));
int CallUp() { return ShellApp ? ShellApp() : 0; }
]=])
bypass(weak_hook_in_the_base_library
    "platform/vkobase/src/hook.cpp: a weak reference to ProgramHook"
    platform/vkobase/src/hook.cpp [=[extern "C" void ProgramHook() __attribute__((weak));
extern "C" void vkok_dwin_hook() { if (ProgramHook) ProgramHook(); }
]=]
    +platform/vkobase/CMakeLists.txt "target_sources(vkobase_objects PRIVATE src/hook.cpp)\n"
    +app/tavlincd_main.cpp "extern \"C\" void ProgramHook() {}\n")
# The same with the names the checks of the objects leave to the toolchain: a hook whose name
# begins with an underscore, weak in the display code and in the base library, and a base-
# library name pasted together and defined in the program, to which the dynamic linker binds
# the framework's calls. The program draws, so that it loads the framework.
set(draws "void DrawView();\nvoid Draw() { DrawView(); }\n")
bypass(weak_underscore_call_up "app/display/weak_hook.cpp: a weak reference to _shell_hook"
    app/display/weak_hook.cpp [=[extern "C" int _shell_hook() __attribute__((weak));
int CallUp() { return _shell_hook ? _shell_hook() : 0; }
]=]
    +app/shell/kq_app.cpp "extern \"C\" int _shell_hook() { return 1; }\n")
bypass(weak_reserved_hook_in_the_base_library
    "app/TavlinCD defines __program_hook, which ${build}/platform/vkobase/libvkobase.so below"
    platform/vkobase/src/hook.cpp [=[extern "C" void __program_hook() __attribute__((weak));
extern "C" void vkok_dwin_hook() { if (__program_hook) __program_hook(); }
]=]
    +platform/vkobase/CMakeLists.txt "target_sources(vkobase_objects PRIVATE src/hook.cpp)\n"
    +app/tavlincd_main.cpp "extern \"C\" void __program_hook() {}\n${draws}")
foreach(binding strong weak)
    set(attribute "")
    if(binding STREQUAL weak)
        set(attribute "__attribute__((weak)) ")
    endif()
    bypass(base_name_defined_${binding}_in_the_program
        "app/TavlinCD defines vkok_dwin_update, which ${build}/frm/libfrm_views.so below it calls"
        +app/tavlincd_main.cpp "#define BASE(name) vkok##_##name
extern \"C\" ${attribute}void BASE(dwin_update)(int) {}\n${draws}")
endforeach()
# A source outside the tree follows the rules of its target's units: generated in the build
# tree, or added by its path from elsewhere (to the pages' and the shell's library, whose
# sources follow the rules of both).
bypass(generated_source "app/display may not include app/shell/kq_app.h"
    +app/CMakeLists.txt [=[file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/generated.cpp [[
#include "app/shell/kq_app.h"
#include "vkobase/dwin.h"
void Generated() { vkok_dwin_update(1); }
]])
target_sources(tavlin_display PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated.cpp)
]=])
set(outside ${SCRATCH_DIR}/outside)
file(WRITE ${outside}/extra.cpp [=[#include "app/shell/kq_app.h"
#include "vkobase/dwin.h"
int Extra() { vkok_dwin_update(1); return ShellApp(); }
]=])
bypass(source_outside_the_tree "${outside}/extra.cpp: ${pages_shell}"
    +app/CMakeLists.txt "target_sources(tavlin_app PRIVATE ${outside}/extra.cpp)\n")
# A search folder outside the tree that links into the shell's folder.
file(CREATE_LINK ${tree}/app/shell ${outside}/shell_link SYMBOLIC)
bypass(search_folder_linked_from_outside "app/pages/linked.cpp: ${unnamed}"
    app/pages/linked.cpp "#include <kq_app.h>\nint Linked() { return ShellApp(); }\n"
    +app/CMakeLists.txt "target_include_directories(tavlin_app PRIVATE ${outside}/shell_link)\n")
# The libraries below the checking layer, reached by hand-declared functions: the base
# library's inner function does not link; the exported ones outside the base library's
# vkok_/vkov_ families are names the check knows.
bypass(base_inner_function_by_hand "undefined reference to `vkobase::reset_dwin()'"
    frm/views/inner.cpp "namespace vkobase { void reset_dwin(); }
void Reset() { vkobase::reset_dwin(); }\n")
bypass(base_windows_call "frm/views/ending.cpp: names the base library's vkowi_End"
    frm/views/ending.cpp "#include \"vkobase/dwin.h\"\nvoid Ending() { vkowi_End(); }\n")
bypass(text_edit_entry_by_hand
    "frm/views/forward.cpp: names the text-edit engine's vkovo_tx_process_event"
    frm/views/forward.cpp [=[extern "C" int vkovo_tx_process_event(void *, void *);
int Forward(void *win, void *event) { return vkovo_tx_process_event(win, event); }
]=])
bypass(help_function_by_hand
    "app/display/extension.cpp: names the help module's helpu_change_extension"
    app/display/extension.cpp [=[extern "C" char *helpu_change_extension(char *, const char *);
char *HelpPath(char *path) { return helpu_change_extension(path, ".hlp"); }
]=])

# Taken out again, every way around leaves the lawful tree, which builds.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(SEND_ERROR "the lawful fixture tree no longer builds: ${out}")
endif()

# The check needs the Ninja generator: another stops the configure with the reason.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${SCRATCH_DIR}/makefiles
                        -G "Unix Makefiles" -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " out "${out}")
if(status EQUAL 0)
    message(SEND_ERROR "the fixture tree configured with Unix Makefiles")
elseif(NOT out MATCHES "needs the Ninja generator")
    message(SEND_ERROR "the Makefile configure failed without naming Ninja: ${out}")
endif()

# Nor are unity builds supported: the configure stops with the reason.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${SCRATCH_DIR}/unity -G ${GENERATOR}
                        -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " out "${out}")
if(status EQUAL 0)
    message(SEND_ERROR "the fixture tree configured as a unity build")
elseif(NOT out MATCHES "does not support unity builds")
    message(SEND_ERROR "the unity configure failed without saying why: ${out}")
endif()
