# Writes the notice that goes with the demo dictionary's data, taken from WordNet's own licence
# as Debian's wordnet-base installs it (a machine-readable copyright file): the copyright line
# and the licence text of the stanza that covers WordNet's files, whose licence asks that they
# appear on every copy. Fails, naming the file, when it holds no such licence.
#
#     cmake -DCOPYRIGHT=<copyright file> -DOUTPUT=<notice file> -P wordnet_notice.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS "${COPYRIGHT}")
    message(FATAL_ERROR "WordNet's licence is not in ${COPYRIGHT} (is wordnet-base installed?)")
endif()
# One list item a line: a ";" of the text is kept aside meanwhile (it would part the items).
file(READ "${COPYRIGHT}" text)
string(REPLACE ";" "<semicolon>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
# The stanza whose "Files:" is "*" (WordNet's own), its Copyright and License fields; a
# field's continuation lines begin with a space, and " ." stands for an empty line.
set(in_stanza FALSE)
set(field "")
set(copyright "")
set(licence_name "")
set(licence "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Files: *(.*)$")
        string(STRIP "${CMAKE_MATCH_1}" files)
        if(files STREQUAL "*")
            set(in_stanza TRUE)
        else()
            set(in_stanza FALSE)
        endif()
        set(field "")
    elseif(NOT in_stanza)
        continue()
    elseif(line MATCHES "^Copyright: *(.*)$")
        set(field copyright)
        set(copyright "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^License: *(.*)$")
        set(field licence)
        set(licence_name "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ (.*)$" AND field STREQUAL "licence")
        if(CMAKE_MATCH_1 STREQUAL ".")
            string(APPEND licence "\n")
        else()
            string(APPEND licence "${CMAKE_MATCH_1}\n")
        endif()
    elseif(line MATCHES "^ (.*)$" AND field STREQUAL "copyright")
        string(APPEND copyright "\n${CMAKE_MATCH_1}")
    else()
        set(field "")
    endif()
endforeach()
if(NOT licence_name MATCHES "^WordNet" OR licence STREQUAL "" OR copyright STREQUAL "")
    message(FATAL_ERROR "${COPYRIGHT} holds no WordNet licence for its files")
endif()
string(REPLACE "<semicolon>" ";" copyright "${copyright}")
string(REPLACE "<semicolon>" ";" licence "${licence}")
file(WRITE "${OUTPUT}"
"TavlinCD's demo dictionary is made from WordNet 3.0: its words, senses, definitions,\n"
"examples and the relations between them. WordNet's licence asks that the following\n"
"copyright notice and statements go with every copy.\n"
"\n"
"Copyright: ${copyright}\n"
"\n"
"${licence}")
