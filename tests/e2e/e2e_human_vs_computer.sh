#!/bin/bash
# A local player against a computer seat, by keyboard and mouse: throw with R, a refused second
# throw shows its text in the status line and moves no die, hold with a key and with a click,
# stay with S; after the NextPlayer dialog the computer plays its turn and hands back; the score
# board shown again by Toggle View and an answered question leave the keys with the board.
# Usage: e2e_human_vs_computer.sh <program> <qd-e2e-rect> <artefact directory>
# Seed 3 seats Player1 first and throws 1 4 4 6 3 6, then (the 1 held) 1 3 5 1 1: the plan below
# holds the first 1 with the key "1", throws again, clicks the first of the three 1's and stays
# with 1150 points.
TEST_NAME=e2e_human_vs_computer
. "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_start_program run QUORVANE_SEED=3
e2e_move_help_aside
e2e_wait_window '^New Game of Quorvane Dice$' 20
dialog=$WIN
e2e_click_control "$dialog" NewGame 131 indicator
e2e_screenshot newgame
e2e_key "$dialog" alt+s

e2e_wait_window '^Welcome to Quorvane Dice!$' 10
e2e_key "$WIN" Return
e2e_wait_window_gone '^Welcome to Quorvane Dice!$' 10

e2e_wait_window '^Quorvane Dice$' 5
main=$WIN
e2e_board_geometry "$main" status
status=$GEOM
e2e_board_geometry "$main" roll 0
roll0=$GEOM
e2e_board_geometry "$main" hold 0
hold0=$GEOM
e2e_wait_region_still "$status" "$WORK/status-0.png" 5
e2e_grab "$roll0" "$WORK/roll0-empty.png"
e2e_grab "$hold0" "$WORK/hold0-empty.png"

e2e_log "throw"
e2e_key "$main" r
e2e_wait_region_change "$roll0" "$WORK/roll0-empty.png" 10 "$WORK/roll0-die.png"
e2e_wait_region_still "$status" "$WORK/status-1.png" 5
[ "$(e2e_pixel_diff "$WORK/status-0.png" "$WORK/status-1.png")" -gt 0 ] ||
    e2e_fail "the status line did not change after the first throw"
e2e_screenshot first-throw

# The whole roll row, slot 0 to slot 5: a refused throw must leave every die where it is.
set -- ${roll0//[x+]/ }
e2e_board_geometry "$main" roll 5
set -- "$@" ${GEOM//[x+]/ }
rowgeom="$(($7 + $5 - $3))x$2+$3+$4"
e2e_grab "$rowgeom" "$WORK/rollrow-1.png"

e2e_log "throw again without holding anything"
e2e_key "$main" r
e2e_wait_region_change "$status" "$WORK/status-1.png" 5 "$WORK/status-2.png"
e2e_grab "$rowgeom" "$WORK/rollrow-2.png"
[ "$(e2e_pixel_diff "$WORK/rollrow-1.png" "$WORK/rollrow-2.png")" = 0 ] ||
    e2e_fail "the refused throw changed the dice"
e2e_screenshot refused-throw

e2e_log "hold the first die with the key 1"
e2e_key "$main" 1
e2e_wait_region_change "$hold0" "$WORK/hold0-empty.png" 5 "$WORK/hold0-held.png"
e2e_grab "$roll0" "$WORK/roll0-after-key.png"
[ "$(e2e_pixel_diff "$WORK/roll0-empty.png" "$WORK/roll0-after-key.png")" = 0 ] ||
    e2e_fail "roll slot 0 does not show its placeholder after its die was held"

e2e_log "throw the other five"
e2e_grab "$rowgeom" "$WORK/rollrow-3.png"
e2e_key "$main" r
e2e_wait_region_change "$roll0" "$WORK/roll0-empty.png" 10 "$WORK/roll0-second.png"
e2e_wait_region_still "$rowgeom" "$WORK/rollrow-4.png" 5
e2e_grab "$hold0" "$WORK/hold0-after-throw.png"
[ "$(e2e_pixel_diff "$WORK/hold0-empty.png" "$WORK/hold0-after-throw.png")" = 0 ] ||
    e2e_fail "the held die did not leave the hold row with the throw"
e2e_screenshot second-throw

e2e_log "hold with a mouse click on the first die"
e2e_click_board "$main" roll 0
e2e_wait_region_change "$hold0" "$WORK/hold0-empty.png" 5 "$WORK/hold0-clicked.png"
e2e_screenshot clicked

e2e_log "stay"
e2e_key "$main" s
e2e_wait_window '^Next up ' 10
next=$WIN
caption=$(xdotool getwindowname "$next")
[ "$caption" != "Next up Player1" ] || e2e_fail "after the stay the turn did not go to the computer"
e2e_log "\"$caption\""
sleep 0.5
e2e_screenshot

e2e_key "$next" Return
e2e_wait_window_gone "^$caption\$" 10
started=$SECONDS
e2e_wait_window '^Next up Player1$' 120
e2e_log "the computer's turn took $((SECONDS - started)) s"
e2e_screenshot computer-turn
e2e_key "$WIN" Return
e2e_wait_window_gone '^Next up Player1$' 10

# Neither the score board shown again nor a question answered may keep the keys from the board:
# from here on no window is given the focus by hand.
e2e_log "score board hidden and shown, a question answered No, then a throw by key"
e2e_key "$main" alt+s
xdotool key --clearmodifiers t
e2e_wait_window_gone '^Score Board$' 5
sleep 0.3
xdotool key --clearmodifiers alt+s
sleep 0.3
xdotool key --clearmodifiers t
e2e_wait_window '^Score Board$' 5
sleep 0.5
xdotool key --clearmodifiers alt+a
sleep 0.3
xdotool key --clearmodifiers r
e2e_wait_window '^Are you sure' 5
sleep 0.3
xdotool key --clearmodifiers alt+n
e2e_wait_window_gone '^Are you sure' 5
sleep 0.3
xdotool key --clearmodifiers r
e2e_wait_region_change "$roll0" "$WORK/roll0-empty.png" 10 "$WORK/roll0-after-menus.png"
e2e_screenshot keys-after-menus

e2e_key "$main" alt+g
e2e_key "$main" x
e2e_wait_program_exit 20
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Game > Exit"
e2e_log "PASS"
