# Installs the build into an empty DESTDIR with prefix /usr and checks the files it gave.
#   cmake -DBUILD_DIR=... -DDESTDIR=... -DEXPECTED=a;b;... -DVERSION=... -P install_test.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${DESTDIR})
file(MAKE_DIRECTORY ${DESTDIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR}
            ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "install failed:\n${out}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${DESTDIR} ${DESTDIR}/*)
list(SORT installed)
list(JOIN installed "\n  " listing)
message(STATUS "installed:\n  ${listing}")

set(problems)
foreach(file IN LISTS installed)
    if(NOT file MATCHES "^usr/")
        list(APPEND problems "outside the prefix: ${file}")
    endif()
endforeach()
foreach(file IN LISTS EXPECTED)
    if(NOT "usr/${file}" IN_LIST installed)
        list(APPEND problems "missing: usr/${file}")
    endif()
endforeach()
foreach(program bin/tobrine-cli bin/tobrine-emu)
    if(EXISTS ${DESTDIR}/usr/${program})
        file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${DESTDIR}/usr/${program}
             UNRESOLVED_DEPENDENCIES_VAR unresolved)
        if(unresolved)
            list(APPEND problems "${program} needs libraries not found: ${unresolved}")
        endif()
    endif()
endforeach()
# The man page carries the version the program reports.
file(READ ${DESTDIR}/usr/share/man/man1/tobrine-cli.1 page)
if(NOT page MATCHES "\"tobrine-cli ${VERSION}\"")
    list(APPEND problems "the tobrine-cli man page does not name version ${VERSION}")
endif()

if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "\n  ${text}")
endif()
file(REMOVE_RECURSE ${DESTDIR})
