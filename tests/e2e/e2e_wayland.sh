#!/bin/bash
# The game as a native Wayland client (QT_QPA_PLATFORM=wayland) of Debian's weston: first, on
# weston's headless backend, the program starts and paints; then, with weston's X11 backend on
# the test's own Xvfb display so that xdotool can type and click into it, two computer seats
# play a 5,000 point game, set up in the New Game dialog with the mouse and the keyboard, and
# "Done For Now" in the results dialog ends the program with 0. Under Wayland nobody outside
# the compositor sees the windows' captions, so the dialogs are found where the kiosk shell
# puts them: centred on the screen.
# Usage: e2e_wayland.sh <program> <qd-e2e-rect> <artefact directory>
TEST_NAME=e2e_wayland
. "$(dirname "$0")/lib.sh"
command -v weston >/dev/null 2>&1 || e2e_skip "weston is not installed (scripts/install-deps.sh --tests)"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    e2e_skip "the Qt Wayland platform is not installed (qt6-wayland)"
e2e_setup "$@"

SCREEN_W=1280
SCREEN_H=1024
# Qt's own window decoration under Wayland: a title bar of 30 pixels, a border of 3.
DECO_SIDE=3
DECO_TOP=30

cat >"$WORK/weston.ini" <<INI
[core]
idle-time=0
[shell]
panel-position=none
locking=false
[input-method]
path=
INI

# Starts weston with backend <backend> on socket <name>; WESTON_PID is its process.
start_weston() {
    local backend=$1 name=$2 deadline
    rm -f "$XDG_RUNTIME_DIR/$name"
    weston --config="$WORK/weston.ini" --shell=kiosk-shell.so --backend="$backend" --use-pixman \
        --width=$SCREEN_W --height=$SCREEN_H --socket="$name" >"$WORK/weston-$name.log" 2>&1 &
    WESTON_PID=$!
    E2E_PIDS+=("$WESTON_PID")
    deadline=$((SECONDS + 15))
    while [ $SECONDS -lt $deadline ]; do
        [ -S "$XDG_RUNTIME_DIR/$name" ] && return 0
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.2
    done
    e2e_fail "weston ($backend) did not start: $(tail -n 5 "$WORK/weston-$name.log")"
}

stop_weston() {
    kill "$WESTON_PID" 2>/dev/null
    wait "$WESTON_PID" 2>/dev/null
}

e2e_log "headless: start and paint"
start_weston headless-backend.so "qd-headless-$E2E_DISPLAY_NUM"
out=$(env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="qd-headless-$E2E_DISPLAY_NUM" \
    QUORVANE_SETTINGS="$WORK/headless.ini" QUORVANE_NO_BANNER_PAUSE=1 QUORVANE_EXIT_AFTER_PAINT=1 \
    timeout 60 "$PROGRAM" 2>&1)
status=$?
case "$out" in *QUORVANE_PAINTED*) ;; *) e2e_fail "no paint under headless weston (status $status): $out" ;; esac
[ "$status" = 0 ] || e2e_fail "exit status $status under headless weston"
stop_weston

e2e_log "X11 backend: a computer game"
socket="qd-x11-$E2E_DISPLAY_NUM"
start_weston x11-backend.so "$socket"
sleep 1
# weston's X11 backend moves its own pointer by the distances the X pointer moves, so both
# are first brought to the upper left corner together.
xdotool mousemove $((SCREEN_W - 1)) $((SCREEN_H - 1)) sleep 0.2 mousemove 0 0 sleep 0.2

e2e_start_program run QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" QUORVANE_SEED=11

# Where the kiosk shell shows a dialog of template <name>: centred, decoration included.
dialog_origin() {
    local w h
    RECT=$("$RECT_TOOL" "$1" 2>"$WORK/rect.err") || e2e_fail "no size for $1: $(cat "$WORK/rect.err")"
    set -- $RECT
    w=$3 h=$4
    DX=$(((SCREEN_W - (w + 2 * DECO_SIDE)) / 2 + DECO_SIDE))
    DY=$(((SCREEN_H - (h + DECO_TOP + DECO_SIDE)) / 2 + DECO_TOP))
}

click_indicator() {
    e2e_control_rect "$1" "$2"
    set -- $RECT
    xdotool mousemove $((DX + $1 + $4 / 2)) $((DY + $2 + $4 / 2)) sleep 0.3 click 1
    sleep 0.4
}

# The New Game dialog opens last, over the help and the board, and takes the keyboard.
sleep 5
dialog_origin NewGame
click_indicator NewGame 130
click_indicator NewGame 131
xdotool key alt+5
sleep 0.5
e2e_screenshot newgame
xdotool key alt+s
sleep 2
e2e_screenshot question
xdotool key alt+y
started=$SECONDS

# No caption can be read, so "Done For Now" is asked for every few seconds: until the results
# dialog has the keyboard the keys do nothing (no menu or board key is Alt+D).
# The screen is kept before each try; the one before the try that ended the program shows the
# results dialog (the last one shows the program ending).
deadline=$((SECONDS + 360))
shots=0
while [ $SECONDS -lt $deadline ] && kill -0 "$E2E_PROG_PID" 2>/dev/null; do
    sleep 3
    shots=$((shots + 1))
    import -display "$DISPLAY" -window root "$WORK/shot-$shots.png" 2>/dev/null
    xdotool key alt+d
done
e2e_wait_program_exit 20
[ -e "$WORK/shot-$((shots - 1)).png" ] && cp "$WORK/shot-$((shots - 1)).png" "$ARTEFACTS/$TEST_NAME-results.png"
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE"
e2e_log "the game ended after $((SECONDS - started)) s"
# The target was chosen with its key in the New Game dialog.
target=$(grep -F 'Quorvane%20Dice\Game=' "$SETTINGS" | head -n 1 | cut -d= -f2-)
[ "$target" = 5000 ] || e2e_fail "the target chosen with Alt+5 was stored as \"$target\""
e2e_log "PASS"
