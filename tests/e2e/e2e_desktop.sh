#!/bin/bash
# The program on a small desktop (1024x768), as a window manager frames, places and focuses its
# windows: the title banner is on screen during its pause; every window stays inside the work
# area and reads back from the screen as drawn, by itself and as part of the whole screen (the
# welcome and the question box too, which lie inside the main window); the help and the score
# board open beside the main window; no fixed-size window offers maximizing or resizing and the
# score board offers no close, and one made full screen or maximized all the same comes back to
# its size; while the New Game dialog is up the main window takes no keys and no close; after
# the welcome the keys reach the board with the help window open; a name in
# Greek letters shows on the score board; the score board's close leaves it for Toggle View.
# Usage: e2e_desktop.sh <program> <qd-e2e-rect> <artefact directory>
TEST_NAME=e2e_desktop
export QD_E2E_SCREEN=${QD_E2E_SCREEN:-1024x768}
. "$(dirname "$0")/lib.sh"
e2e_setup "$@"
for tool in xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
done

# Pure green pixels of a picture: the banner's title is drawn in RGB(0, 255, 0).
green_pixels() {
    convert "$1" -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' -colorspace gray \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Mean brightness (0 to 255) of a window read back from the display with xwd.
window_brightness() {
    xwd -silent -id "$1" 2>/dev/null | convert xwd:- -colorspace gray \
        -format '%[fx:int(mean*255)]' info: 2>/dev/null
}

# Mean brightness of a window's part of the whole screen read back with xwd -root, which reads a
# window lying inside another of the same kind through the lower one (black if the program's
# windows are not of the root's kind, visual and colormap).
window_brightness_on_root() {
    local x y w h
    read -r x y < <(e2e_window_origin "$1")
    read -r w h < <(e2e_window_size "$1")
    convert "$2" -crop "${w}x${h}+$x+$y" +repage -colorspace gray \
        -format '%[fx:int(mean*255)]' info: 2>/dev/null
}

# Every visible top-level window of the program lies inside the work area, frame included, and
# reads back from the screen as something other than black, by itself and as part of the screen.
check_windows_on_screen() {
    local stage=$1 wl wt wr wb w l t r b shown=0 name brightness screen=$WORK/screen.png
    read -r wl wt wr wb < <(e2e_work_area)
    xwd -root -silent 2>/dev/null | convert xwd:- "$screen" 2>/dev/null ||
        e2e_fail "$stage: cannot read the screen with xwd -root"
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/.*= *//p')" = "$E2E_PROG_PID" ] ||
            continue
        name=$(xdotool getwindowname "$w" 2>/dev/null)
        [ -n "$name" ] || continue
        case "$name" in quorvane | "Qt Selection Owner"*) continue ;; esac
        read -r l t r b < <(e2e_frame_rect "$w")
        if [ "$l" -lt "$wl" ] || [ "$t" -lt "$wt" ] || [ "$r" -gt "$wr" ] || [ "$b" -gt "$wb" ]; then
            e2e_fail "$stage: window \"$name\" at $l,$t-$r,$b leaves the work area $wl,$wt-$wr,$wb"
        fi
        brightness=$(window_brightness "$w")
        [ "${brightness:-0}" -gt 0 ] || e2e_fail "$stage: window \"$name\" reads back black"
        brightness=$(window_brightness_on_root "$w" "$screen")
        [ "${brightness:-0}" -gt 0 ] ||
            e2e_fail "$stage: window \"$name\" reads back black as part of the screen (xwd -root)"
        shown=$((shown + 1))
    done
    e2e_log "$stage: $shown windows inside the work area and drawn"
}

# Two frames overlap when they share a pixel.
frames_overlap() {
    local a b
    read -r -a a < <(e2e_frame_rect "$1")
    read -r -a b < <(e2e_frame_rect "$2")
    [ "${a[0]}" -lt "${b[2]}" ] && [ "${b[0]}" -lt "${a[2]}" ] &&
        [ "${a[1]}" -lt "${b[3]}" ] && [ "${b[1]}" -lt "${a[3]}" ]
}

# The hints a window gives the window manager: _MOTIF_WM_HINTS "flags functions decorations"
# and whether its minimum size equals its maximum.
check_fixed_hints() {
    local w=$1 name=$2 closable=$3 hints functions decorations sizes
    hints=$(xprop -id "$w" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$hints" ] || e2e_fail "\"$name\" gives no decoration hints"
    IFS=, read -r _ functions decorations _ <<<"$hints"
    (((functions & 0x12) == 0)) || e2e_fail "\"$name\" offers resizing or maximizing ($hints)"
    (((decorations & 0x44) == 0)) || e2e_fail "\"$name\" asks for a resize frame or maximize box ($hints)"
    if [ "$closable" = no ]; then
        (((functions & 0x20) == 0)) || e2e_fail "\"$name\" offers a close it has no box for ($hints)"
        (((decorations & 0x10) == 0)) || e2e_fail "\"$name\" asks for a window menu ($hints)"
    fi
    sizes=$(xprop -id "$w" WM_NORMAL_HINTS)
    [ "$(sed -n 's/.*minimum size: //p' <<<"$sizes")" = "$(sed -n 's/.*maximum size: //p' <<<"$sizes")" ] &&
        grep -q 'minimum size' <<<"$sizes" || e2e_fail "\"$name\" is not marked fixed-size: $sizes"
    local actions
    actions=$(xprop -id "$w" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    if grep -q 'MAXIMIZE\|_RESIZE' <<<"$actions"; then
        e2e_fail "the window manager offers \"$name\" maximizing or resizing: $actions"
    fi
}

e2e_start_program run QUORVANE_SEED=3 QUORVANE_NO_BANNER_PAUSE=0

# The banner is on screen, drawn, during its three-second pause.
deadline=$((SECONDS + 4))
banner=0
while [ $SECONDS -lt $deadline ]; do
    xwd -root -silent 2>/dev/null | convert xwd:- "$WORK/banner.png" 2>/dev/null
    if [ "$(green_pixels "$WORK/banner.png")" -gt 500 ]; then
        banner=1
        break
    fi
    sleep 0.2
done
cp "$WORK/banner.png" "$ARTEFACTS/$TEST_NAME${QD_E2E_WM:+-$QD_E2E_WM}-banner.png"
[ "$banner" = 1 ] || e2e_fail "the title banner was never seen drawn during its pause"
e2e_log "banner drawn on screen"

e2e_wait_window '^Quorvane Dice Help$' 20
help=$WIN
e2e_wait_window '^New Game of Quorvane Dice$' 20
dialog=$WIN
e2e_wait_window '^Quorvane Dice$' 5
main=$WIN
sleep 0.5
frames_overlap "$help" "$main" &&
    e2e_fail "the help window ($(e2e_frame_rect "$help")) opened over the main window ($(e2e_frame_rect "$main"))"
check_windows_on_screen "New Game"
check_fixed_hints "$main" "Quorvane Dice" yes
check_fixed_hints "$dialog" "New Game of Quorvane Dice" yes

# The dialog holds up the main window alone: keys that reach the main window open none of its
# menus, and the window manager's close of it does not end the program.
# (The part of the board where the Game menu would drop down: the menu bar itself changes its
# looks as the window manager hands the window the focus.)
read -r mx my < <(e2e_window_origin "$main")
held="180x36+$((mx + 10))+$((my + 28))"
e2e_grab "$held" "$WORK/held-main-before.png"
e2e_focus "$main"
xdotool key --clearmodifiers alt+g
sleep 0.6
e2e_grab "$held" "$WORK/held-main-after.png"
if [ "$(e2e_pixel_diff "$WORK/held-main-before.png" "$WORK/held-main-after.png")" != 0 ]; then
    e2e_screenshot held-main
    xdotool key Escape
    e2e_fail "Alt+G in the main window changed it while the New Game dialog was up"
fi
if [ -n "${QD_E2E_WM:-}" ] && command -v wmctrl >/dev/null 2>&1; then
    wmctrl -i -c "$main"
    sleep 1
    kill -0 "$E2E_PROG_PID" 2>/dev/null ||
        e2e_fail "the window manager's close of the main window ended the program under the New Game dialog"
fi
e2e_focus "$dialog"
e2e_log "the main window took no input under the New Game dialog"

# A name in Greek letters for the player at this machine, against a computer, to 5,000.
e2e_click_control "$dialog" NewGame 110
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 120 'Ζωή Ωμέγα'
sleep 0.3
e2e_click_control "$dialog" NewGame 131 indicator
e2e_click_control "$dialog" NewGame 1011 indicator
e2e_key "$dialog" alt+s

e2e_wait_window '^Welcome to Quorvane Dice!$' 10
welcome=$WIN
sleep 0.5
check_windows_on_screen "welcome"
e2e_key "$welcome" Return
e2e_wait_window_gone '^Welcome to Quorvane Dice!$' 10
e2e_wait_window '^Score Board$' 5
board=$WIN
sleep 0.5
check_windows_on_screen "game started"
frames_overlap "$board" "$main" && e2e_fail "the score board overlaps the main window"
read -r -a mf < <(e2e_frame_rect "$main")
read -r -a bf < <(e2e_frame_rect "$board")
[ $((bf[0] - mf[2])) -le 8 ] || e2e_fail "the score board is not beside the main window (${bf[*]} / ${mf[*]})"
check_fixed_hints "$board" "Score Board" no
e2e_screenshot after-welcome

# A window manager that makes a fixed-size window full screen or maximized anyway (openbox
# offers full screen on every window) has it back at its own size.
if [ -n "${QD_E2E_WM:-}" ] && command -v wmctrl >/dev/null 2>&1; then
    read -r size_before < <(e2e_window_size "$main")
    for state in fullscreen maximized_vert,maximized_horz; do
        wmctrl -i -r "$main" -b add,$state
        sleep 1
        read -r size_after < <(e2e_window_size "$main")
        [ "$size_after" = "$size_before" ] || e2e_fail "the main window is $size_after after $state"
        if xprop -id "$main" _NET_WM_STATE | grep -q 'FULLSCREEN\|MAXIMIZED'; then
            e2e_fail "the main window stays $state: $(xprop -id "$main" _NET_WM_STATE)"
        fi
    done
    e2e_log "full screen and maximized were put back"
fi

# The keys reach the board after the dialog, whatever other window is open (the help is).
e2e_board_geometry "$main" roll 3
roll3=$GEOM
e2e_grab "$roll3" "$WORK/roll3-empty.png"
xdotool key --clearmodifiers r
e2e_wait_region_change "$roll3" "$WORK/roll3-empty.png" 10 "$WORK/roll3-die.png"
e2e_log "R after the welcome threw the dice"

# Greek letters on the score board, as the screen shows them.
xwd -silent -id "$board" | convert xwd:- "$ARTEFACTS/$TEST_NAME${QD_E2E_WM:+-$QD_E2E_WM}-score-board.png"
e2e_screenshot greek-name

# A question box reads back drawn too; No leaves the game as it was.
e2e_key "$main" alt+g
xdotool key --clearmodifiers n
e2e_wait_window '^Are you sure\?$' 10
question=$WIN
sleep 0.5
check_windows_on_screen "question"
e2e_key "$question" alt+n
e2e_wait_window_gone '^Are you sure\?$' 10

if xprop -id "$board" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q _NET_WM_ACTION_CLOSE; then
    # A window manager that offers a close on every window (openbox): the close hides the
    # score board, and Toggle View brings it back.
    e2e_key "$board" alt+F4
    e2e_wait_window_gone '^Score Board$' 10
    e2e_key "$main" alt+s
    xdotool key --clearmodifiers t
    e2e_wait_window '^Score Board$' 10
    e2e_log "the score board came back after the window manager's close"
elif [ -n "${QD_E2E_WM:-}" ]; then
    e2e_key "$board" alt+F4
    sleep 0.5
    e2e_wait_window '^Score Board$' 2
    e2e_log "the window manager offers the score board no close"
fi

e2e_key "$main" alt+g
xdotool key --clearmodifiers x
e2e_wait_program_exit 20
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Exit"
e2e_log "PASS"
