#!/bin/bash
# The board at a pixel ratio of 2 (QT_SCALE_FACTOR=2) against the same board at ratio 1: after
# the same throw (seed 3), every die slot shows, pixel for pixel, one of the program's
# double-size pictures at twice its position (so the pictures are drawn at twice the size, not
# enlarged, and the layout scales exactly), and the whole board shrunk to half matches the
# board at ratio 1, text included, within the differences of font hinting.
# Usage: e2e_hidpi.sh <program> <qd-e2e-rect> <artefact directory>
TEST_NAME=e2e_hidpi
# Room for the main window and the windows beside it at twice the size.
QD_E2E_SCREEN=2560x2048
. "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# Pixel signatures of the pictures a die slot may show, every die face and the placeholders,
# as "<signature> <name>" lines: at one size, and at double size.
names=""
for style in White Red Blue Green Purple Black Grey RedLED GreenLED; do
    for face in 1 2 3 4 5 6; do names+=" ${style}_Die_$face"; done
done
names+=" DieRoll DieHold DieHeld"
mkdir -p "$WORK/pictures"
"$RECT_TOOL" pictures "$WORK/pictures" $names >"$WORK/pictures.log" 2>&1 &&
    "$RECT_TOOL" pictures "$WORK/pictures" $(printf '%s@2x ' $names) >>"$WORK/pictures.log" 2>&1 ||
    e2e_fail "cannot write the pictures: $(cat "$WORK/pictures.log")"
(cd "$WORK/pictures" && identify -format '%# %t\n' $(printf '%s.ppm ' $names)) >"$WORK/single.sig" &&
    (cd "$WORK/pictures" && identify -format '%# %t\n' $(printf '%s@2x.ppm ' $names)) >"$WORK/double.sig" ||
    e2e_fail "cannot read the pictures"

# Clicks a control of a dialog shown at <scale>, at the middle of its indicator.
click_indicator() {
    local w=$1 template=$2 id=$3 scale=$4
    e2e_control_rect "$template" "$id"
    set -- $RECT
    e2e_focus "$w"
    xdotool mousemove --window "$w" $(((($1 + $4 / 2)) * scale)) $(((($2 + $4 / 2)) * scale)) click 1
    sleep 0.4
}

# Starts a game of Player1 against a computer at <scale>, throws once and leaves in
# board-<scale>.png the board, in slot-<scale>-<row>-<n>.png each die slot; ends the program.
board_at() {
    local scale=$1 main ox oy w h bx by row slot
    rm -f "$SETTINGS"
    e2e_start_program "scale$scale" QUORVANE_SEED=3 QT_SCALE_FACTOR="$scale"
    e2e_wait_window '^Quorvane Dice Help$' 20
    xdotool windowmove "$WIN" 2000 1500
    e2e_wait_window '^New Game of Quorvane Dice$' 20
    local dialog=$WIN
    click_indicator "$dialog" NewGame 131 "$scale"
    e2e_key "$dialog" alt+s
    e2e_wait_window '^Welcome to Quorvane Dice!$' 10
    e2e_key "$WIN" Return
    e2e_wait_window_gone '^Welcome to Quorvane Dice!$' 10
    e2e_wait_window '^Quorvane Dice$' 5
    main=$WIN
    read -r ox oy < <(e2e_window_origin "$main")
    read -r w h < <(e2e_window_size "$main")
    bx=$ox
    by=$((oy + h - E2E_SURFACE_HEIGHT * scale))
    local board="$((414 * scale))x$((E2E_SURFACE_HEIGHT * scale))+$bx+$by"
    e2e_wait_region_still "$board" "$WORK/before-$scale.png" 10
    e2e_key "$main" r
    e2e_wait_region_change "$board" "$WORK/before-$scale.png" 10 "$WORK/board-$scale.png"
    cp "$WORK/board-$scale.png" "$ARTEFACTS/$TEST_NAME-board-$scale.png"
    for row in roll hold; do
        for slot in 0 1 2 3 4 5; do
            RECT=$("$RECT_TOOL" board "$row" "$slot") || e2e_fail "no rectangle for $row $slot"
            set -- $RECT
            convert "$WORK/board-$scale.png" \
                -crop "$(($3 * scale))x$(($4 * scale))+$(($1 * scale))+$(($2 * scale))" +repage \
                "$WORK/slot-$scale-$row-$slot.png"
        done
    done
    kill "$E2E_PROG_PID" 2>/dev/null
    wait "$E2E_PROG_PID" 2>/dev/null
    E2E_PROG_PID=
}

board_at 1
board_at 2

# Each slot is exactly one picture, the same one at both ratios: the one at ratio 2 drawn at
# twice the size, in the same place.
faces=""
for row in roll hold; do
    for slot in 0 1 2 3 4 5; do
        one=$(identify -format '%#' "$WORK/slot-1-$row-$slot.png")
        two=$(identify -format '%#' "$WORK/slot-2-$row-$slot.png")
        name1=$(awk -v s="$one" '$1 == s { print $2; exit }' "$WORK/single.sig")
        name2=$(awk -v s="$two" '$1 == s { print $2; exit }' "$WORK/double.sig")
        [ -n "$name1" ] || e2e_fail "$row slot $slot at ratio 1 is none of the pictures"
        [ -n "$name2" ] || e2e_fail "$row slot $slot at ratio 2 is none of the double-size pictures"
        [ "$name2" = "$name1@2x" ] || e2e_fail "$row slot $slot shows $name1 at ratio 1 but $name2 at 2"
        faces+=" $name1"
    done
done
e2e_log "slots:$faces"
case "$faces" in *_Die_*) ;; *) e2e_fail "the throw shows no die" ;; esac

# The whole board: shrunk to half (each 2 x 2 block averaged) it must be the board at ratio 1
# up to font hinting; the board at ratio 1 enlarged is kept beside it for people to compare.
convert "$WORK/board-2.png" -scale 50% "$WORK/board-2-half.png"
convert "$WORK/board-1.png" -scale 200% "$ARTEFACTS/$TEST_NAME-board-1-enlarged.png"
error=$(compare -metric RMSE "$WORK/board-1.png" "$WORK/board-2-half.png" null: 2>&1 |
    sed -E 's/.*\(([0-9.e-]+)\).*/\1/')
e2e_log "board at ratio 2 shrunk against ratio 1: RMSE $error"
awk -v e="$error" 'BEGIN { exit !(e < 0.06) }' ||
    e2e_fail "the board at ratio 2 does not match the board at ratio 1 (RMSE $error)"
