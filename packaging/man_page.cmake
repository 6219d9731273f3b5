# Writes one man page from a program's --help and --version with help2man.
#   cmake -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DDESCRIPTION=... -DOUTPUT=... [-DWINDOWED=ON]
#         -DVERSION=... -P man_page.cmake
# A windowed program that does not answer --help (it opens its window instead) is stopped after
# a few seconds and gets a short page of its own, so that it never holds up the build.
cmake_minimum_required(VERSION 3.25)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            timeout 10 ${HELP2MAN} --no-info --no-discard-stderr --name=${DESCRIPTION}
            --output=${OUTPUT}.new ${PROGRAM}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
if(status EQUAL 0)
    file(RENAME ${OUTPUT}.new ${OUTPUT})
    return()
endif()
file(REMOVE ${OUTPUT}.new)
if(NOT WINDOWED)
    message(FATAL_ERROR "help2man failed for ${PROGRAM}: ${out}")
endif()
message(WARNING "${NAME} gave no --help text; writing a short man page")
string(TOUPPER ${NAME} title)
file(WRITE ${OUTPUT}
".TH ${title} 1 \"\" \"${NAME} ${VERSION}\" \"User Commands\"
.SH NAME
${NAME} \\- ${DESCRIPTION}
.SH SYNOPSIS
.B ${NAME}
.SH DESCRIPTION
${NAME} ${VERSION} opens its window; see its Help for how to use it.
")
