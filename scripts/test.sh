#!/usr/bin/env bash
# Builds and runs every test: the sanitizer builds (ASan+UBSan, TSan) and the fuzz targets'
# seed runs first, then the normal build, whose ctest summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
configure() { # dir, extra cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
}

if [[ "${TOBRINE_SKIP_SANITIZERS:-0}" != 1 ]]; then
    echo "== ASan+UBSan build"
    configure build-asan -DTOBRINE_SANITIZE=address -DTOBRINE_BUILD_GUI=OFF
    cmake --build build-asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan -j "$jobs" --output-on-failure | tail -n 3

    echo "== TSan build"
    configure build-tsan -DTOBRINE_SANITIZE=thread -DTOBRINE_BUILD_GUI=OFF
    cmake --build build-tsan -j "$jobs"
    TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -j "$jobs" --output-on-failure | tail -n 3

    echo "== fuzz targets (seed runs)"
    CC=clang CXX=clang++ configure build-fuzz -DTOBRINE_BUILD_FUZZ=ON -DTOBRINE_BUILD_GUI=OFF
    cmake --build build-fuzz -j "$jobs"
    bash fuzz/run_seeds.sh build-fuzz
fi

echo "== build and tests"
configure build
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build -j "$jobs" --output-on-failure
