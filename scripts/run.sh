#!/usr/bin/env bash
# Installs what is missing, builds, and starts KEL-PC.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh
bash scripts/build.sh build -DKELPC_BUILD_TESTS=OFF
exec build/src/kel-pc "$@"
