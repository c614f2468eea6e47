#!/usr/bin/env bash
# Builds the benchmarks in a build tree (default: build) and runs them all,
# one after the other; each prints its figures against the reference it
# measures in the same run. Extra arguments go to compile_bench (for example
# --lines 500 for a shorter run). Nothing here is part of ctest's run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
bash "$root/scripts/build.sh" "$dir" -DKELPC_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
for bench in editor_keys_bench outline_bench startup_bench unravel_bench; do
    echo "== $bench"
    "$dir/bench/$bench"
done
echo "== compile_bench"
"$dir/bench/compile_bench" "$@"
if [ -d /usr/share/gforth ]; then
    echo "== words_build_bench"
    "$dir/bench/words_build_bench"
else
    echo "== words_build_bench skipped: no /usr/share/gforth (gforth-common)"
fi
