#!/bin/bash
# Benchmark of the Windows program under Wine against a minimal Win32 window, both started the
# same way (the same wine-run, prefix and display) after the Wine server and its desktop are up:
# start-up to the painted main window, and the CPU the idle program takes over 20 s with its
# timer running (the New Game dialog open), with the pointer in a corner and then over the
# dialog's controls. Prints figures only; nothing is asserted.
#   --quick     one start each and 3 s of idling
#   --parallel  two series of starts at once, each program starting beside another start
#   --runs <n>  starts of each program per series (7 unless set)
# Usage: wine_bench.sh <wine-run> <quorvane.exe> <minwin.exe> [--quick] [--parallel] [--runs <n>]
set -euo pipefail
WINE_RUN=$1 PROGRAM=$2 MINWIN=$3
shift 3
runs=7 idle=20 parallel=0
while [ $# -gt 0 ]; do
    case "$1" in
        --quick) runs=1 idle=3 ;;
        --parallel) parallel=1 ;;
        --runs) runs=$2; shift ;;
        *) echo "wine_bench.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

# A test run's server and display are used as they are; otherwise this run starts its own.
own_server=0
if [ -z "$("$WINE_RUN" --display)" ]; then
    "$WINE_RUN" --start-server
    own_server=1
fi
holder=""
cleanup() {
    if [ -n "$holder" ]; then
        kill "$holder" 2>/dev/null || true
        wait "$holder" 2>/dev/null || true
    fi
    "$WINE_RUN" reg delete "HKCU\\$settings" /f >/dev/null 2>&1 || true
    if [ "$own_server" = 1 ]; then "$WINE_RUN" --stop-server; fi
}
settings="Software\\QuorvaneTests\\bench-$$"
trap cleanup EXIT
# Wine closes its desktop a second after the last program on it ends, and the next program
# starts it again; a program that holds it keeps every start after the server is up alike.
"$WINE_RUN" "$MINWIN" --hold </dev/null >/dev/null 2>&1 &
holder=$!
sleep 1

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Milliseconds from the start of the command to its QUORVANE_PAINTED line. The line is read
# straight from the program's pipe: a filter between them would hold it back until the exit.
time_to_paint() {
    local start line
    start=$(now_ms)
    while IFS= read -r line; do
        line=${line%$'\r'}
        case "$line" in QUORVANE_PAINTED*) echo $(($(now_ms) - start)); return 0 ;; esac
    done < <(env QUORVANE_SETTINGS="$settings" QUORVANE_NO_BANNER_PAUSE=1 QUORVANE_EXIT_AFTER_PAINT=1 \
                 "$WINE_RUN" "$@" 2>/dev/null)
    echo "no paint marker from $*" >&2
    return 1
}

# "median (min to max)" of the numbers on standard input.
spread() {
    sort -n | awk '{v[NR] = $1} END {printf "%d ms (%d to %d)", v[int((NR + 1) / 2)], v[1], v[NR]}'
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# One series: the two programs started in turn, runs times each; one line of figures.
series() {
    local i game=() base=() g b
    for ((i = 0; i < runs; ++i)); do
        base+=("$(time_to_paint "$MINWIN")")
        game+=("$(time_to_paint "$PROGRAM")")
    done
    g=$(printf '%s\n' "${game[@]}" | median)
    b=$(printf '%s\n' "${base[@]}" | median)
    echo "start-up to the painted window: quorvane.exe $(printf '%s\n' "${game[@]}" | spread)," \
         "minimal Win32 window $(printf '%s\n' "${base[@]}" | spread)" \
         "(median of $runs; ratio $(awk -v g="$g" -v b="$b" 'BEGIN {printf "%.2f", g / b}'), target 1.5)"
}

# The first start of each pays for loading Wine's own DLLs; it is left out of the figures.
time_to_paint "$MINWIN" >/dev/null
time_to_paint "$PROGRAM" >/dev/null
if [ "$parallel" = 1 ]; then
    out=$(mktemp -d)
    series >"$out/1" &
    first=$!
    series >"$out/2"
    wait "$first"
    sed 's/^/two at once, 1: /' "$out/1"
    sed 's/^/two at once, 2: /' "$out/2"
    rm -rf "$out"
else
    series
fi

# Idle: the program up with its timer ticking, CPU time of its process over the interval, with
# the pointer in a corner and then over the New Game dialog's controls.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
display=$("$WINE_RUN" --display)
pointer() { if command -v xdotool >/dev/null 2>&1; then DISPLAY=$display xdotool "$@" 2>/dev/null || true; fi; }
# Percent of a core the process takes over the interval.
cpu_share() {
    local t0 t1 hz
    hz=$(getconf CLK_TCK)
    t0=$(cpu_ticks "$1")
    sleep "$idle"
    t1=$(cpu_ticks "$1")
    awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$idle" 'BEGIN {printf "%.2f", 100 * d / hz / s}'
}
start_idle() {
    env QUORVANE_SETTINGS="$settings" QUORVANE_NO_BANNER_PAUSE=1 "$WINE_RUN" "$@" >/dev/null 2>&1 &
    idle_pid=$!
    sleep 4
}
stop_idle() {
    kill "$idle_pid" 2>/dev/null || true
    wait "$idle_pid" 2>/dev/null || true
}
pointer mousemove 0 0
start_idle "$PROGRAM"
corner=$(cpu_share "$idle_pid")
# Over the dialog's controls: the dialog is centred on the screen, where a seat's radio buttons
# are; the pointer comes in over one as a player's would, moving a few pixels, and rests.
read -r w h < <(DISPLAY=$display xdpyinfo 2>/dev/null | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}') || true
w=${w:-1280} h=${h:-1024}
pointer mousemove $((w / 2 - 4)) $((h / 2 - 4))
pointer mousemove $((w / 2)) $((h / 2))
controls=$(cpu_share "$idle_pid")
stop_idle
pointer mousemove 0 0
start_idle "$MINWIN" --stay
base=$(cpu_share "$idle_pid")
stop_idle
echo "idle CPU over ${idle} s: quorvane.exe ${corner} % of a core with the pointer in a corner," \
     "${controls} % over the dialog; minimal Win32 window ${base} % (target 0.5 %)"
