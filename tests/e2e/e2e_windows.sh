#!/bin/bash
# The Windows program under Wine: two computer seats play a 5,000 point game to the results and
# "Done For Now" ends it with code 0; what that run stored in the registry is read back with
# "wine reg query", and a second run reads it: no first-start help, and the New Game dialog
# opens with "5,000 pts" checked (the radio compared as pixels with the one checked in run 1).
# Usage: e2e_windows.sh <wine-run> <quorvane.exe> <qd-e2e-rect.exe> <artefact directory>
TEST_NAME=e2e_windows
WINE_RUN=$1
shift
. "$(dirname "$0")/lib.sh"

e2e_use_wine "$WINE_RUN"
e2e_setup "$@"

# Narrows GEOM (a radio's indicator square, as high as the control) to the circle at its left,
# 13 pixels wide on Windows at 96 dpi: with the System face the control is 20 high, and the
# square's right end takes in the label's first pixels, where the focus rectangle shows in the
# first run (the radio was just clicked) and not in the second.
radio_circle() {
    local w=${GEOM%%x*} rest=${GEOM#*x}
    [ "$w" -gt 14 ] && w=14
    GEOM="${w}x$rest"
}

expect_stored() {
    local got
    got=$(e2e_stored "$1" "${3:-}")
    [ "$got" = "$2" ] || e2e_fail "stored ${3:+$3 }\"$1\" is \"$got\", expected \"$2\""
}

# Run 1: a fresh registry root.
e2e_start_program one QUORVANE_SEED=${E2E_SEED:-11}
e2e_move_help_aside 40
e2e_wait_window '^New Game of Quorvane Dice$' 20
dialog=$WIN
e2e_click_control "$dialog" NewGame 130 indicator
e2e_click_control "$dialog" NewGame 131 indicator
e2e_click_control "$dialog" NewGame 1011 indicator
# Grabbed with the pointer elsewhere, so neither grab shows the radio lit up under it: Wine
# sees the pointer gone from the program's windows within the system's hover time (0.4 s).
xdotool mousemove 0 0
sleep 1
e2e_control_geometry "$dialog" NewGame 1011 indicator
radio_circle
e2e_grab "$GEOM" "$WORK/target-checked.png"
e2e_screenshot newgame
e2e_key "$dialog" alt+s

e2e_wait_window '^Are you sure\?$' 10
e2e_key "$WIN" alt+y
e2e_wait_window_gone '^Are you sure\?$' 10
started=$SECONDS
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
sleep 1
e2e_screenshot results
e2e_key "$results" alt+d
e2e_wait_program_exit 30
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Done For Now"

# What run 1 stored, as the registry holds it.
expect_stored "First Time" 0
expect_stored "Build" 1027
expect_stored "Game" 5000
high=$(e2e_stored "High Score Value" Awards)
[ -n "$high" ] || e2e_fail "no high score stored in the Awards key"
e2e_log "stored: Game 5000, First Time 0, Build 1027, High Score Value $high"

# Run 2 reads them.
e2e_start_program two
e2e_wait_window '^New Game of Quorvane Dice$' 40
dialog=$WIN
xdotool mousemove 0 0
sleep 2
if [ -n "$(xdotool search --onlyvisible --name '^Quorvane Dice Help$' 2>/dev/null)" ]; then
    e2e_fail "the first-start help opened again"
fi
e2e_control_geometry "$dialog" NewGame 1011 indicator
radio_circle
e2e_grab "$GEOM" "$WORK/target-read.png"
diff=$(e2e_pixel_diff "$WORK/target-checked.png" "$WORK/target-read.png")
[ "$diff" = 0 ] || e2e_fail "\"5,000 pts\" is not checked in the second run ($diff pixels differ)"
e2e_screenshot newgame-second
e2e_key "$dialog" Escape
e2e_wait_program_exit 30
expect_stored "Game" 5000
e2e_log "PASS: the winner is $winner; the second run read the stored settings"
