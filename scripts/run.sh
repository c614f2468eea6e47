#!/usr/bin/env bash
# Installs what is missing, builds, and starts KEL-PC connected to kelsim, the
# simulated board, in a settings folder of its own (.demo/ in this tree): the
# user's own settings are left alone. Two simulated boards run: one on a
# pseudo-terminal (COM1 of the demo) and one on TCP at the demonstration
# board's address (127.0.0.1, port 4000, heartbeat 5300), so that "Remote KEL
# computer" > "Demonstration board" > Connect works too. For a real board
# start build/src/kel-pc.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh
bash scripts/build.sh build -DKELPC_BUILD_TESTS=OFF

demo="$root/.demo"
mkdir -p "$demo"
board="$demo/board" # a symbolic link to the simulator's pseudo-terminal
ini="$demo/KEL-PC.INI"

# Sets key=value in [section] of the settings file (CR LF lines), replacing
# the key's line or adding it (and the section) when missing.
set_setting() {
    local section=$1 key=$2 value=$3
    [ -f "$ini" ] || : >"$ini"
    awk -v section="[$section]" -v key="$key" -v value="$value" '
        BEGIN { ORS = "\r\n"; inside = 0; done = 0 }
        { sub(/\r$/, "") }
        /^\[/ {
            if (inside && !done) { print key "=" value; done = 1 }
            inside = (tolower($0) == tolower(section))
        }
        inside && tolower(substr($0, 1, length(key) + 1)) == tolower(key "=") {
            if (!done) { print key "=" value; done = 1 }
            next
        }
        { print }
        END {
            if (!done) {
                if (!inside) print section
                print key "=" value
            }
        }' "$ini" >"$ini.new"
    mv "$ini.new" "$ini"
}

# The demo settings: COM1 is the simulator, no opening dialogue, so the
# terminal is talking to the board's Forth as soon as the program is up.
# Written at the first run; later runs keep what was changed in the program
# but put the link back on COM1 and the simulator, whatever the last run left
# (a remote address with nothing listening, another port).
if [ ! -f "$ini" ]; then
    set_setting Parameters "Opening dialogue" OFF
    set_setting Parameters "Wizard question" OFF
fi
set_setting Parameters "Communications port" COM1
set_setting "Serial ports" COM1 "$board"

# Starts one kelsim with the given arguments and waits for its READY line;
# its process id goes into the named variable.
start_board() {
    local var=$1 fifo=$2
    shift 2
    rm -f "$fifo"
    mkfifo "$fifo"
    build/src/kelsim "$@" >"$fifo" &
    printf -v "$var" '%s' "$!"
    local line ready=0
    while IFS= read -r line; do
        case "$line" in
        PTY\ *) echo "kelsim: simulated board on ${line#PTY }" ;;
        TCP\ *) echo "kelsim: simulated remote board on 127.0.0.1 port ${line#TCP }" ;;
        READY)
            ready=1
            break
            ;;
        esac
    done <"$fifo"
    [ "$ready" = 1 ]
}

sim=""
remote=""
trap 'kill $sim $remote 2>/dev/null || true; rm -f "$demo/kelsim.out" "$demo/kelsim-tcp.out"' EXIT
start_board sim "$demo/kelsim.out" --pty "$board"
# The remote board is a convenience: when its ports are taken (another demo
# runs) the program still starts on the pseudo-terminal.
if ! start_board remote "$demo/kelsim-tcp.out" --tcp 4000 --heartbeat 5300; then
    echo "kelsim: port 4000 or 5300 is in use, no simulated remote board" >&2
    remote=""
fi

KELPC_HOME="$demo/" build/src/kel-pc "$@"
