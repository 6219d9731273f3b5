# Adds each listed sub-folder that already has a CMakeLists.txt, in the given order,
# so layers can land one at a time.
function(tobrine_add_layers)
    foreach(dir IN LISTS ARGN)
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# tobrine_add_test(NAME name SOURCES ... LIBS ...)
# A GoogleTest program registered with ctest; tests find fixtures through
# TOBRINE_TEST_DATA_DIR (tests/data), TOBRINE_CORPUS_DIR and TOBRINE_DATA_DIR.
function(tobrine_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${T_NAME} PRIVATE
        TOBRINE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        TOBRINE_CORPUS_DIR="${TOBRINE_CORPUS_DIR}"
        TOBRINE_DATA_DIR="${TOBRINE_DATA_DIR}"
        TOBRINE_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${T_NAME})
endfunction()
