#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture of the README and of the AppStream
# metainfo: the main window with an editor, the terminal and the report of a
# compile on the simulated board, grabbed offscreen. Run it again whenever the
# windows change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh
bash scripts/build.sh build
mkdir -p docs
QT_QPA_PLATFORM=offscreen build/tools/kel-pc-screenshot "$root/docs/screenshot.png" \
    "$root/build/src/kelsim" "$root/data"
