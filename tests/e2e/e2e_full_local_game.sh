#!/bin/bash
# A whole game to the results between a local player, played by reading the dice off the board,
# and a computer seat, to 5,000 points: every NextPlayer dialog answered, every turn of the local
# seat played by keys and clicks until it busts or stays, the results shown, Done For Now ends
# the program. This is also the test of the player the network scripts use (playlib.sh).
# Usage: e2e_full_local_game.sh <program> <qd-e2e-rect> <artefact directory>
TEST_NAME=e2e_full_local_game
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/playlib.sh"
e2e_setup "$@"
PLAY_STAY_AFTER=2

e2e_start_program run QUORVANE_SEED=7
e2e_move_help_aside
e2e_wait_window '^New Game of Quorvane Dice$' 20
dialog=$WIN
e2e_click_control "$dialog" NewGame 131 indicator
e2e_click_control "$dialog" NewGame 1011 indicator
e2e_screenshot newgame
e2e_key "$dialog" alt+s
e2e_wait_window '^Quorvane Dice$' 10
main=$WIN

turns=0
deadline=$((SECONDS + 400))
while :; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the game did not end within 400 s"
    if play_window_there '^And the winner is'; then break; fi
    w=$(xdotool search --onlyvisible --name '^(Welcome to Quorvane Dice!|Next up .*)$' 2>/dev/null | head -n 1)
    if [ -n "$w" ]; then
        e2e_log "\"$(xdotool getwindowname "$w")\""
        e2e_key "$w" Return
        sleep 0.3
        continue
    fi
    if play_roll_enabled "$main"; then
        turns=$((turns + 1))
        e2e_log "turn $turns of the local seat"
        play_turn "$main" 120
        [ "$turns" = 1 ] && e2e_screenshot first-turn
        continue
    fi
    sleep 0.3
done
e2e_wait_window '^And the winner is' 5
e2e_log "\"$(xdotool getwindowname "$WIN")\" after $turns turns of the local seat"
[ "$turns" -ge 2 ] || e2e_fail "the local seat played $turns turns"
e2e_screenshot
e2e_key "$WIN" alt+d
e2e_wait_program_exit 20
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Done For Now"
e2e_log "PASS"
