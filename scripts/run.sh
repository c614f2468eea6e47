#!/usr/bin/env bash
# Installs what is missing, builds, and starts KEL-PC connected to kelsim, the
# simulated board, in a settings folder of its own (.demo/ in this tree): the
# user's own settings are left alone. For a real board start build/src/kel-pc.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh
bash scripts/build.sh build -DKELPC_BUILD_TESTS=OFF

demo="$root/.demo"
mkdir -p "$demo"
board="$demo/board" # a symbolic link to the simulator's pseudo-terminal

# The demo settings: COM1 is the simulator, no opening dialogue, so the
# terminal is talking to the board's Forth as soon as the program is up.
# Written once; later changes made in the program are kept.
if [ ! -f "$demo/KEL-PC.INI" ]; then
    printf '[Parameters]\r\nCommunications port=COM1\r\nOpening dialogue=OFF\r\nWizard question=OFF\r\n[Serial ports]\r\nCOM1=%s\r\n' \
        "$board" >"$demo/KEL-PC.INI"
fi

# Start the board and wait for its READY line.
fifo="$demo/kelsim.out"
rm -f "$fifo"
mkfifo "$fifo"
build/src/kelsim --pty "$board" >"$fifo" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; rm -f "$fifo"' EXIT
while IFS= read -r line; do
    case "$line" in
    PTY\ *) echo "kelsim: simulated board on ${line#PTY }" ;;
    READY) break ;;
    esac
done <"$fifo"

KELPC_HOME="$demo/" build/src/kel-pc "$@"
