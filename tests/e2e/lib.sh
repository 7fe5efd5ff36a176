# Shared steps of the end-to-end scripts: a private Xvfb display, the program started on it,
# bounded waits for its windows, clicks on template controls, screenshots and pixel checks.
# Sourced by each e2e_*.sh script; those set TEST_NAME first and call e2e_setup with
#   <program> <qd-e2e-rect> <artefact directory>.
# The same steps drive the Windows program under Wine: a script that calls e2e_use_wine
# <wine-run> before e2e_setup gives quorvane.exe and qd-e2e-rect.exe instead, and then runs on
# the display of the run's Wine server, with a registry root of its own for the settings.
# Every process started here is remembered by its PID and ended by the exit trap.

set -u

E2E_PIDS=()
E2E_FAILED=0
E2E_DISPLAY_NUM=
E2E_PROG_PID=
E2E_SURFACE_HEIGHT=436  # the board below the menu bar: 474 outer pixels less caption and menu
E2E_BOARD_WIDTH=414     # the board's width, the main window's client width on either backend
E2E_WINE_RUN=           # the build's wine-run script when the program under test is quorvane.exe
E2E_REGISTRY_ROOT=      # under Wine: the key below HKEY_CURRENT_USER standing in for the root

# The program under test is the Windows program: must come before e2e_setup.
e2e_use_wine() {
    E2E_WINE_RUN=$1
    [ -x "$E2E_WINE_RUN" ] || { echo "FAIL: no wine runner at $E2E_WINE_RUN"; exit 1; }
}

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
    [ -f "$PROGRAM" ] || { echo "FAIL: no program at $PROGRAM"; exit 1; }
    [ -f "$RECT_TOOL" ] || { echo "FAIL: no helper at $RECT_TOOL"; exit 1; }
    mkdir -p "$ARTEFACTS"
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/qd-$TEST_NAME.XXXXXX")
    SETTINGS=$WORK/quorvane.ini
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    trap e2e_cleanup EXIT
    trap 'e2e_fail "interrupted"' INT TERM
    if [ -n "$E2E_WINE_RUN" ]; then
        e2e_setup_wine
    else
        [ -x "$PROGRAM" ] || { echo "FAIL: $PROGRAM is not executable"; exit 1; }
        [ -x "$RECT_TOOL" ] || { echo "FAIL: $RECT_TOOL is not executable"; exit 1; }
        e2e_start_xvfb
    fi
    [ -n "${QD_E2E_WM:-}" ] && [ -z "$E2E_WINE_RUN" ] && e2e_start_wm "$QD_E2E_WM"
    return 0
}

# Under Wine: the program and the rectangle helper run through the wine runner (the helper's
# lines lose Windows' CRs), on the display of the prefix's server (wine-run --start-server),
# with a registry root of this run's own. The board's height follows Wine's caption and menu
# heights, as the program's own layout does.
e2e_setup_wine() {
    local exe=$PROGRAM rect=$RECT_TOOL size
    PROGRAM=$WORK/quorvane
    RECT_TOOL=$WORK/rect
    printf '#!/bin/bash\nexec "%s" "%s" "$@"\n' "$E2E_WINE_RUN" "$exe" >"$PROGRAM"
    printf '#!/bin/bash\nset -o pipefail\n"%s" "%s" "$@" | tr -d "\\r"\n' "$E2E_WINE_RUN" "$rect" >"$RECT_TOOL"
    chmod +x "$PROGRAM" "$RECT_TOOL"
    DISPLAY=$("$E2E_WINE_RUN" --display)
    [ -n "$DISPLAY" ] || e2e_skip "no display for the Wine run (Xvfb not installed?)"
    export DISPLAY
    E2E_DISPLAY_NUM=${DISPLAY#:}
    E2E_REGISTRY_ROOT="Software\\QuorvaneTests\\$TEST_NAME-$$-$RANDOM"
    SETTINGS=$E2E_REGISTRY_ROOT
    e2e_clear_registry
    size=$("$RECT_TOOL" board surface 2>"$WORK/rect.err") ||
        e2e_fail "no board size: $(cat "$WORK/rect.err")"
    set -- $size
    E2E_SURFACE_HEIGHT=$4
    e2e_log "Wine on $DISPLAY, registry root HKCU\\$E2E_REGISTRY_ROOT, board ${3}x$4"
}

e2e_clear_registry() {
    [ -n "$E2E_REGISTRY_ROOT" ] || return 0
    "$E2E_WINE_RUN" reg delete "HKCU\\$E2E_REGISTRY_ROOT" /f >/dev/null 2>&1 || true
}

# Every value the program stored, one "key|name=text" line each, sorted, where key is the path
# below the game's own key ("" for the key itself, "Awards", "Awards\<holder>"): the same lines
# for the settings file of the Linux program and for the registry of the Windows program.
e2e_stored_values() {
    if [ -n "$E2E_WINE_RUN" ]; then
        local top="HKEY_CURRENT_USER\\$E2E_REGISTRY_ROOT\\Software\\Veltrix Software\\Quorvane Dice"
        "$E2E_WINE_RUN" reg query "HKCU\\$E2E_REGISTRY_ROOT\\Software\\Veltrix Software\\Quorvane Dice" /s 2>/dev/null |
            tr -d '\r' | awk -v top="$top" '
                index($0, "HKEY_") == 1 { key = substr($0, length(top) + 2); next }
                /^    [^ ]/ {
                    at = index($0, "    REG_SZ")
                    if (at == 0) next
                    name = substr($0, 5, at - 5)
                    text = substr($0, at + 10)
                    sub(/^    /, "", text)
                    print key "|" name "=" text
                }' | LC_ALL=C sort
    else
        [ -f "$SETTINGS" ] || return 0
        # A section's name is the front of the key path of every value under it.
        awk -v top='Software\\Veltrix%20Software\\Quorvane%20Dice' -v hex=0123456789ABCDEF '
            function decode(t,   out, i, c) {
                out = ""
                for (i = 1; i <= length(t); ++i) {
                    c = substr(t, i, 1)
                    if (c == "%" && substr(t, i + 1, 2) ~ /^[0-9A-Fa-f][0-9A-Fa-f]$/) {
                        out = out sprintf("%c", 16 * (index(hex, toupper(substr(t, i + 1, 1))) - 1) + \
                            index(hex, toupper(substr(t, i + 2, 1))) - 1)
                        i += 2
                    } else out = out c
                }
                return out
            }
            /^\[.*\]$/ {
                section = substr($0, 2, length($0) - 2)
                if (tolower(section) == "general") section = ""
                next
            }
            {
                eq = index($0, "=")
                if (eq == 0) next
                full = (section == "" ? "" : section "\\") substr($0, 1, eq - 1)
                if (index(full, top "\\") != 1) next
                path = substr(full, length(top) + 2)
                text = substr($0, eq + 1)
                if (text ~ /^".*"$/) text = substr(text, 2, length(text) - 2)
                n = split(path, part, "\\")
                key = ""
                for (i = 1; i < n; ++i) key = key (i > 1 ? "\\" : "") decode(part[i])
                print key "|" decode(part[n]) "=" text
            }' "$SETTINGS" | LC_ALL=C sort
    fi
}

# The stored text of value <name> under <key> below the game's key ("" or "Awards").
e2e_stored() {
    e2e_stored_values | awk -v want="${2:-}|$1=" 'index($0, want) == 1 { print substr($0, length(want) + 1); exit }'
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
        # -noreset: a server that resets as its last client leaves (our probe below) refuses
        # the next connection for a moment, and a window manager started then never runs.
        Xvfb ":$n" -screen 0 "${QD_E2E_SCREEN:-1280x1024}x24" -nolisten tcp -noreset >"$WORK/xvfb-$n.log" 2>&1 &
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

# Sets DX and DY to where the client area of dialog <w> (template <name>) lies in its X window:
# 0 0 under Qt, whose windows are their client areas; under Wine, which draws each window's
# frame itself, inside the frame and the caption.
e2e_client_offset() {
    DX=0
    DY=0
    [ -n "$E2E_WINE_RUN" ] || return 0
    local W H size
    read -r W H < <(e2e_window_size "$1")
    size=$("$RECT_TOOL" "$2" 2>"$WORK/rect.err") || e2e_fail "no size for $2: $(cat "$WORK/rect.err")"
    set -- $size
    DX=$(((W - $3) / 2))
    DY=$((H - $4 - DX))
}

# Clicks a point of a control: "indicator" (the box or circle of a check box or radio button,
# at its left end) or "centre".
e2e_click_control() {
    local w=$1 template=$2 id=$3 where=${4:-centre} x y
    e2e_client_offset "$w" "$template"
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
# below the menu bar (under Wine, inside the frame Wine draws, as wide on every side but the top).
e2e_board_origin() {
    local ox oy w h border
    read -r ox oy < <(e2e_window_origin "$1")
    read -r w h < <(e2e_window_size "$1")
    border=$(((w - E2E_BOARD_WIDTH) / 2))
    echo "$((ox + border)) $((oy + h - border - E2E_SURFACE_HEIGHT))"
}

# Sets GEOM to the screen geometry of the whole window <w>, with any frame Wine draws.
e2e_window_geometry() {
    local ox oy w h
    read -r ox oy < <(e2e_window_origin "$1")
    read -r w h < <(e2e_window_size "$1")
    GEOM="${w}x$h+$ox+$oy"
}

# <name>.png in the artefact directory: "" gives the test's own name, others are suffixed.
# Under Wine the screen is read as it is, not with xwd -root: Wine gives its windows a colormap
# of its own rather than the screen's, and xwd -root reads such a window lying inside another
# (the results over the board) as black though the screen shows it drawn.
e2e_screenshot() {
    local file=$ARTEFACTS/$TEST_NAME${QD_E2E_WM:+-$QD_E2E_WM}${1:+-$1}.png
    if [ -n "$E2E_WINE_RUN" ]; then
        import -display "$DISPLAY" -window root "$file" 2>/dev/null
    else
        xwd -root -silent -display "$DISPLAY" 2>/dev/null | convert xwd:- "$file" 2>/dev/null
    fi && e2e_log "screenshot $file"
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
    e2e_client_offset "$w" "$template"
    read -r ox oy < <(e2e_window_origin "$w")
    ox=$((ox + DX))
    oy=$((oy + DY))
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
    e2e_clear_registry
    if [ "$code" = 0 ]; then rm -rf "$WORK"; else echo "work files kept in $WORK"; fi
    exit "$code"
}
