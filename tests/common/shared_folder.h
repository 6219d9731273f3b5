#pragma once

#include <gtest/gtest.h>

#include <filesystem>

// The corpus of files made by other tools and the tables of looked-up facts live in the shared
// folder beside the clone (../shared: corpus/ with its SOURCES.tsv, data/). A clone without it
// skips the tests that read them, and says which folder they wanted. A macro, because only a
// skip in the test's own body (or SetUp) ends the test.
#define TOBRINE_SKIP_WITHOUT(folder)                                                      \
    if (!std::filesystem::is_directory(folder))                                           \
    GTEST_SKIP() << "needs " << (folder)                                                  \
                 << ", which is absent: the shared corpus and data sit beside the clone " \
                    "in ../shared"
