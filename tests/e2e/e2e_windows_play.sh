#!/bin/bash
# The Windows program under Wine plays what the Linux program plays, and the same way: one game
# to 5,000 points at one seed, two Local seats at this machine (hot seat) and a Computer seat,
# every Local turn played by keys and clicks off the board (playlib.sh), every NextPlayer box
# answered, to the results and "Done For Now". Given the Linux program as well, both builds
# play the game at once, each on its own display, and must agree: the same throws and choices
# turn by turn, the same boxes, the same winner, the same stored settings and awards (the
# settings file against the registry), and the same board pixels after the first throw apart
# from the texts (the status line, the name plate and the buttons, drawn in each system's
# fonts). Each view (New Game, board, score board, awards, results) is kept side by side as
# e2e_windows_play-<view>.png in the artefacts, Linux left, Windows right.
# Usage: e2e_windows_play.sh <wine-run> <quorvane.exe> <qd-e2e-rect.exe> <artefact directory>
#                            [<quorvane> <qd-e2e-rect>]   (the Linux program and its helper)
TEST_NAME=e2e_windows_play
HERE=$(cd "$(dirname "$0")" && pwd)
SEED=${E2E_SEED:-7}

# One build's game: play.sh --one <linux|windows> <output directory> <program> <rect> [wine-run]
if [ "${1:-}" = --one ]; then
    BUILD=$2
    OUT=$3
    TEST_NAME=e2e_windows_play-$BUILD
    . "$HERE/lib.sh"
    . "$HERE/playlib.sh"
    [ "$BUILD" = windows ] && e2e_use_wine "$6"
    e2e_setup "$4" "$5" "$OUT"
    PLAY_STAY_AFTER=2
    PLAY_TRANSCRIPT=$OUT/transcript.txt
    : >"$PLAY_TRANSCRIPT"

    # Window <w> as the screen shows it, frame and all, into <view>.png of the output.
    view() {
        e2e_window_geometry "$2"
        e2e_grab "$GEOM" "$OUT/$1.png"
    }

    first_board=
    after_throw() {
        [ -z "$first_board" ] || return 0
        first_board=1
        xdotool mousemove 0 0
        sleep 0.5
        read -r bx by < <(e2e_board_origin "$main")
        e2e_grab "${E2E_BOARD_WIDTH}x$E2E_SURFACE_HEIGHT+$bx+$by" "$OUT/board-surface.png"
        view board "$main"
        # Where the texts lie on this build's board, for the comparison to leave out.
        { "$RECT_TOOL" board status; "$RECT_TOOL" board surface; } >"$OUT/board-rects.txt"
        e2e_screenshot first-throw
    }
    PLAY_ON_THROW=after_throw

    env_extra=()
    [ "$BUILD" = linux ] && env_extra=(ALSA_CONFIG_PATH="$HERE/alsa-nodevice.conf")
    e2e_start_program run QUORVANE_SEED="$SEED" "${env_extra[@]}"
    e2e_move_help_aside 60
    e2e_wait_window '^New Game of Quorvane Dice$' 40
    dialog=$WIN
    # Row 0 stays Local (Player1), row 1 Local, row 2 Computer; 5,000 points.
    e2e_click_control "$dialog" NewGame 141 indicator
    e2e_click_control "$dialog" NewGame 132 indicator
    e2e_click_control "$dialog" NewGame 1011 indicator
    xdotool mousemove 0 0
    sleep 0.5
    view newgame "$dialog"
    e2e_key "$dialog" alt+s
    e2e_wait_window '^Quorvane Dice$' 20
    main=$WIN
    e2e_wait_window '^Quorvane Dice Awards$' 10
    # The Awards window the game shows centres the text of each holder and value box: as far
    # from its left edge as from its right (within a pixel or two of rounding).
    for id in 1021 1030 1022 1031; do
        e2e_control_geometry "$WIN" Awards "$id"
        e2e_grab "$GEOM" "$WORK/award-$id.png"
        read -r bw left tw < <(convert "$WORK/award-$id.png" -shave 3x3 -fuzz 20% -trim \
            -format '%W %X %w\n' info: | tr -d '+')
        right=$((bw - left - tw))
        [ $((left - right)) -le 3 ] && [ $((right - left)) -le 3 ] ||
            e2e_fail "award box $id: its text lies $left pixels from the left and $right from the right"
    done

    turns=0
    deadline=$((SECONDS + 480))
    while :; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the game did not end within 480 s"
        play_window_there '^And the winner is' && break
        w=$(xdotool search --onlyvisible --name '^(Welcome to Quorvane Dice!|Next up .*)$' 2>/dev/null | head -n 1)
        if [ -n "$w" ]; then
            caption=$(xdotool getwindowname "$w")
            e2e_log "\"$caption\""
            play_note "box: $caption"
            e2e_key "$w" Return
            e2e_wait_window_gone "^$caption\$" 10
            continue
        fi
        kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended during the game"
        if play_roll_enabled "$main"; then
            turns=$((turns + 1))
            # (A turn that ends before its first throw came is the Roll button caught enabled
            # just before a NextPlayer box: the throws, not this count, go to the transcript.)
            e2e_log "local turn $turns"
            play_turn "$main" 120
            continue
        fi
        sleep 0.3
    done
    e2e_wait_window '^And the winner is' 5
    results=$WIN
    caption=$(xdotool getwindowname "$results")
    play_note "results: $caption"
    e2e_log "\"$caption\" after $turns local turns"
    [ "$turns" -ge 2 ] || e2e_fail "the local seats played $turns turns"
    xdotool mousemove 0 0
    sleep 1
    view results "$results"
    e2e_wait_window '^Score Board$' 5
    view scoreboard "$WIN"
    e2e_wait_window '^Quorvane Dice Awards$' 5
    view awards "$WIN"
    e2e_screenshot results
    e2e_key "$results" alt+d
    e2e_wait_program_exit 30
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after Done For Now"
    e2e_stored_values >"$OUT/stored.txt"
    [ -n "$(e2e_stored "High Score Value" Awards)" ] || e2e_fail "no award stored: $(cat "$OUT/stored.txt")"
    e2e_log "PASS"
    exit 0
fi

WINE_RUN=$1
EXE=$2
EXE_RECT=$3
ARTEFACTS=$4
NATIVE=${5:-}
NATIVE_RECT=${6:-}
for tool in Xvfb xdotool xwd import compare convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
[ -n "$("$WINE_RUN" --display)" ] || { echo "SKIPPED: no display for the Wine run"; exit 77; }
mkdir -p "$ARTEFACTS"
RUN=$(mktemp -d "${TMPDIR:-/tmp}/qd-$TEST_NAME.XXXXXX")
log() { echo "[$TEST_NAME $(date +%T)] $*"; }
fail() {
    echo "FAIL: $*"
    echo "both runs' files kept in $RUN"
    exit 1
}

# Both builds at once: each run is a process of its own with its own display and exit trap.
started=$SECONDS
bash "$0" --one windows "$RUN/windows" "$EXE" "$EXE_RECT" "$WINE_RUN" >"$RUN/windows.log" 2>&1 &
wine_pid=$!
linux_pid=
if [ -n "$NATIVE" ]; then
    bash "$0" --one linux "$RUN/linux" "$NATIVE" "$NATIVE_RECT" >"$RUN/linux.log" 2>&1 &
    linux_pid=$!
fi
wait "$wine_pid"
wine_code=$?
linux_code=0
if [ -n "$linux_pid" ]; then
    wait "$linux_pid"
    linux_code=$?
fi
sed 's/^/windows: /' "$RUN/windows.log"
[ -n "$linux_pid" ] && sed 's/^/linux:   /' "$RUN/linux.log"
[ "$wine_code" = 0 ] || fail "the Windows program's game failed (code $wine_code)"
[ "$linux_code" = 0 ] || fail "the Linux program's game failed (code $linux_code)"
log "both games took $((SECONDS - started)) s"
cp "$RUN/windows/transcript.txt" "$ARTEFACTS/$TEST_NAME-windows.txt"
if [ -z "$linux_pid" ]; then
    for v in newgame board scoreboard awards results; do
        cp "$RUN/windows/$v.png" "$ARTEFACTS/$TEST_NAME-$v.png"
    done
    rm -rf "$RUN"
    log "PASS (the Windows program alone: no Linux program to compare with)"
    exit 0
fi
cp "$RUN/linux/transcript.txt" "$ARTEFACTS/$TEST_NAME-linux.txt"

# Every view side by side, Linux left and Windows right, tops aligned.
for v in newgame board scoreboard awards results; do
    convert "$RUN/linux/$v.png" "$RUN/windows/$v.png" -background black -gravity North +append \
        +repage "$ARTEFACTS/$TEST_NAME-$v.png" || fail "cannot put the two $v views side by side"
done
log "views side by side in $ARTEFACTS/$TEST_NAME-*.png"

# Every way the two differ is told before the test fails.
problems=0
problem() {
    echo "DIFFERENT: $*"
    problems=$((problems + 1))
}

# The same seed, the same game: every throw, choice and box, and the winner.
if diff -u "$RUN/linux/transcript.txt" "$RUN/windows/transcript.txt" >"$RUN/transcript.diff"; then
    log "the same game on both: $(grep -c '^throw' "$RUN/windows/transcript.txt") throws read," \
        "$(tail -n 1 "$RUN/windows/transcript.txt")"
else
    problem "the two builds played different games (Linux -, Windows +):
$(head -n 40 "$RUN/transcript.diff")"
fi

# The same stored values under the same names, file against registry.
if diff -u "$RUN/linux/stored.txt" "$RUN/windows/stored.txt" >"$RUN/stored.diff"; then
    log "the same $(wc -l <"$RUN/windows/stored.txt") stored values on both"
else
    problem "the builds stored different settings or awards (Linux -, Windows +):
$(cat "$RUN/stored.diff")"
fi

# The board after the first throw, pixel for pixel, with each build's texts blacked out: the
# status line, the name plate and the Roll and Stay buttons.
masked() {
    local dir=$1 status
    status=($(sed -n 1p "$dir/board-rects.txt"))
    convert "$dir/board-surface.png" -fill black \
        -draw "rectangle ${status[0]},${status[1]} $((status[0] + status[2] - 1)),$((status[1] + status[3] - 1))" \
        -draw "rectangle 144,160 265,175" \
        -draw "rectangle 20,156 119,180" -draw "rectangle 292,156 391,180" \
        "$dir/board-masked.png" || fail "cannot mask $dir/board-surface.png"
}
masked "$RUN/linux"
masked "$RUN/windows"
lsize=$(identify -format '%wx%h' "$RUN/linux/board-masked.png")
wsize=$(identify -format '%wx%h' "$RUN/windows/board-masked.png")
if [ "$lsize" != "$wsize" ]; then
    problem "the boards differ in size: Linux $lsize, Windows $wsize"
else
    differ=$(compare -metric AE "$RUN/linux/board-masked.png" "$RUN/windows/board-masked.png" \
        "$RUN/board-diff.png" 2>&1 | awk '{print int($1)}')
    if [ "$differ" = 0 ]; then
        log "the board after the first throw: $lsize, every pixel outside the texts the same"
    else
        cp "$RUN/board-diff.png" "$ARTEFACTS/$TEST_NAME-board-diff.png"
        problem "$differ pixels of the board outside its texts differ (see $TEST_NAME-board-diff.png)"
    fi
fi
[ "$problems" = 0 ] || fail "the builds differ in $problems ways"
rm -rf "$RUN"
log "PASS"
