#!/bin/bash
# Two computer seats play a whole 5,000 point game by themselves; the results dialog names the
# winner and "Done For Now" (under a window manager: its close, Alt+F4) ends the program with
# code 0.
# Usage: e2e_computer_game.sh <program> <qd-e2e-rect> <artefact directory>
TEST_NAME=e2e_computer_game
. "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_start_program run QUORVANE_SEED=${E2E_SEED:-11}
e2e_move_help_aside
e2e_wait_window '^New Game of Quorvane Dice$' 20
dialog=$WIN
e2e_click_control "$dialog" NewGame 130 indicator
e2e_click_control "$dialog" NewGame 131 indicator
e2e_click_control "$dialog" NewGame 1011 indicator
e2e_screenshot newgame
e2e_key "$dialog" alt+s

e2e_wait_window '^Are you sure\?$' 10
e2e_key "$WIN" alt+y
e2e_wait_window_gone '^Are you sure\?$' 10
started=$SECONDS

# The game needs no answer from anybody: no dialog between the turns of computer seats.
deadline=$((SECONDS + 360))
results=
while [ $SECONDS -lt $deadline ]; do
    results=$(xdotool search --onlyvisible --name '^And the winner is ' 2>/dev/null | head -n 1)
    [ -n "$results" ] && break
    if [ -n "$(xdotool search --onlyvisible --name '^(Next up |Welcome to Quorvane Dice)' 2>/dev/null)" ]; then
        e2e_fail "a NextPlayer dialog opened in a game of computers only"
    fi
    kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended during the game"
    sleep 0.5
done
[ -n "$results" ] || e2e_fail "no results dialog within 360 s"
caption=$(xdotool getwindowname "$results")
e2e_log "results after $((SECONDS - started)) s: \"$caption\""
winner=${caption#And the winner is }
[ -n "$winner" ] && [ "$winner" != "$caption" ] || e2e_fail "the results caption names nobody: \"$caption\""
sleep 1  # the results dialog plays its sounds and fills its rows before it takes keys
e2e_screenshot

if [ -n "${QD_E2E_WM:-}" ]; then
    # The window manager's close (Alt+F4) ends the program as Done For Now does.
    how="the window manager's close"
    e2e_key "$results" alt+F4
else
    how="Done For Now"
    e2e_key "$results" alt+d
fi
e2e_wait_program_exit 20
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after $how"
e2e_log "PASS: the winner is $winner"
