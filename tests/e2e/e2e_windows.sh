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

# The windows of the run live on the display of the prefix's server (wine-run --start-server).
e2e_start_xvfb() {
    DISPLAY=$("$WINE_RUN" --display)
    [ -n "$DISPLAY" ] || e2e_skip "no display for the Wine run (Xvfb not installed?)"
    export DISPLAY
    E2E_DISPLAY_NUM=${DISPLAY#:}
}

# Wine draws each window's frame itself, so the X window of a dialog is the whole window: the
# client area the rectangles are measured in lies inside by the frame and the caption.
client_offset() {
    local W H
    read -r W H < <(e2e_window_size "$1")
    local size
    size=$("$RECT_TOOL" "$2" 2>"$WORK/rect.err") || e2e_fail "no size for $2: $(cat "$WORK/rect.err")"
    set -- $size
    DX=$(((W - $3) / 2))
    DY=$((H - $4 - DX))
}

e2e_click_control() {
    local w=$1 template=$2 id=$3 where=${4:-centre} x y
    client_offset "$w" "$template"
    e2e_control_rect "$template" "$id"
    set -- $RECT
    if [ "$where" = indicator ]; then
        x=$(($1 + $4 / 2 + DX))
    else
        x=$(($1 + $3 / 2 + DX))
    fi
    y=$(($2 + $4 / 2 + DY))
    e2e_focus "$w"
    xdotool mousemove --window "$w" "$x" "$y" click 1
    sleep 0.4
}

e2e_control_geometry() {
    local w=$1 template=$2 id=$3 part=${4:-whole} ox oy
    client_offset "$w" "$template"
    read -r ox oy < <(e2e_window_origin "$w")
    e2e_control_rect "$template" "$id"
    set -- $RECT
    if [ "$part" = indicator ]; then
        GEOM="$4x$4+$((ox + DX + $1))+$((oy + DY + $2))"
    else
        GEOM="$3x$4+$((ox + DX + $1))+$((oy + DY + $2))"
    fi
}

exe=$1
rect_exe=$2
# The program and the rectangle helper through Wine; the helper's lines lose Windows' CRs.
mkdir -p "${TMPDIR:-/tmp}"
wrappers=$(mktemp -d "${TMPDIR:-/tmp}/qd-e2e-win.XXXXXX")
printf '#!/bin/bash\nexec "%s" "%s" "$@"\n' "$WINE_RUN" "$exe" >"$wrappers/quorvane"
printf '#!/bin/bash\nset -o pipefail\n"%s" "%s" "$@" | tr -d "\\r"\n' "$WINE_RUN" "$rect_exe" >"$wrappers/rect"
chmod +x "$wrappers/quorvane" "$wrappers/rect"
e2e_setup "$wrappers/quorvane" "$wrappers/rect" "$3"
rm -rf "$wrappers/unused"

# A registry root of this run's own under HKEY_CURRENT_USER.
ROOT="Software\\QuorvaneTests\\e2e-$$-$RANDOM"
SETTINGS=$ROOT
KEY="HKCU\\$ROOT\\Software\\Veltrix Software\\Quorvane Dice"
cleanup_registry() { "$WINE_RUN" reg delete "HKCU\\$ROOT" /f >/dev/null 2>&1 || true; }

stored() {
    "$WINE_RUN" reg query "$KEY${2:+\\$2}" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '{ line = $0; sub(/^ +/, "", line) }
             index(line, name) == 1 { sub(/^[^ ]+( [^ ]+)* +REG_SZ +/, "", line); print line; exit }'
}

expect_stored() {
    local got
    got=$(stored "$1" "${3:-}")
    [ "$got" = "$2" ] || e2e_fail "stored ${3:+$3 }\"$1\" is \"$got\", expected \"$2\""
}

# Run 1: a fresh registry root.
cleanup_registry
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
high=$(stored "High Score Value" Awards)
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
e2e_grab "$GEOM" "$WORK/target-read.png"
diff=$(e2e_pixel_diff "$WORK/target-checked.png" "$WORK/target-read.png")
[ "$diff" = 0 ] || e2e_fail "\"5,000 pts\" is not checked in the second run ($diff pixels differ)"
e2e_screenshot newgame-second
e2e_key "$dialog" Escape
e2e_wait_program_exit 30
expect_stored "Game" 5000
cleanup_registry
rm -rf "$wrappers"
e2e_log "PASS: the winner is $winner; the second run read the stored settings"
