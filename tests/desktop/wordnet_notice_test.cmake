# The build's WordNet notice (desktop/wordnet_notice.cmake): from a copyright file in Debian's
# machine-readable form, the copyright and the whole licence of the stanza of WordNet's own
# files, paragraphs kept, and nothing of the other stanzas; a file without that licence fails
# the build, named; from the file wordnet-base installs, WordNet's notice and disclaimer.
#
#     cmake -DSOURCE_DIR=<tree> -DSCRATCH_DIR=<folder of the test's own> [-DINSTALLED=<file>]
#           -P wordnet_notice_test.cmake
set(script ${SOURCE_DIR}/desktop/wordnet_notice.cmake)
file(REMOVE_RECURSE ${SCRATCH_DIR})
file(MAKE_DIRECTORY ${SCRATCH_DIR})
set(failures "")

function(write_notice copyright output result_var message_var)
    execute_process(COMMAND ${CMAKE_COMMAND} -DCOPYRIGHT=${copyright} -DOUTPUT=${output}
                            -P ${script}
                    RESULT_VARIABLE result ERROR_VARIABLE message OUTPUT_QUIET)
    # CMake wraps a message's lines at blanks: one blank between words, as it was said.
    string(REGEX REPLACE "[ \t\n]+" " " message "${message}")
    set(${result_var} ${result} PARENT_SCOPE)
    set(${message_var} "${message}" PARENT_SCOPE)
endfunction()

function(expect text piece what)
    string(FIND "${text}" "${piece}" at)
    if(at EQUAL -1)
        set(failures "${failures}\n${what}: no \"${piece}\" in:\n${text}" PARENT_SCOPE)
    endif()
endfunction()

function(expect_not text piece what)
    string(FIND "${text}" "${piece}" at)
    if(NOT at EQUAL -1)
        set(failures "${failures}\n${what}: \"${piece}\" in:\n${text}" PARENT_SCOPE)
    endif()
endfunction()

# A small copyright file of the form, with a licence of two paragraphs, a ";" and a second
# copyright line.
file(WRITE ${SCRATCH_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: WordNet

Files: *
Copyright: 1996-2012 Laboratory
 2006 University
License: WordNet3.0
 Permission to use; with the notice below.
 .
 WordNet 3.0 Copyright 2006. All rights reserved.

Files: debian/*
Copyright: Someone Else
License: GPL-2+
 The packaging's own licence.
")
write_notice(${SCRATCH_DIR}/copyright ${SCRATCH_DIR}/notice.txt result message)
file(READ ${SCRATCH_DIR}/notice.txt notice)
if(NOT result EQUAL 0)
    set(failures "${failures}\nthe notice was not written: ${message}")
endif()
expect("${notice}" "Copyright: 1996-2012 Laboratory\n2006 University\n" "the copyright")
expect("${notice}" "\nPermission to use; with the notice below.\n\nWordNet 3.0 Copyright 2006. All rights reserved.\n"
       "the licence, paragraphs kept")
expect("${notice}" "WordNet 3.0" "what the notice is for")
expect_not("${notice}" "Someone Else" "another stanza's copyright")
expect_not("${notice}" "packaging's own licence" "another stanza's licence")

# A file whose stanza for all files has another licence fails, naming the file.
file(WRITE ${SCRATCH_DIR}/other "Files: *\nCopyright: Someone\nLicense: MIT\n Free.\n")
write_notice(${SCRATCH_DIR}/other ${SCRATCH_DIR}/other-notice.txt result message)
if(result EQUAL 0 OR EXISTS ${SCRATCH_DIR}/other-notice.txt)
    set(failures "${failures}\na copyright file without WordNet's licence made a notice")
endif()
expect("${message}" "${SCRATCH_DIR}/other holds no WordNet licence" "the failure")
write_notice(${SCRATCH_DIR}/missing ${SCRATCH_DIR}/missing-notice.txt result message)
if(result EQUAL 0)
    set(failures "${failures}\na missing copyright file made a notice")
endif()
expect("${message}" "${SCRATCH_DIR}/missing" "the missing file")

# The licence wordnet-base installs, where it is installed.
if(INSTALLED AND EXISTS ${INSTALLED})
    write_notice(${INSTALLED} ${SCRATCH_DIR}/installed.txt result message)
    file(READ ${SCRATCH_DIR}/installed.txt notice)
    expect("${notice}" "WordNet 3.0 Copyright 2006 by Princeton University.  All rights reserved."
           "WordNet's notice")
    expect("${notice}" "THIS SOFTWARE AND DATABASE IS PROVIDED \"AS IS\"" "WordNet's disclaimer")
    expect("${notice}" "Princeton University and LICENSEE agrees to preserve same." "its last line")
    expect_not("${notice}" "GNU General Public" "the packaging's licence")
endif()

file(REMOVE_RECURSE ${SCRATCH_DIR})
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
