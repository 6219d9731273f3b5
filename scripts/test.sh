#!/usr/bin/env bash
# Builds and runs every test: an ASan+UBSan build of all tests, a TSan build of the tests that
# run threads, short seed runs of every fuzz target, then the normal build, whose ctest summary
# closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

configure() { # dir, extra cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@" >"$logs/configure.log" 2>&1 ||
        { cat "$logs/configure.log"; return 1; }
}
build() { # dir, targets...
    local dir=$1
    shift
    local targets=()
    (($#)) && targets=(--target "$@")
    cmake --build "$dir" -j "$jobs" "${targets[@]}" >"$logs/build.log" 2>&1 ||
        { grep -E -A5 'error|FAILED' "$logs/build.log" | head -n 80; return 1; }
}
run_ctest() { # dir, ctest args...
    local dir=$1
    shift
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" >"$logs/ctest.log" 2>&1 ||
        { cat "$logs/ctest.log"; return 1; }
    grep -E 'tests passed|tests failed' "$logs/ctest.log"
}

if [[ "${TOBRINE_SKIP_SANITIZERS:-0}" != 1 ]]; then
    echo "== ASan+UBSan build: every test"
    configure build-asan -DTOBRINE_SANITIZE=address -DTOBRINE_BUILD_GUI=OFF
    build build-asan
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-asan

    echo "== TSan build: the tests that run threads (worker, virtual device, SVF, CLI runs)"
    configure build-tsan -DTOBRINE_SANITIZE=thread -DTOBRINE_BUILD_GUI=OFF
    build build-tsan link_tests emu_tests svf_tests cli_tests cli_end_to_end_tests
    TSAN_OPTIONS=halt_on_error=1 run_ctest build-tsan -L 'link_tests|emu_tests|svf_tests|cli_tests|cli_end_to_end_tests'

    echo "== fuzz targets: short seed runs"
    CC=clang CXX=clang++ configure build-fuzz -DTOBRINE_BUILD_FUZZ=ON -DTOBRINE_BUILD_GUI=OFF
    build build-fuzz
    bash fuzz/run_seeds.sh build-fuzz
fi

echo "== build and tests"
configure build
build build
# ctest's summary line closes the output (its list of skipped tests would otherwise follow it).
status=0
QT_QPA_PLATFORM=offscreen ctest --test-dir build -j "$jobs" --output-on-failure \
    >"$logs/ctest.log" 2>&1 || status=$?
grep -v -E '^[0-9]+% tests passed' "$logs/ctest.log" || true
grep -E '^[0-9]+% tests passed' "$logs/ctest.log" || true
exit $status
