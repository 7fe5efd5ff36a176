#!/bin/bash
# Benchmark of the Windows program under Wine against a minimal Win32 window, both started after
# the Wine server is up: start-up to the painted main window (median of several runs), and the
# CPU the idle program takes over 20 s with its timer running (the New Game dialog open).
# Prints figures only; nothing is asserted. --quick: one start each and 3 s of idling.
# Usage: wine_bench.sh <wine-run> <quorvane.exe> <minwin.exe> [--quick]
set -euo pipefail
WINE_RUN=$1 PROGRAM=$2 MINWIN=$3
runs=7 idle=20
[ "${4:-}" = --quick ] && runs=1 idle=3
# A test run's server and display are used as they are; otherwise this run starts its own.
if [ -z "$("$WINE_RUN" --display)" ]; then
    "$WINE_RUN" --start-server
    trap '"$WINE_RUN" --stop-server' EXIT
fi
settings="Software\\QuorvaneTests\\bench-$$"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Milliseconds from the start of the command to its QUORVANE_PAINTED line.
time_to_paint() {
    local start line
    start=$(now_ms)
    while IFS= read -r line; do
        case "$line" in QUORVANE_PAINTED*) echo $(($(now_ms) - start)); return 0 ;; esac
    done < <(env QUORVANE_SETTINGS="$settings" QUORVANE_NO_BANNER_PAUSE=1 QUORVANE_EXIT_AFTER_PAINT=1 \
                 "$WINE_RUN" "$@" 2>/dev/null | tr -d '\r')
    echo "no paint marker from $*" >&2
    return 1
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# The first start of each pays for loading Wine's own DLLs; it is left out of the figures.
time_to_paint "$MINWIN" >/dev/null
time_to_paint "$PROGRAM" >/dev/null
game=() base=()
for ((i = 0; i < runs; ++i)); do
    base+=("$(time_to_paint "$MINWIN")")
    game+=("$(time_to_paint "$PROGRAM")")
done
b=$(printf '%s\n' "${base[@]}" | median)
g=$(printf '%s\n' "${game[@]}" | median)
echo "start-up to the painted window: quorvane.exe ${g} ms, minimal Win32 window ${b} ms" \
     "(median of $runs; ratio $(awk -v g="$g" -v b="$b" 'BEGIN {printf "%.2f", g / b}'), target 1.5)"

# Idle: the program up with its timer ticking, CPU time of its process over the interval. The
# pointer is put in a corner first: over a control, Wine polls it every 10 ms to track the mouse
# (a timer of Wine's own that Windows does not have).
if command -v xdotool >/dev/null 2>&1; then
    DISPLAY=$("$WINE_RUN" --display) xdotool mousemove 0 0 2>/dev/null || true
fi
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
idle_cpu() {
    local pid t0 t1 hz
    env QUORVANE_SETTINGS="$settings" QUORVANE_NO_BANNER_PAUSE=1 "$WINE_RUN" "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 4
    hz=$(getconf CLK_TCK)
    t0=$(cpu_ticks "$pid")
    sleep "$idle"
    t1=$(cpu_ticks "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$idle" 'BEGIN {printf "%.2f", 100 * d / hz / s}'
}
echo "idle CPU over ${idle} s: quorvane.exe $(idle_cpu "$PROGRAM") % of a core," \
     "minimal Win32 window $(idle_cpu "$MINWIN" --stay) % (target 0.5 %)"
"$WINE_RUN" reg delete "HKCU\\$settings" /f >/dev/null 2>&1 || true
