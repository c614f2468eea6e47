#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build over its seed corpus in
# tests/fuzz/<target>/ and then on new inputs for SECONDS seconds, all
# targets at once:  fuzz.sh BUILD_DIR [SECONDS]
# New inputs worth keeping go to BUILD_DIR/fuzz-corpus/<target>/ (the seeds
# are never touched). A crash or a broken check fails the run and leaves the
# input in BUILD_DIR/fuzz-crashes/<target>/ for a test to take up.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-30}
targets=()
for seeds in "$root"/tests/fuzz/*/; do
    name=$(basename "$seeds")
    [ -x "$build/tests/fuzz/${name}_fuzz" ] && targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build"; exit 1; }

pids=()
for name in "${targets[@]}"; do
    mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-crashes/$name"
    "$build/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-crashes/$name/" \
        "$build/fuzz-corpus/$name" "$root/tests/fuzz/$name" >"$build/fuzz-$name.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    name=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$name.log" | grep -o '[0-9]*$')
        echo "fuzz $name: clean, ${runs:-?} runs"
    else
        failed=1
        echo "fuzz $name: FAILED, input kept in $build/fuzz-crashes/$name/ (log $build/fuzz-$name.log)"
        tail -n 30 "$build/fuzz-$name.log"
    fi
done
exit $failed
