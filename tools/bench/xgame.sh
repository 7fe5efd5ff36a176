#!/bin/bash
# Drives one whole two-computer game to 10,000 of the real program on the X display that
# qd-bench started (DISPLAY is set): the new player's help, the New Game dialog, the question
# about a game of computers only, the game, the results dialog. Prints the program's peak
# resident memory ("VMHWM_KB <n>") while the results dialog is up, then ends the game with
# "Done For Now". Usage: xgame.sh <program> <qd-e2e-rect> <work directory> [idle]
# With "idle" it starts a game of the one local player instead, closes its welcome dialog,
# prints "PROGRAM_PID <pid>" and "READY", and waits to be ended: the board waits for the player.
TEST_NAME=qd-bench-xgame
. "$(dirname "$0")/../../tests/e2e/lib.sh"

PROGRAM=$1
RECT_TOOL=$2
WORK=$3
ARTEFACTS=$WORK
SETTINGS=$WORK/quorvane.ini
for tool in xdotool; do
    command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
done
trap e2e_cleanup EXIT

e2e_start_program game QUORVANE_SEED=${QD_BENCH_SEED:-11}
e2e_move_help_aside
e2e_wait_window '^New Game of Quorvane Dice$' 20
dialog=$WIN
if [ "${4:-}" = idle ]; then
    e2e_key "$dialog" alt+s
    e2e_wait_window '^Welcome to Quorvane Dice' 10
    e2e_key "$WIN" Return
    e2e_wait_window_gone '^Welcome to Quorvane Dice' 10
    e2e_wait_window_gone '^New Game of Quorvane Dice$' 10
    e2e_wait_window '^Quorvane Dice$' 10
    e2e_focus "$WIN"
    echo "PROGRAM_PID $E2E_PROG_PID"
    echo "READY"
    sleep 600 &
    E2E_PIDS+=("$!")
    wait $!  # a signal ends the wait at once, and the exit trap the program
    exit 0
fi
e2e_click_control "$dialog" NewGame 130 indicator
e2e_click_control "$dialog" NewGame 131 indicator
e2e_key "$dialog" alt+s
e2e_wait_window '^Are you sure\?$' 10
e2e_key "$WIN" alt+y
e2e_wait_window_gone '^Are you sure\?$' 10
started=$SECONDS

deadline=$((SECONDS + 600))
results=
while [ $SECONDS -lt $deadline ]; do
    results=$(xdotool search --onlyvisible --name '^And the winner is ' 2>/dev/null | head -n 1)
    [ -n "$results" ] && break
    kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended during the game"
    sleep 0.5
done
[ -n "$results" ] || e2e_fail "no results dialog within 600 s"
sleep 1
echo "GAME_SECONDS $((SECONDS - started))"
echo "THREADS $(cat /proc/$E2E_PROG_PID/task/*/comm 2>/dev/null | sort | uniq -c | awk '{printf "%s%s x%s", sep, $2, $1; sep=", "}')"
echo "VMHWM_KB $(awk '/^VmHWM:/{print $2}' "/proc/$E2E_PROG_PID/status")"
e2e_key "$results" alt+d
e2e_wait_program_exit 20
