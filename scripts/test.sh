#!/usr/bin/env bash
# Builds and runs every test: first the fast checks (includes point down the layers, sources
# follow .clang-format), then an ASan+UBSan build of all tests, a TSan build of the tests labelled
# "threads", short seed runs of every fuzz target, then the normal build, whose ctest summary
# closes the output; clang-tidy checks the sources after the normal build. The normal build uses
# CMake's default generator (Ninja makes a custom command's output folder by itself, the others
# do not: one left out shows here); the others use Ninja. Each stage's heading says how long the
# run has taken so far. A failing stage does not stop the others: each is reported at the end
# and the exit status is non-zero if any failed. TOBRINE_BUILD_GUI=OFF leaves the Qt programs out of
# the normal build (and Qt out of the set-up).
set -euo pipefail
cd "$(dirname "$0")/.."
gui=${TOBRINE_BUILD_GUI:-ON}
# Warnings fail the builds here; TOBRINE_WERROR=OFF for a compiler that warns differently.
werror=${TOBRINE_WERROR:-ON}
TOBRINE_BUILD_GUI=$gui bash scripts/setup.sh

jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# Each build folder is one stage. A failed step fails its stage, whose later steps are skipped;
# the other stages still run.
stages=()
declare -A failed=()
step() { # dir, command...
    local dir=$1
    shift
    [[ " ${stages[*]} " == *" $dir "* ]] || stages+=("$dir")
    [[ -z ${failed[$dir]:-} ]] || return 0
    "$@" || failed[$dir]=1
}

do_configure() { # dir, extra cmake args... (the generator is CMake's default unless they name one)
    local dir=$1
    shift
    env -u CMAKE_GENERATOR cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DTOBRINE_WERROR="$werror" "$@" \
        >"$logs/configure.log" 2>&1 ||
        { cat "$logs/configure.log"; return 1; }
}
do_build() { # dir, targets...
    local dir=$1
    shift
    local targets=()
    (($#)) && targets=(--target "$@")
    cmake --build "$dir" -j "$jobs" "${targets[@]}" >"$logs/build.log" 2>&1 ||
        { grep -E -A5 'error|FAILED' "$logs/build.log" | head -n 80; return 1; }
}
do_ctest() { # dir, ctest args...
    local dir=$1
    shift
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" >"$logs/ctest.log" 2>&1 ||
        { cat "$logs/ctest.log"; return 1; }
    grep -E 'tests passed|tests failed' "$logs/ctest.log"
}
configure() { step "$1" do_configure "$@"; }
build() { step "$1" do_build "$@"; }
run_ctest() { step "$1" do_ctest "$@"; }
run_seeds() { step "$1" bash fuzz/run_seeds.sh "$1"; }

heading() { echo "== $1 [$((SECONDS / 60)) min $((SECONDS % 60)) s]"; }

# Seconds, not minutes: no build needed.
heading "layers, layout, translations: includes point down, sources follow .clang-format, .ts complete"
step checks bash scripts/check-layers.sh
step checks bash scripts/check-format.sh
# The translations are the windows': without the Qt programs there is no lupdate to check them.
case ${gui^^} in
    ON | 1 | YES | TRUE) step checks bash scripts/check-translations.sh ;;
esac

if [[ "${TOBRINE_SKIP_SANITIZERS:-0}" != 1 ]]; then
    heading "ASan+UBSan build: every test, the windows' included (offscreen)"
    configure build-asan -G Ninja -DTOBRINE_SANITIZE=address -DTOBRINE_BUILD_GUI=ON
    build build-asan
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest build-asan

    # Qt stays out of TSan: it reports races inside Qt's own uninstrumented libraries.
    heading "TSan build: the tests that run threads (workers, dialog logic, virtual device, SVF, CLI runs, records)"
    configure build-tsan -G Ninja -DTOBRINE_SANITIZE=thread -DTOBRINE_BUILD_GUI=OFF
    # The programs whose tests carry the label "threads" (tobrine_add_test ... THREADS).
    read -r -a thread_programs <build-tsan/thread-test-programs.txt 2>/dev/null || thread_programs=()
    build build-tsan "${thread_programs[@]}"
    TSAN_OPTIONS=halt_on_error=1 run_ctest build-tsan -L threads

    heading "fuzz targets: short seed runs"
    CC=clang CXX=clang++ configure build-fuzz -G Ninja -DTOBRINE_BUILD_FUZZ=ON -DTOBRINE_BUILD_GUI=OFF
    build build-fuzz
    run_seeds build-fuzz
fi

heading "build and tests"
configure build -DTOBRINE_BUILD_GUI="$gui"
build build
ctest_normal() {
    QT_QPA_PLATFORM=offscreen ctest --test-dir build -j "$jobs" --output-on-failure \
        >"$logs/ctest.log" 2>&1
}
: >"$logs/ctest.log"
step build ctest_normal

if [[ "${TOBRINE_SKIP_TIDY:-0}" != 1 ]]; then
    heading "static checks (clang-tidy) on the normal build's sources"
    tidy() { bash scripts/tidy.sh build >"$logs/tidy.log" 2>&1 || { cat "$logs/tidy.log"; return 1; }; }
    step tidy tidy
fi

heading "stages"
status=0
for dir in "${stages[@]}"; do
    if [[ -n ${failed[$dir]:-} ]]; then
        echo "$dir: FAILED"
        status=1
    else
        echo "$dir: passed"
    fi
done
# ctest's summary line closes the output (its list of skipped tests would otherwise follow it).
grep -v -E '^[0-9]+% tests passed' "$logs/ctest.log" || true
if [[ -f build/Testing/Temporary/LastTest.log ]]; then
    skips=$(awk '/: Skipped$/ { if ((getline line) > 0) print line }' \
        build/Testing/Temporary/LastTest.log | sort | uniq -c)
    [[ -z $skips ]] || printf 'Why tests were skipped (count, reason):\n%s\n' "$skips"
fi
grep -E '^[0-9]+% tests passed' "$logs/ctest.log" || true
exit $status
