# Adds each listed sub-folder that already has a CMakeLists.txt, in the given order,
# so layers can land one at a time.
function(tobrine_add_layers)
    foreach(dir IN LISTS ARGN)
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# tobrine_add_test(NAME name [THREADS] SOURCES ... LIBS ...)
# A GoogleTest program registered with ctest; tests find fixtures through
# TOBRINE_TEST_DATA_DIR (tests/data), TOBRINE_CORPUS_DIR and TOBRINE_DATA_DIR. Its tests carry
# the program's name as their label; THREADS (a program whose code runs threads) adds the label
# "threads", which the TSan stage of scripts/test.sh builds and runs, and lists the program in
# <build>/thread-test-programs.txt.
function(tobrine_add_test)
    cmake_parse_arguments(T "THREADS" "NAME" "SOURCES;LIBS" ${ARGN})
    if(T_THREADS)
        set_property(GLOBAL APPEND PROPERTY TOBRINE_THREAD_TEST_PROGRAMS ${T_NAME})
        get_property(programs GLOBAL PROPERTY TOBRINE_THREAD_TEST_PROGRAMS)
        list(JOIN programs " " programs)
        file(WRITE "${PROJECT_BINARY_DIR}/thread-test-programs.txt" "${programs}\n")
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${T_NAME} PRIVATE
        TOBRINE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        TOBRINE_CORPUS_DIR="${TOBRINE_CORPUS_DIR}"
        TOBRINE_DATA_DIR="${TOBRINE_DATA_DIR}"
        TOBRINE_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        TEST_LIST ${T_NAME}_TESTS PROPERTIES LABELS ${T_NAME})
    if(T_THREADS)
        # A second label can't pass through the discovery's properties (the list is flattened),
        # so it is set on the discovered tests by a script ctest reads after the discovery's.
        set(labels "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake")
        file(WRITE "${labels}"
            "if(DEFINED ${T_NAME}_TESTS)\n"
            "    set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_NAME};threads\")\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels}")
    endif()
endfunction()
