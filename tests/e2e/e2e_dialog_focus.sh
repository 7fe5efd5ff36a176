#!/bin/bash
# The keys reach each dialog as it opens, with nothing clicked or focused by hand: the welcome
# (a NextPlayer dialog) after Start closes on the first Enter, the question of Game > New Game
# takes Alt+Y, and the New Game dialog takes Alt+S, several games in a row. The window manager
# hands the focus around as it likes meanwhile (the board asks for it as the game starts).
# QD_E2E_LOAD=<n> keeps n busy loops running alongside, to shift the timing.
# Usage: e2e_dialog_focus.sh <program> <qd-e2e-rect> <artefact directory>
TEST_NAME=e2e_dialog_focus
. "$(dirname "$0")/lib.sh"
e2e_setup "$@"

for ((i = 0; i < ${QD_E2E_LOAD:-0}; ++i)); do
    (while :; do :; done) &
    E2E_PIDS+=("$!")
done

ROUNDS=${QD_E2E_ROUNDS:-5}

# Types <keys> where the keyboard focus is now, as a person would who trusts the dialog to have
# it, and waits boundedly for the window <gone> to close.
type_and_expect_gone() {
    local gone=$1 what=$2
    shift 2
    xdotool key --clearmodifiers "$@"
    local deadline=$((SECONDS + 5))
    while [ $SECONDS -lt $deadline ]; do
        [ -z "$(xdotool search --onlyvisible --name "$gone" 2>/dev/null)" ] && return 0
        sleep 0.2
    done
    e2e_screenshot "$what"
    e2e_fail "$what: \"$*\" typed once did not close \"$gone\" (the keys went elsewhere)"
}

e2e_start_program run QUORVANE_SEED=5
e2e_move_help_aside
e2e_wait_window '^New Game of Quorvane Dice$' 20
# The first dialog is focused by hand: the help window opened beside it may have the focus.
e2e_focus "$WIN"
for ((round = 1; round <= ROUNDS; ++round)); do
    e2e_wait_window '^New Game of Quorvane Dice$' 20
    sleep 0.3
    type_and_expect_gone '^New Game of Quorvane Dice$' "round $round: Start" alt+s
    e2e_wait_window '^Welcome to Quorvane Dice!$' 10
    sleep 0.3
    type_and_expect_gone '^Welcome to Quorvane Dice!$' "round $round: the welcome" Return
    e2e_log "round $round: the welcome closed on the first Enter"
    [ "$round" = "$ROUNDS" ] && break
    # Game > New Game from the board, and Yes to quitting this game. (The board is focused by
    # hand: under icewm the keys do not always come back to it once the welcome has gone.)
    e2e_wait_window '^Quorvane Dice$' 5
    e2e_focus "$WIN"
    xdotool key --clearmodifiers alt+g
    sleep 0.3
    xdotool key --clearmodifiers n
    e2e_wait_window '^Are you sure\?$' 10
    sleep 0.3
    type_and_expect_gone '^Are you sure\?$' "round $round: the question" alt+y
done

e2e_wait_window '^Quorvane Dice$' 5
e2e_key "$WIN" alt+g
xdotool key --clearmodifiers x
e2e_wait_program_exit 20
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Exit"
e2e_log "PASS"
