# Shared steps of the end-to-end scripts: a private Xvfb display, the program started on it,
# bounded waits for its windows, clicks on template controls, screenshots and pixel checks.
# Sourced by each e2e_*.sh script; those set TEST_NAME first and call e2e_setup with
#   <program> <qd-e2e-rect> <artefact directory>.
# Every process started here is remembered by its PID and ended by the exit trap.

set -u

E2E_PIDS=()
E2E_FAILED=0
E2E_DISPLAY_NUM=
E2E_PROG_PID=
E2E_SURFACE_HEIGHT=436  # the board below the menu bar: 474 outer pixels less caption and menu

e2e_log() { echo "[$TEST_NAME $(date +%T)] $*"; }

e2e_skip() {
    echo "SKIPPED: $*"
    exit 77
}

e2e_setup() {
    PROGRAM=$1
    RECT_TOOL=$2
    ARTEFACTS=$3
    for tool in Xvfb xdotool xdpyinfo xprop xwd import compare convert; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed (scripts/install-deps.sh --tests)"
    done
    [ -x "$PROGRAM" ] || { echo "FAIL: no program at $PROGRAM"; exit 1; }
    [ -x "$RECT_TOOL" ] || { echo "FAIL: no helper at $RECT_TOOL"; exit 1; }
    mkdir -p "$ARTEFACTS"
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/qd-$TEST_NAME.XXXXXX")
    SETTINGS=$WORK/quorvane.ini
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    trap e2e_cleanup EXIT
    trap 'e2e_fail "interrupted"' INT TERM
    e2e_start_xvfb
    [ -n "${QD_E2E_WM:-}" ] && e2e_start_wm "$QD_E2E_WM"
    return 0
}

# Runs a window manager on the display (QD_E2E_WM=openbox or icewm) and waits until it has
# announced itself on the root window, so every window of the program is managed by it.
e2e_start_wm() {
    local wm=$1 deadline
    command -v "$wm" >/dev/null 2>&1 || e2e_skip "$wm is not installed (scripts/install-deps.sh --tests)"
    "$wm" >"$WORK/wm.log" 2>&1 &
    E2E_PIDS+=("$!")
    deadline=$((SECONDS + 15))
    while [ $SECONDS -lt $deadline ]; do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            sleep 0.5  # the manager takes its first configuration before it frames windows
            e2e_log "window manager $wm (pid ${E2E_PIDS[-1]})"
            return 0
        fi
        sleep 0.2
    done
    e2e_fail "window manager $wm did not start"
}

# A display number nobody holds: the lock file is created by Xvfb itself, so of two tests that
# pick the same number at once Xvfb refuses the second, and that one moves on to the next.
# QD_E2E_DISPLAYS="first last" narrows the numbers tried (90 to 199 unless set);
# QD_E2E_SCREEN="1024x768" sets the screen's size (1280x1024 unless set; a script may set it).
e2e_start_xvfb() {
    local n deadline
    for n in $(seq ${QD_E2E_DISPLAYS:-90 199}); do
        [ -e "/tmp/.X$n-lock" ] && continue
        [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${QD_E2E_SCREEN:-1280x1024}x24" -nolisten tcp >"$WORK/xvfb-$n.log" 2>&1 &
        local pid=$!
        deadline=$((SECONDS + 15))
        while [ $SECONDS -lt $deadline ]; do
            if ! kill -0 "$pid" 2>/dev/null; then break; fi
            # The lock names the server that owns the number: a display that answers but was
            # started by somebody else at the same moment is not ours.
            if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$pid" ] &&
                xdpyinfo -display ":$n" >/dev/null 2>&1; then
                E2E_PIDS+=("$pid")
                E2E_DISPLAY_NUM=$n
                export DISPLAY=":$n"
                e2e_log "Xvfb on $DISPLAY (pid $pid)"
                return 0
            fi
            sleep 0.2
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    echo "FAIL: no Xvfb display could be started"
    exit 1
}

# Starts the program with the settings file of this run; its output goes to <log>.
e2e_start_program() {
    local log=$WORK/program-$1.log
    shift
    env QT_QPA_PLATFORM=xcb QUORVANE_SETTINGS="$SETTINGS" QUORVANE_NO_BANNER_PAUSE=1 "$@" \
        "$PROGRAM" >"$log" 2>&1 &
    E2E_PROG_PID=$!
    E2E_PROG_LOG=$log
    E2E_PIDS+=("$E2E_PROG_PID")
    e2e_log "program started (pid $E2E_PROG_PID)"
}

# Waits up to <seconds> for the program to end; prints its exit code, or fails.
e2e_wait_program_exit() {
    local seconds=$1 deadline=$((SECONDS + $1))
    while [ $SECONDS -lt $deadline ]; do
        if ! kill -0 "$E2E_PROG_PID" 2>/dev/null; then
            wait "$E2E_PROG_PID"
            E2E_EXIT_CODE=$?
            e2e_log "program ended with code $E2E_EXIT_CODE"
            return 0
        fi
        sleep 0.2
    done
    e2e_fail "the program did not end within $seconds s"
}

e2e_list_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" $(xdotool getwindowgeometry "$w" 2>/dev/null | tr -s ' \n' ' ')"
    done
}

# Sets WIN to the id of the visible window whose caption matches the regular expression,
# waiting up to <seconds>; fails with the list of the windows that are there. (A variable, not
# output: a failure inside a command substitution would end only the subshell.)
e2e_wait_window() {
    local pattern=$1 seconds=$2 deadline=$((SECONDS + $2)) w
    while [ $SECONDS -lt $deadline ]; do
        w=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        if [ -n "$w" ]; then
            WIN=$w
            return 0
        fi
        if [ -n "$E2E_PROG_PID" ] && ! kill -0 "$E2E_PROG_PID" 2>/dev/null; then
            e2e_fail "the program ended while waiting for a window \"$pattern\""
        fi
        sleep 0.2
    done
    e2e_fail "no window \"$pattern\" within $seconds s"
}

# Waits until no visible window matches, up to <seconds>.
e2e_wait_window_gone() {
    local pattern=$1 seconds=$2 deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        [ -z "$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null)" ] && return 0
        sleep 0.2
    done
    e2e_fail "window \"$pattern\" still there after $seconds s"
}

e2e_focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    sleep 0.2
}

e2e_key() {
    local w=$1
    shift
    e2e_focus "$w"
    xdotool key --clearmodifiers "$@"
    sleep 0.3
}

# Sets RECT to the pixel rectangle "left top width height" of control <id> of dialog template
# <name>, relative to the dialog's client area.
e2e_control_rect() {
    RECT=$("$RECT_TOOL" "$1" "$2" 2>"$WORK/rect.err") ||
        e2e_fail "no rectangle for $1 control $2: $(cat "$WORK/rect.err")"
}

# Clicks a point of a control: "indicator" (the box or circle of a check box or radio button,
# at its left end) or "centre".
e2e_click_control() {
    local w=$1 template=$2 id=$3 where=${4:-centre} x y
    e2e_control_rect "$template" "$id"
    set -- $RECT
    if [ "$where" = indicator ]; then
        x=$(($1 + $4 / 2))
    else
        x=$(($1 + $3 / 2))
    fi
    y=$(($2 + $4 / 2))
    e2e_focus "$w"
    xdotool mousemove --window "$w" "$x" "$y" click 1
    sleep 0.4
}

# Screen position "x y" of a window's top-left corner (its client area, inside any frame a
# window manager put around it).
e2e_window_origin() {
    xwininfo -id "$1" | awk -F: '/Absolute upper-left X/{x=$2} /Absolute upper-left Y/{y=$2}
        END{print x + 0, y + 0}'
}

# Screen rectangle "left top right bottom" of a window with the frame of the window manager.
e2e_frame_rect() {
    local x y w h l=0 r=0 t=0 b=0 extents
    read -r x y < <(e2e_window_origin "$1")
    read -r w h < <(e2e_window_size "$1")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extents" ] && IFS=, read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# The work area "left top right bottom" the window manager leaves for windows (the screen
# without panels), or the whole screen without one.
e2e_work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ' | cut -d, -f1-4)
    if [ -n "$area" ]; then
        IFS=, read -r x y w h <<<"$area"
        echo "$x $y $((x + w)) $((y + h))"
    else
        xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print 0, 0, d[1], d[2]}'
    fi
}

e2e_window_size() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}'
}

# Screen position of the board surface's top-left corner: the surface fills the main window
# below the menu bar.
e2e_board_origin() {
    local ox oy w h
    read -r ox oy < <(e2e_window_origin "$1")
    read -r w h < <(e2e_window_size "$1")
    echo "$ox $((oy + h - E2E_SURFACE_HEIGHT))"
}

# <name>.png in the artefact directory: "" gives the test's own name, others are suffixed.
e2e_screenshot() {
    local file=$ARTEFACTS/$TEST_NAME${QD_E2E_WM:+-$QD_E2E_WM}${1:+-$1}.png
    xwd -root -silent -display "$DISPLAY" 2>/dev/null | convert xwd:- "$file" 2>/dev/null &&
        e2e_log "screenshot $file"
}

# Crops <geometry> (WxH+X+Y, screen coordinates) of the current screen into <file>.
e2e_grab() {
    import -display "$DISPLAY" -window root -crop "$1" +repage "$2" 2>/dev/null ||
        e2e_fail "cannot grab $1"
}

# Number of differing pixels between two images of the same size.
e2e_pixel_diff() {
    compare -metric AE "$1" "$2" null: 2>&1 | awk '{print int($1)}'
}

# Waits up to <seconds> until screen region <geometry> differs from image <reference>, then
# until it holds still (a throw draws die by die); the settled region is left in <out>.
e2e_wait_region_change() {
    local geometry=$1 reference=$2 seconds=$3 out=$4 deadline=$((SECONDS + $3)) diff
    while [ $SECONDS -lt $deadline ]; do
        e2e_grab "$geometry" "$out"
        diff=$(e2e_pixel_diff "$reference" "$out")
        if [ "${diff:-0}" -gt 0 ]; then
            e2e_wait_region_still "$geometry" "$out" "$seconds"
            return 0
        fi
        sleep 0.2
    done
    e2e_fail "region $geometry did not change within $seconds s"
}

# Waits until two grabs of <geometry> 300 ms apart are equal; the last one is left in <out>.
e2e_wait_region_still() {
    local geometry=$1 out=$2 deadline=$((SECONDS + $3)) previous=$WORK/still-previous.png
    e2e_grab "$geometry" "$out"
    while [ $SECONDS -lt $deadline ]; do
        cp "$out" "$previous"
        sleep 0.3
        e2e_grab "$geometry" "$out"
        [ "$(e2e_pixel_diff "$previous" "$out")" = 0 ] && return 0
    done
    e2e_fail "region $geometry kept changing for $3 s"
}

# Sets GEOM to the screen geometry of a board rectangle ("roll <slot>", "hold <slot>",
# "status") of the main window <w>.
e2e_board_geometry() {
    local w=$1 bx by
    shift
    read -r bx by < <(e2e_board_origin "$w")
    RECT=$("$RECT_TOOL" board "$@" 2>"$WORK/rect.err") ||
        e2e_fail "no board rectangle $*: $(cat "$WORK/rect.err")"
    set -- $RECT
    GEOM="$3x$4+$((bx + $1))+$((by + $2))"
}

# Clicks the middle of a board rectangle ("roll <slot>", "hold <slot>") of main window <w>.
e2e_click_board() {
    local w=$1 ox oy bx by
    shift
    read -r ox oy < <(e2e_window_origin "$w")
    read -r bx by < <(e2e_board_origin "$w")
    RECT=$("$RECT_TOOL" board "$@" 2>"$WORK/rect.err") ||
        e2e_fail "no board rectangle $*: $(cat "$WORK/rect.err")"
    set -- $RECT
    xdotool mousemove --window "$w" $((bx - ox + $1 + $3 / 2)) $((by - oy + $2 + $4 / 2)) click 1
    sleep 0.4
}

# Sets GEOM to the screen geometry (WxH+X+Y) of a control of a dialog window: the whole control
# or its indicator (a square as high as the control at its left end).
e2e_control_geometry() {
    local w=$1 template=$2 id=$3 part=${4:-whole} ox oy
    read -r ox oy < <(e2e_window_origin "$w")
    e2e_control_rect "$template" "$id"
    set -- $RECT
    if [ "$part" = indicator ]; then
        GEOM="$4x$4+$((ox + $1))+$((oy + $2))"
    else
        GEOM="$3x$4+$((ox + $1))+$((oy + $2))"
    fi
}

# The first start of a settings file opens the help at the new player's page; it is moved to
# the lower right corner so that it covers neither the board nor the dialogs.
e2e_move_help_aside() {
    e2e_wait_window '^Quorvane Dice Help$' "${1:-15}"
    xdotool windowmove "$WIN" 900 620
    sleep 0.3
}

e2e_fail() {
    echo "FAIL: $*"
    echo "Visible windows:"
    e2e_list_windows
    if [ -n "${E2E_PROG_LOG:-}" ] && [ -s "$E2E_PROG_LOG" ]; then
        echo "Program output:"
        tail -n 20 "$E2E_PROG_LOG"
    fi
    E2E_FAILED=1
    [ -n "$E2E_DISPLAY_NUM" ] && e2e_screenshot failure
    exit 1
}

e2e_cleanup() {
    local code=$? pid
    if [ -n "$E2E_DISPLAY_NUM" ] && [ "$E2E_FAILED" = 0 ] && [ "$code" != 0 ] && [ "$code" != 77 ]; then
        e2e_screenshot failure
    fi
    # Newest first: the program before its display.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; --i)); do
        pid=${E2E_PIDS[i]}
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
            kill -9 "$pid" 2>/dev/null
        fi
        wait "$pid" 2>/dev/null
    done
    if [ "$code" = 0 ]; then rm -rf "$WORK"; else echo "work files kept in $WORK"; fi
    exit "$code"
}
