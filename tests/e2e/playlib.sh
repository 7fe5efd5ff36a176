# A player for the end-to-end scripts: reads the dice off the board and plays a human seat's
# turn by the keyboard and the mouse, on the display lib.sh's steps use (net_on picks it in the
# network scripts). Sourced after lib.sh.
#
# The dice are read by counting their pips: a slot whose picture is mostly light is a die of
# the White style (the style of every seat unless a script changes it), and its dark spots are
# its pips. The player's way: hold one die that scores (a 1 or a 5, else every die of a three
# or more of a kind, else three pairs) and throw again, until the turn ends with a bust, or stay
# once PLAY_STAY_AFTER throws have been made (0: never stay; a stay that is refused because the
# points are too few is simply followed by the next throw). PLAY_TWOS=1 when the Two's Rule is
# on (2's then never score).

# PLAY_TRANSCRIPT names a file that gets a line for every throw read and every choice made (the
# same game gives the same lines on every build); PLAY_ON_THROW names a function called with the
# number of the throw in the turn once its dice lie still.

PLAY_TWOS=${PLAY_TWOS:-0}
PLAY_STAY_AFTER=${PLAY_STAY_AFTER:-0}
PLAY_TRANSCRIPT=${PLAY_TRANSCRIPT:-}
PLAY_ON_THROW=${PLAY_ON_THROW:-}
declare -A PLAY_GEOM=()

# The screen geometry of a board rectangle of main window <w> ("roll <slot>", "hold <slot>",
# "status", "rollbutton"), looked up once per display and window.
play_geometry() {
    local w=$1 key="$DISPLAY $1 $2 ${3:-}" bx by
    if [ -z "${PLAY_GEOM[$key]:-}" ]; then
        if [ "$2" = rollbutton ]; then
            # The Roll button: 100 x 25 pixels at (20, 156) of the board.
            read -r bx by < <(e2e_board_origin "$w")
            PLAY_GEOM[$key]="100x25+$((bx + 20))+$((by + 156))"
        else
            e2e_board_geometry "$w" "$2" ${3:+"$3"}
            PLAY_GEOM[$key]=$GEOM
        fi
    fi
    GEOM=${PLAY_GEOM[$key]}
}

# The face of the die in <image> (a grabbed slot): 0 for an empty slot, 1 to 6, or 9 when the
# picture is no die this reader knows.
play_face_of() {
    local image=$1 light pips
    light=$(convert "$image" -colorspace gray -format '%[fx:mean>0.6?1:0]' info: 2>/dev/null)
    [ "$light" = 1 ] || { echo 0; return; }
    pips=$(convert "$image" -shave 8x8 -colorspace gray -threshold 35% -negate \
        -define connected-components:verbose=true -define connected-components:area-threshold=8 \
        -connected-components 8 null: 2>/dev/null |
        awk 'NR > 1 && ($NF ~ /gray\(255\)|white|#FFFFFF/) {n++} END {print n + 0}')
    if [ "$pips" -ge 1 ] && [ "$pips" -le 6 ]; then echo "$pips"; else echo 9; fi
}

# Sets FACES to the six faces of the roll row (or of "hold") of main window <w>.
play_read_row() {
    local w=$1 row=${2:-roll} s
    FACES=()
    for s in 0 1 2 3 4 5; do
        play_geometry "$w" "$row" "$s"
        e2e_grab "$GEOM" "$WORK/face.png"
        FACES[s]=$(play_face_of "$WORK/face.png")
    done
}

# Geometry of a whole row ("roll" or "hold") of main window <w>, from slot 0 to slot 5.
play_row_geometry() {
    local w=$1 row=$2 a b
    play_geometry "$w" "$row" 0
    a=(${GEOM//[x+]/ })
    play_geometry "$w" "$row" 5
    b=(${GEOM//[x+]/ })
    GEOM="$((b[2] + b[0] - a[2]))x${a[1]}+${a[2]}+${a[3]}"
}

# True when the Roll button of main window <w> is enabled: its caption is drawn in black, a
# disabled one in grey.
play_roll_enabled() {
    local dark
    play_geometry "$1" rollbutton
    e2e_grab "$GEOM" "$WORK/rollbutton.png"
    dark=$(convert "$WORK/rollbutton.png" -colorspace gray -threshold 25% -negate -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "${dark:-0}" -gt 15 ]
}

# Chooses the dice to hold from FACES: sets HOLD to their slots (empty: nothing scores, the
# throw is a bust). PLAY_CARRY is the face of the kind collected in this set (0: none).
play_choose() {
    local s f count=() n=0
    HOLD=()
    for f in 1 2 3 4 5 6; do count[f]=0; done
    for s in 0 1 2 3 4 5; do
        f=${FACES[s]}
        [ "$f" -ge 1 ] && [ "$f" -le 6 ] || continue
        count[f]=$((count[f] + 1))
        n=$((n + 1))
    done
    # One more die of the kind being collected adds to it.
    if [ "${PLAY_CARRY:-0}" -gt 0 ] && [ "${count[PLAY_CARRY]}" -gt 0 ]; then
        play_slots_of "$PLAY_CARRY" 1
        return
    fi
    for f in 1 5; do
        if [ "${count[f]}" -gt 0 ]; then
            play_slots_of "$f" 1
            return
        fi
    done
    for f in 6 4 3 2; do
        [ "$f" = 2 ] && [ "$PLAY_TWOS" = 1 ] && continue
        if [ "${count[f]}" -ge 3 ]; then
            play_slots_of "$f" 6
            PLAY_CARRY=$f
            return
        fi
    done
    if [ "$n" = 6 ]; then
        local pairs=0
        for f in 1 2 3 4 5 6; do
            case ${count[f]} in 2) pairs=$((pairs + 1)) ;; 4) pairs=$((pairs + 2)) ;; 6) pairs=3 ;; esac
        done
        if [ "$pairs" = 3 ]; then
            for s in 0 1 2 3 4 5; do HOLD+=("$s"); done
        fi
    fi
}

# Appends to HOLD up to <max> slots showing face <f>.
play_slots_of() {
    local f=$1 max=$2 s
    for s in 0 1 2 3 4 5; do
        [ ${#HOLD[@]} -lt "$max" ] || break
        [ "${FACES[s]}" = "$f" ] && HOLD+=("$s")
    done
}

# The number of dice on the roll row in FACES.
play_dice_in_roll() {
    local s n=0
    for s in 0 1 2 3 4 5; do [ "${FACES[s]}" -ge 1 ] && n=$((n + 1)); done
    echo "$n"
}

play_note() { [ -z "$PLAY_TRANSCRIPT" ] || echo "$*" >>"$PLAY_TRANSCRIPT"; }

# True when a window matching <pattern> is visible on this display.
play_window_there() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" ]; }

PLAY_TURN_OVER='^(Next up .*|And the winner is.*)$'

# Waits up to <seconds> until the grab of <geometry> differs from <reference> or the turn is
# over (a NextPlayer or results window); returns 0 on a change, 1 when the turn is over, 2 on
# neither.
play_wait_change() {
    local geometry=$1 reference=$2 seconds=$3 deadline=$((SECONDS + $3))
    while [ $SECONDS -lt $deadline ]; do
        play_window_there "$PLAY_TURN_OVER" && return 1
        e2e_grab "$geometry" "$WORK/play-now.png"
        if [ "$(e2e_pixel_diff "$reference" "$WORK/play-now.png")" != 0 ]; then
            e2e_wait_region_still "$geometry" "$WORK/play-now.png" 10
            return 0
        fi
        sleep 0.2
    done
    return 2
}

# Plays the turn of the seat whose turn it is on main window <w>, which must be this display's
# seat, until the turn is over (bust or stay); leaves the NextPlayer dialog for the caller.
# Gives up with a failure after <seconds> (120). Returns 0 when the turn is over.
play_turn() {
    local w=$1 limit=$((SECONDS + ${2:-120})) rollgeom holdgeom throws=0 tries s got
    PLAY_CARRY=0
    play_row_geometry "$w" roll
    rollgeom=$GEOM
    play_row_geometry "$w" hold
    holdgeom=$GEOM
    e2e_grab "$holdgeom" "$WORK/play-hold-empty.png"
    e2e_grab "$rollgeom" "$WORK/play-roll-before.png"
    # The first throw: the roll row changes. A Roll that comes before play is enabled on this
    # machine is ignored, so it is pressed again until the dice come.
    # PLAY_FIRST_TRIES bounds the presses (0: until the time is up); when they are used up
    # without a throw, play_turn returns 3, so that a caller can answer other machines' dialogs
    # (the ready gate waits for them) and come back.
    tries=0
    while :; do
        e2e_key "$w" r
        play_wait_change "$rollgeom" "$WORK/play-roll-before.png" 4
        got=$?
        [ $got = 1 ] && return 0
        [ $got = 0 ] && break
        tries=$((tries + 1))
        [ "${PLAY_FIRST_TRIES:-0}" -gt 0 ] && [ "$tries" -ge "$PLAY_FIRST_TRIES" ] && return 3
        [ $SECONDS -lt $limit ] || e2e_fail "the first throw of the turn did not come"
    done
    while [ $SECONDS -lt $limit ]; do
        throws=$((throws + 1))
        sleep 0.3
        play_window_there "$PLAY_TURN_OVER" && return 0
        play_read_row "$w"
        e2e_log "throw $throws: ${FACES[*]}"
        play_note "throw $throws: ${FACES[*]}"
        case " ${FACES[*]} " in *" 9 "*) e2e_fail "a die on the board could not be read: ${FACES[*]}" ;; esac
        [ -n "$PLAY_ON_THROW" ] && "$PLAY_ON_THROW" "$throws"
        if [ "$PLAY_STAY_AFTER" -gt 0 ] && [ "$throws" -ge "$PLAY_STAY_AFTER" ]; then
            play_note "stay"
            e2e_key "$w" s
            local deadline=$((SECONDS + 3))
            while [ $SECONDS -lt $deadline ]; do
                play_window_there "$PLAY_TURN_OVER" && return 0
                sleep 0.2
            done
        fi
        play_choose
        if [ ${#HOLD[@]} = 0 ]; then
            # Nothing scores: the turn ends with a bust.
            local deadline=$((SECONDS + 15))
            while [ $SECONDS -lt $deadline ]; do
                play_window_there "$PLAY_TURN_OVER" && return 0
                sleep 0.2
            done
            e2e_fail "no die of ${FACES[*]} scores, but the turn did not end"
        fi
        local left
        left=$(play_dice_in_roll)
        [ ${#HOLD[@]} = "$left" ] && PLAY_CARRY=0  # the set is complete: six new dice
        play_note "hold ${HOLD[*]}"
        for s in "${HOLD[@]}"; do
            e2e_click_board "$w" roll "$s"
        done
        e2e_grab "$holdgeom" "$WORK/play-hold-full.png"
        e2e_key "$w" r
        # An accepted throw sets the held dice aside: the hold row is empty again.
        local deadline=$((SECONDS + 15)) done=0
        while [ $SECONDS -lt $deadline ]; do
            play_window_there "$PLAY_TURN_OVER" && return 0
            e2e_grab "$holdgeom" "$WORK/play-hold-now.png"
            if [ "$(e2e_pixel_diff "$WORK/play-hold-empty.png" "$WORK/play-hold-now.png")" = 0 ]; then
                done=1
                break
            fi
            sleep 0.2
        done
        [ $done = 1 ] || e2e_fail "the throw after holding slots ${HOLD[*]} of ${FACES[*]} did not come"
        e2e_wait_region_still "$rollgeom" "$WORK/play-roll-now.png" 10
    done
    e2e_fail "the turn did not end within its time"
}
