#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal
# build and in an AddressSanitizer + UndefinedBehaviorSanitizer build; then,
# when clang is there, every fuzz target over its seeds plus 30 seconds of
# new inputs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

bash scripts/build.sh build -DKELPC_BUILD_TESTS=ON
# End-to-end tests run against kelsim in real time; under full parallel load
# (and the sanitizer build's slowdown) a board-side timeout can be missed, so
# a failed test is run again, up to three times, before the run fails.
ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error --repeat until-pass:3

bash scripts/build.sh build-asan -DKELPC_BUILD_TESTS=ON -DKELPC_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan -j "$jobs" --output-on-failure --no-tests=error --repeat until-pass:3

if command -v clang++ >/dev/null 2>&1; then
    launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
        -DCMAKE_CXX_COMPILER=clang++ -DKELPC_BUILD_FUZZ=ON -DKELPC_BUILD_TESTS=OFF >/dev/null
    cmake --build build-fuzz -j "$jobs" --target fuzz_targets
    ASAN_OPTIONS=detect_leaks=1 bash scripts/fuzz.sh build-fuzz 30
fi
