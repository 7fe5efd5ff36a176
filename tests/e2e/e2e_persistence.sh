#!/bin/bash
# What one run stores, the next run reads: the sound switch, the target score, the first-start
# help, and the award records, through one settings file used by two runs of the program.
# Usage: e2e_persistence.sh <program> <qd-e2e-rect> <artefact directory>
#
# Run 1 (fresh file) switches the game sounds off, starts a 20,000 point game and resets the
# awards, which stores all seven holder and value pairs (start-up itself stores only the award
# check entries). Between the runs one pair is changed in the file as another copy of the game
# would have stored it, so that the second run can only show it by reading the file. Run 2 must
# open the New Game dialog with "20,000 pts" checked, the Sounds dialog with the switch off,
# no first-start help, the Awards window with the changed record, and leave the stored records
# as they are (its Build value is already set). Check boxes and radio buttons are compared as
# pixels against the same controls seen in both states in run 1.
TEST_NAME=e2e_persistence
. "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# The stored text of a value: "" for the main key, "Awards" for the award records.
setting() {
    local key=${2:+$2\\}$1
    key=${key// /%20}
    grep -F "Quorvane%20Dice\\$key=" "$SETTINGS" | head -n 1 | cut -d= -f2-
}

expect_setting() {
    local got
    got=$(setting "$1" "${3:-}")
    [ "$got" = "$2" ] || e2e_fail "stored ${3:+${3} }\"$1\" is \"$got\", expected \"$2\""
}

same() { [ "$(e2e_pixel_diff "$1" "$2")" = 0 ]; }

AWARDS="High Score|Single Turn Score|Most Rolls|Come From Behind|Breakout|Margin of Victory|Biggest Bust"

award_lines() {
    grep -E "Quorvane%20Dice\\\\Awards\\\\(${AWARDS// /%20})%20(Name|Value)=" "$SETTINGS" | sort
}

# A game started here shows the Awards window; "Toggle View" hides it and shows it again.
show_awards() {
    e2e_wait_window '^Quorvane Dice Awards$' 10
    e2e_key "$main" alt+a
    e2e_key "$main" t
    e2e_wait_window_gone '^Quorvane Dice Awards$' 10
    e2e_key "$main" alt+a
    e2e_key "$main" t
    e2e_wait_window '^Quorvane Dice Awards$' 10
    awards=$WIN
}

# A record just set shows in white on blue for about ten seconds; the comparisons need the
# boxes at rest. Waits until the first and the last holder box have a white edge again.
wait_awards_at_rest() {
    local deadline=$((SECONDS + 30)) id colour busy
    while [ $SECONDS -lt $deadline ]; do
        busy=0
        for id in 1021 1027; do
            e2e_control_geometry "$awards" Awards "$id"
            e2e_grab "$GEOM" "$WORK/box.png"
            colour=$(convert "$WORK/box.png" -format '%[pixel:p{4,4}]' info:)
            case "$colour" in srgb\(0,0,255\) | rgb\(0,0,255\) | blue) busy=1 ;; esac
        done
        [ $busy = 0 ] && return 0
        sleep 0.5
    done
    e2e_fail "the award records still flash after 30 s"
}

# ---------------------------------------------------------------------------------------------
e2e_log "run 1"
e2e_start_program run1 QUORVANE_SEED=5
e2e_move_help_aside
e2e_wait_window '^New Game of Quorvane Dice$' 20
dialog=$WIN
e2e_control_geometry "$dialog" NewGame 1009 indicator
e2e_grab "$GEOM" "$WORK/radio-off.png"
e2e_control_geometry "$dialog" NewGame 1010 indicator
e2e_grab "$GEOM" "$WORK/radio-on.png"
same "$WORK/radio-off.png" "$WORK/radio-on.png" &&
    e2e_fail "a checked and an unchecked radio button look the same"
e2e_click_control "$dialog" NewGame 1009 indicator
e2e_control_geometry "$dialog" NewGame 1009 indicator
e2e_grab "$GEOM" "$WORK/radio-1009-clicked.png"
same "$WORK/radio-1009-clicked.png" "$WORK/radio-on.png" ||
    e2e_fail "\"20,000 pts\" does not look checked after the click"
e2e_screenshot run1-newgame
e2e_key "$dialog" alt+s
e2e_wait_window '^Welcome to Quorvane Dice!$' 10
e2e_key "$WIN" Return
e2e_wait_window_gone '^Welcome to Quorvane Dice!$' 10
expect_setting Game 20000

e2e_wait_window '^Quorvane Dice$' 5
main=$WIN
e2e_key "$main" alt+g
e2e_key "$main" u
e2e_wait_window '^Game Sounds$' 10
sounds=$WIN
e2e_control_geometry "$sounds" GameSounds 1042 indicator
e2e_grab "$GEOM" "$WORK/sound-on.png"
e2e_click_control "$sounds" GameSounds 1042 indicator
e2e_grab "$GEOM" "$WORK/sound-off.png"
same "$WORK/sound-on.png" "$WORK/sound-off.png" && e2e_fail "\"Game Sounds On\" did not change"
e2e_screenshot run1-sounds
e2e_click_control "$sounds" GameSounds 1
e2e_wait_window_gone '^Game Sounds$' 10
expect_setting SoundsOn 0

[ -z "$(award_lines)" ] || e2e_fail "award records stored before they were reset: $(award_lines)"
e2e_key "$main" alt+a
e2e_key "$main" r
e2e_wait_window '^Are you sure\?$' 10
e2e_key "$WIN" alt+y
e2e_wait_window_gone '^Are you sure\?$' 10
[ "$(award_lines | wc -l)" = 14 ] || e2e_fail "Reset Awards stored: $(award_lines)"
for name in "High Score" "Single Turn Score" "Most Rolls" "Come From Behind" "Breakout" \
    "Margin of Victory" "Biggest Bust"; do
    expect_setting "$name Name" "Orvo Lenk" Awards
done
expect_setting "High Score Value" 5000 Awards

show_awards
e2e_screenshot run1-awards-flash
wait_awards_at_rest
e2e_control_geometry "$awards" Awards 1021
e2e_wait_region_still "$GEOM" "$WORK/awards1-holder.png" 10
e2e_control_geometry "$awards" Awards 1030
e2e_grab "$GEOM" "$WORK/awards1-value.png"
e2e_control_geometry "$awards" Awards 1022
top=${GEOM##*+}
read -r ax ay < <(e2e_window_origin "$awards")
read -r aw ah < <(e2e_window_size "$awards")
rest="${aw}x$((ay + ah - top))+$ax+$top"  # the six other records
e2e_grab "$rest" "$WORK/awards1-rest.png"
e2e_screenshot run1-awards

e2e_key "$main" alt+g
e2e_key "$main" x
e2e_wait_program_exit 20
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "run 1 ended with code $E2E_EXIT_CODE"
expect_setting SoundsOn 0
expect_setting Game 20000
expect_setting Build 1027
expect_setting "First Time" 0
cp "$SETTINGS" "$ARTEFACTS/$TEST_NAME-after-run1.ini"

# Another copy of the game could have stored this record meanwhile.
sed -i -e 's/^\(.*Quorvane%20Dice\\Awards\\High%20Score%20Name=\).*$/\1Tess Vale/' \
    -e 's/^\(.*Quorvane%20Dice\\Awards\\High%20Score%20Value=\).*$/\112345/' "$SETTINGS"
expect_setting "High Score Name" "Tess Vale" Awards
expect_setting "High Score Value" 12345 Awards
award_lines >"$WORK/awards-before-run2.txt"

# ---------------------------------------------------------------------------------------------
e2e_log "run 2"
e2e_start_program run2 QUORVANE_SEED=5
e2e_wait_window '^New Game of Quorvane Dice$' 20
dialog=$WIN
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Quorvane Dice Help$' 2>/dev/null)" ] ||
    e2e_fail "the first-start help opened again"
e2e_control_geometry "$dialog" NewGame 1009 indicator
e2e_grab "$GEOM" "$WORK/run2-1009.png"
e2e_control_geometry "$dialog" NewGame 1010 indicator
e2e_grab "$GEOM" "$WORK/run2-1010.png"
e2e_screenshot run2-newgame
same "$WORK/run2-1009.png" "$WORK/radio-on.png" || e2e_fail "\"20,000 pts\" is not checked in run 2"
same "$WORK/run2-1010.png" "$WORK/radio-off.png" || e2e_fail "\"10,000 pts\" is checked in run 2"
e2e_key "$dialog" alt+s
e2e_wait_window '^Welcome to Quorvane Dice!$' 10
e2e_key "$WIN" Return
e2e_wait_window_gone '^Welcome to Quorvane Dice!$' 10

e2e_wait_window '^Quorvane Dice$' 5
main=$WIN
e2e_key "$main" alt+g
e2e_key "$main" u
e2e_wait_window '^Game Sounds$' 10
sounds=$WIN
e2e_control_geometry "$sounds" GameSounds 1042 indicator
e2e_grab "$GEOM" "$WORK/run2-sound.png"
e2e_screenshot run2-sounds
same "$WORK/run2-sound.png" "$WORK/sound-off.png" || e2e_fail "\"Game Sounds On\" is checked in run 2"
e2e_click_control "$sounds" GameSounds 1
e2e_wait_window_gone '^Game Sounds$' 10

show_awards
wait_awards_at_rest
e2e_control_geometry "$awards" Awards 1021
e2e_wait_region_still "$GEOM" "$WORK/awards2-holder.png" 10
e2e_control_geometry "$awards" Awards 1030
e2e_grab "$GEOM" "$WORK/awards2-value.png"
e2e_grab "$rest" "$WORK/awards2-rest.png"
e2e_screenshot
same "$WORK/awards1-holder.png" "$WORK/awards2-holder.png" &&
    e2e_fail "run 2 does not show the stored High Score holder"
same "$WORK/awards1-value.png" "$WORK/awards2-value.png" &&
    e2e_fail "run 2 does not show the stored High Score value"
same "$WORK/awards1-rest.png" "$WORK/awards2-rest.png" ||
    e2e_fail "run 2 shows other records than run 1 stored"

e2e_key "$main" alt+g
e2e_key "$main" x
e2e_wait_program_exit 20
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "run 2 ended with code $E2E_EXIT_CODE"
award_lines | cmp -s - "$WORK/awards-before-run2.txt" ||
    e2e_fail "run 2 rewrote the award records: $(award_lines | diff "$WORK/awards-before-run2.txt" -)"
expect_setting SoundsOn 0
expect_setting Game 20000
e2e_log "PASS"
