# Shared steps of the network end-to-end scripts: N machines (a host and its clients), each the
# real program in a network namespace and a UTS namespace of its own (its own host name, so its
# own machine name, and its own IPv4 address on a private bridge), on an Xvfb display of its own,
# with its own settings file and seed. Builds on lib.sh: every lib.sh step that works on "the"
# display works on the machine chosen last with net_on.
#
# Sourced by each e2e_net_*.sh script; those set TEST_NAME first and call
#   net_setup <program> <qd-e2e-rect> <artefact directory> <machines>
# Machine 0 is the host, 1.. are the clients. Needs root (namespaces); without it, or without
# the tools, the script exits with 77 (skipped).
#
# Settings read from the environment (all optional):
#   NET_SUBNET   first three parts of the addresses (10.77.0): machine i gets <subnet>.(i+1)/24
#   NET_HOSTS    host names of machines 0.. (qdhost qdguest1 qdguest2 qdguest3 ...)
#   NET_SEED     seed of machine 0 (11); machine i gets NET_SEED + i
#   QD_E2E_DISPLAYS  "first last": the X display numbers tried (from lib.sh)
#
# The layout: a "switch" namespace holds the bridge br0; machine i's namespace holds eth0, one
# end of a veth pair whose other end (m<i>) is a port of br0. Nothing is added to the network of
# the machine the test runs on, so no firewall or forwarding rule of it is involved. The X server
# runs outside the namespaces; the program reaches it through the socket file in /tmp/.X11-unix
# (the abstract socket is per network namespace and so not reachable from inside).
#
# Per machine i afterwards: NET_NS[i], NET_HOST[i], NET_ADDR[i], NET_DISP[i] (":n"),
# NET_SETTINGS[i], NET_SEEDS[i], NET_PID[i] (the program, once started), NET_LOG[i].

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/playlib.sh"

NET_COUNT=0
NET_ID=
NET_SWITCH=
NET_CUR=
NET_NS=()
NET_HOST=()
NET_ADDR=()
NET_DISP=()
NET_DISPNUM=()
NET_SETTINGS=()
NET_SEEDS=()
NET_PID=()
NET_LOG=()
NET_RUNTIME=()
NET_MADE_NS=()

# Names the step a script is at: logged now, and named again by a failure.
NET_STEP=
net_step() {
    NET_STEP=$*
    e2e_log "$*"
}

# A role name for logs and file names: host, client1, client2 ...
net_role() { if [ "$1" = 0 ]; then echo host; else echo "client$1"; fi; }

net_setup() {
    PROGRAM=$1
    RECT_TOOL=$2
    ARTEFACTS=$3
    NET_COUNT=${4:-3}
    local tool i
    for tool in Xvfb xdotool xdpyinfo import compare convert ip unshare nsenter; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed (scripts/install-deps.sh --tests)"
    done
    [ "$(id -u)" = 0 ] || e2e_skip "network namespaces need root"
    [ -x "$PROGRAM" ] || { echo "FAIL: no program at $PROGRAM"; exit 1; }
    [ -x "$RECT_TOOL" ] || { echo "FAIL: no helper at $RECT_TOOL"; exit 1; }
    [ "$NET_COUNT" -ge 2 ] && [ "$NET_COUNT" -le 6 ] || { echo "FAIL: 2 to 6 machines, not $NET_COUNT"; exit 1; }
    mkdir -p "$ARTEFACTS"
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/qd-$TEST_NAME.XXXXXX")
    trap net_cleanup EXIT
    trap 'e2e_fail "interrupted"' INT TERM
    # Names carry this shell's PID so that runs side by side never meet.
    NET_ID=qdn$$
    net_make_network
    local hosts=(${NET_HOSTS:-qdhost qdguest1 qdguest2 qdguest3 qdguest4 qdguest5})
    for ((i = 0; i < NET_COUNT; ++i)); do
        NET_HOST[i]=${hosts[i]:-qdmachine$i}
        NET_SEEDS[i]=$((${NET_SEED:-11} + i))
        NET_SETTINGS[i]=$WORK/$(net_role "$i").ini
        NET_RUNTIME[i]=$WORK/runtime-$i
        NET_LOG[i]=$WORK/program-$(net_role "$i").log
        mkdir -p "${NET_RUNTIME[i]}"
        chmod 700 "${NET_RUNTIME[i]}"
        e2e_start_xvfb
        NET_DISP[i]=$DISPLAY
        NET_DISPNUM[i]=$E2E_DISPLAY_NUM
        net_check_display "$i"
    done
    E2E_DISPLAY_NUM=
    e2e_log "$NET_COUNT machines: $(for ((i = 0; i < NET_COUNT; ++i)); do
        printf '%s=%s/%s on %s  ' "$(net_role "$i")" "${NET_HOST[i]}" "${NET_ADDR[i]}" "${NET_DISP[i]}"
    done)"
}

# The switch namespace with its bridge, then one namespace per machine on it. A failure before
# the first machine is up means this system gives us no namespaces: the test is skipped.
net_make_network() {
    local i subnet=${NET_SUBNET:-10.77.0} err=$WORK/ip.err
    NET_SWITCH=${NET_ID}sw
    if ! ip netns add "$NET_SWITCH" 2>"$err"; then
        e2e_skip "cannot create a network namespace: $(cat "$err")"
    fi
    NET_MADE_NS+=("$NET_SWITCH")
    if ! ip -n "$NET_SWITCH" link add br0 type bridge 2>"$err" ||
        ! ip -n "$NET_SWITCH" link set br0 up 2>"$err"; then
        e2e_skip "cannot create a bridge: $(cat "$err")"
    fi
    for ((i = 0; i < NET_COUNT; ++i)); do
        NET_NS[i]=${NET_ID}m$i
        NET_ADDR[i]=$subnet.$((i + 1))
        ip netns add "${NET_NS[i]}" 2>"$err" || e2e_skip "cannot create a network namespace: $(cat "$err")"
        NET_MADE_NS+=("${NET_NS[i]}")
        if ! ip -n "${NET_NS[i]}" link add eth0 type veth peer name "m$i" netns "$NET_SWITCH" 2>"$err"; then
            e2e_skip "cannot create a veth pair: $(cat "$err")"
        fi
        ip -n "$NET_SWITCH" link set "m$i" master br0 up 2>"$err" &&
            ip -n "${NET_NS[i]}" link set lo up 2>"$err" &&
            ip -n "${NET_NS[i]}" addr add "${NET_ADDR[i]}/24" dev eth0 2>"$err" &&
            ip -n "${NET_NS[i]}" link set eth0 up 2>"$err" ||
            e2e_fail "cannot set up the network of machine $i: $(cat "$err")"
    done
    # The address is usable once duplicate address detection (IPv6 only) and the carrier are
    # settled; for IPv4 the link being up is enough, but wait for it.
    local deadline=$((SECONDS + 10))
    for ((i = 0; i < NET_COUNT; ++i)); do
        until ip -n "${NET_NS[i]}" link show eth0 | grep -q 'state UP'; do
            [ $SECONDS -lt $deadline ] || e2e_fail "eth0 of machine $i did not come up"
            sleep 0.1
        done
    done
}

# Runs a command inside machine <i>'s namespaces (network, and a UTS namespace with its host
# name) in the foreground: net_exec <i> <command...>
net_exec() {
    local i=$1
    shift
    ip netns exec "${NET_NS[i]}" unshare --uts -- sh -c 'hostname "$0" && exec "$@"' "${NET_HOST[i]}" "$@"
}

# The program's display must answer from inside the machine's namespace, where only the socket
# file leads to it.
net_check_display() {
    local i=$1
    net_exec "$i" env DISPLAY="${NET_DISP[i]}" xdpyinfo >/dev/null 2>"$WORK/xdpyinfo-$i.err" ||
        e2e_fail "display ${NET_DISP[i]} does not answer inside ${NET_NS[i]}: $(head -c 300 "$WORK/xdpyinfo-$i.err")"
}

# Makes machine <i> the one lib.sh's steps act on: its display, its program and its log.
net_on() {
    NET_CUR=$1
    export DISPLAY=${NET_DISP[$1]}
    E2E_DISPLAY_NUM=${NET_DISPNUM[$1]}
    E2E_PROG_PID=${NET_PID[$1]:-}
    E2E_PROG_LOG=${NET_LOG[$1]}
    SETTINGS=${NET_SETTINGS[$1]}
}

# Starts the program on machine <i>: net_start <i> [VAR=value ...]. The variables go to the
# program's environment after the machine's own (so a script may override the seed).
net_start() {
    local i=$1
    shift
    # The program runs directly under the namespace tools, which exec it: $! is its own PID.
    ip netns exec "${NET_NS[i]}" unshare --uts -- sh -c 'hostname "$0" && exec "$@"' "${NET_HOST[i]}" \
        env DISPLAY="${NET_DISP[i]}" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="${NET_RUNTIME[i]}" \
        QUORVANE_SETTINGS="${NET_SETTINGS[i]}" QUORVANE_NO_BANNER_PAUSE=1 \
        QUORVANE_SEED="${NET_SEEDS[i]}" "$@" "$PROGRAM" >>"${NET_LOG[i]}" 2>&1 &
    NET_PID[i]=$!
    E2E_PIDS+=("${NET_PID[i]}")
    e2e_log "$(net_role "$i") started (pid ${NET_PID[i]}, ${NET_HOST[i]}, ${NET_ADDR[i]}, ${NET_DISP[i]})"
    net_on "$i"
}

# Checks that the program of machine <i> sees its own host name and address.
net_check_identity() {
    local i=$1 pid=${NET_PID[$1]} name addr
    name=$(nsenter -t "$pid" -u hostname 2>/dev/null)
    [ "$name" = "${NET_HOST[i]}" ] || e2e_fail "$(net_role "$i") runs with host name \"$name\", not ${NET_HOST[i]}"
    addr=$(nsenter -t "$pid" -n ip -4 -o addr show scope global 2>/dev/null | awk '{print $4}' | head -n 1)
    [ "$addr" = "${NET_ADDR[i]}/24" ] || e2e_fail "$(net_role "$i") has address \"$addr\", not ${NET_ADDR[i]}/24"
}

# Waits up to <seconds> for machine <i>'s program to end; sets E2E_EXIT_CODE.
net_wait_exit() {
    net_on "$1"
    e2e_wait_program_exit "$2"
    NET_PID[$1]=
}

# Ends machine <i>'s program at once, as a machine that crashes or loses its power would:
# SIGKILL, so the program sends nothing more.
net_kill() {
    local i=$1 pid=${NET_PID[$1]}
    [ -n "$pid" ] || return 0
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    NET_PID[i]=
    e2e_log "$(net_role "$i") killed (pid $pid)"
}

# Cuts machine <i> off the network without ending its program (its cable pulled).
net_unplug() { ip -n "$NET_SWITCH" link set "m$1" down; e2e_log "$(net_role "$1") unplugged"; }
net_plug() { ip -n "$NET_SWITCH" link set "m$1" up; e2e_log "$(net_role "$1") plugged in"; }

# Screenshot of every machine (or of the machines named after the tag):
# <test>-<role>-<tag>.png in the artefact directory.
net_screenshot() {
    local tag=$1 i
    shift
    local which=("$@")
    [ ${#which[@]} -gt 0 ] || which=($(seq 0 $((NET_COUNT - 1))))
    for i in "${which[@]}"; do
        [ -n "${NET_DISP[i]:-}" ] || continue
        import -display "${NET_DISP[i]}" -window root "$ARTEFACTS/$TEST_NAME-$(net_role "$i")${tag:+-$tag}.png" 2>/dev/null
    done
    e2e_log "screenshots $tag of machines ${which[*]}"
}

# lib.sh's failure, for every machine: the windows and the end of the log of each, a screenshot
# of each.
e2e_fail() {
    local i
    echo "FAIL: $*"
    [ -n "$NET_STEP" ] && echo "at the step: $NET_STEP"
    for ((i = 0; i < NET_COUNT; ++i)); do
        [ -n "${NET_DISP[i]:-}" ] || continue
        echo "Machine $i ($(net_role "$i"), ${NET_HOST[i]}, ${NET_ADDR[i]}, ${NET_DISP[i]}) windows:"
        DISPLAY=${NET_DISP[i]} e2e_list_windows
        if [ -s "${NET_LOG[i]:-}" ]; then
            echo "  program output:"
            tail -n 20 "${NET_LOG[i]}" | sed 's/^/    /'
        fi
    done
    E2E_FAILED=1
    [ -n "${NET_DISP[0]:-}" ] && net_screenshot failure
    exit 1
}

# Ends what this script started and nothing else: its own PIDs (programs first, displays last),
# then the namespaces it made, which takes their veth pairs and the bridge with them.
net_cleanup() {
    local code=$? pid ns i
    if [ "$E2E_FAILED" = 0 ] && [ "$code" != 0 ] && [ "$code" != 77 ] && [ -n "${NET_DISP[0]:-}" ]; then
        net_screenshot failure
    fi
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; --i)); do
        pid=${E2E_PIDS[i]}
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
            kill -9 "$pid" 2>/dev/null
        fi
        wait "$pid" 2>/dev/null
    done
    for ((i = ${#NET_MADE_NS[@]} - 1; i >= 0; --i)); do
        ns=${NET_MADE_NS[i]}
        ip netns del "$ns" 2>/dev/null || echo "note: namespace $ns could not be removed"
    done
    if [ "$code" = 0 ] || [ "$code" = 77 ]; then rm -rf "$WORK"; else echo "work files kept in $WORK"; fi
    exit "$code"
}

# ---------------------------------------------------------------------------------------------
# Steps on one machine's windows. Each takes the machine first and acts on its display.

# First start of a settings file: the help opens; put it aside, then wait for the New Game
# dialog. Sets NET_DIALOG[i].
NET_DIALOG=()
net_wait_newgame() {
    local i=$1
    net_on "$i"
    e2e_move_help_aside "${2:-20}"
    e2e_wait_window '^New Game of Quorvane Dice$' "${2:-20}"
    NET_DIALOG[i]=$WIN
}

# Clicks control <id> of the New Game dialog of machine <i> ("indicator" or "centre").
net_click() {
    net_on "$1"
    e2e_click_control "${NET_DIALOG[$1]}" NewGame "$2" "${3:-centre}"
}

# Replaces the text of an edit box of the New Game dialog: net_type <i> <id> <text>.
net_type() {
    net_click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 40 -- "$3"
    sleep 0.3
}

# The second mode ("Connect to a Remote Game on", radio 161), the host's address in box 163,
# and Join: net_join <client> [address, default the host's].
net_join() {
    local i=$1 address=${2:-${NET_ADDR[0]}}
    net_step "$(net_role "$i") joins $address"
    net_geometry "$i" 161 indicator
    local geometry=$GEOM
    e2e_grab "$geometry" "$WORK/join-161-before.png"
    net_click "$i" 161 indicator
    e2e_grab "$geometry" "$WORK/join-161-after.png"
    net_same_image "$WORK/join-161-before.png" "$WORK/join-161-after.png" &&
        e2e_fail "radio 161 of $(net_role "$i") cannot be checked: the dialog offers no second mode"
    net_type "$i" 163 "$address"
    net_click "$i" 1
}

# A seat row's name: net_name <i> <row 0..5> <name>.
net_name() { net_type "$1" $((110 + $2)) "$3"; }

# A seat row's kind: net_seat <i> <row> none|computer|local.
net_seat() {
    local base
    case $3 in
        none) base=120 ;;
        computer) base=130 ;;
        local) base=140 ;;
        *) e2e_fail "no seat kind $3" ;;
    esac
    net_click "$1" $((base + $2)) indicator
}

# Target and Two's Rule: net_target <i> 20000|10000|5000; net_twos <i> (toggles box 1008).
net_target() {
    case $2 in
        20000) net_click "$1" 1009 indicator ;;
        10000) net_click "$1" 1010 indicator ;;
        5000) net_click "$1" 1011 indicator ;;
        *) e2e_fail "no target $2" ;;
    esac
}
net_twos() { net_click "$1" 1008 indicator; }

# Start (button 1) on the host.
net_start_game() { e2e_log "$(net_role "$1") presses Start"; net_click "$1" 1; }

# Sets GEOM (screen WxH+X+Y) of a control of machine <i>'s New Game dialog, as lib.sh's
# e2e_control_geometry: net_geometry <i> <id> [whole|indicator].
net_geometry() {
    net_on "$1"
    e2e_control_geometry "${NET_DIALOG[$1]}" NewGame "$2" "${3:-whole}"
}

# Grabs a control of a window of machine <i> into <file>:
# net_grab_control <i> <window> <template> <id> <file> [whole|indicator].
net_grab_control() {
    net_on "$1"
    e2e_control_geometry "$2" "$3" "$4" "${6:-whole}"
    e2e_grab "$GEOM" "$5"
}

# 0 (true) when two images are the same, pixel for pixel.
net_same_image() { [ "$(e2e_pixel_diff "$1" "$2")" = 0 ]; }

# Waits up to <seconds> until a control of machine <i>'s window differs from <reference>, then
# until it holds still; the settled grab is left in <out>:
# net_wait_control_change <i> <window> <template> <id> <reference> <seconds> <out> [part].
net_wait_control_change() {
    net_on "$1"
    e2e_control_geometry "$2" "$3" "$4" "${8:-whole}"
    e2e_wait_region_change "$GEOM" "$5" "$6" "$7"
}

# Waits up to <seconds> for a window of machine <i> whose caption matches; sets WIN.
net_wait_window() { net_on "$1"; e2e_wait_window "$2" "$3"; }
net_wait_window_gone() { net_on "$1"; e2e_wait_window_gone "$2" "$3"; }

# The caption of machine <i>'s first visible window that matches <pattern>, or "" (no wait).
net_caption() {
    local w
    w=$(DISPLAY=${NET_DISP[$1]} xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1)
    [ -n "$w" ] && DISPLAY=${NET_DISP[$1]} xdotool getwindowname "$w" 2>/dev/null
}

# The captions of every visible window of machine <i>, one a line.
net_captions() {
    local w
    for w in $(DISPLAY=${NET_DISP[$1]} xdotool search --onlyvisible --name '.' 2>/dev/null); do
        DISPLAY=${NET_DISP[$1]} xdotool getwindowname "$w" 2>/dev/null
    done
}

# The NextPlayer dialog of machine <i> ("Welcome to Quorvane Dice!" at the start of a game,
# "Next up <name>" between turns): waits up to <seconds>, answers OK, and leaves its caption in
# NET_NEXT_CAPTION.
net_answer_next() {
    local i=$1 seconds=${2:-30}
    net_wait_window "$i" '^(Welcome to Quorvane Dice!|Next up .*)$' "$seconds"
    NET_NEXT_CAPTION=$(xdotool getwindowname "$WIN")
    e2e_log "$(net_role "$i"): \"$NET_NEXT_CAPTION\" answered"
    e2e_key "$WIN" Return
    e2e_wait_window_gone "^${NET_NEXT_CAPTION//[.!]/.}\$" 10
}

# The main window of machine <i>; sets NET_MAIN[i].
NET_MAIN=()
net_main() {
    net_wait_window "$1" '^Quorvane Dice$' "${2:-10}"
    NET_MAIN[$1]=$WIN
}

# Roll (R) and Stay (S) on machine <i>'s board, and a click on a die slot:
# net_roll <i>; net_stay <i>; net_click_die <i> roll|hold <slot>.
net_roll() { net_on "$1"; e2e_key "${NET_MAIN[$1]}" r; }
net_stay() { net_on "$1"; e2e_key "${NET_MAIN[$1]}" s; }
net_click_die() {
    net_on "$1"
    e2e_focus "${NET_MAIN[$1]}"
    e2e_click_board "${NET_MAIN[$1]}" "$2" "$3"
}

# Game > Exit on machine <i> (the program sends its farewell and ends).
net_menu_exit() {
    net_on "$1"
    e2e_key "${NET_MAIN[$1]}" alt+g
    e2e_key "${NET_MAIN[$1]}" x
}

# The chat window of machine <i>; sets NET_CHAT[i]. It is moved to the right of the score
# board, where it covers neither the board nor the help.
NET_CHAT=()
net_chat_window() {
    net_wait_window "$1" '^Quorvane Dice Chat$' "${2:-10}"
    NET_CHAT[$1]=$WIN
    xdotool windowmove "$WIN" 960 300
    sleep 0.2
}

# Types a line into machine <i>'s chat box (1017) and presses Send (1).
net_chat() {
    local i=$1
    net_chat_window "$i"
    e2e_log "$(net_role "$i") says \"$2\""
    e2e_click_control "${NET_CHAT[i]}" GameChat 1017
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 40 -- "$2"
    sleep 0.2
    e2e_click_control "${NET_CHAT[i]}" GameChat 1
}

# Grabs machine <i>'s chat list (1016) into <file>.
net_grab_chat() {
    net_chat_window "$1"
    net_grab_control "$1" "${NET_CHAT[$1]}" GameChat 1016 "$2"
}

# The status line under machine <i>'s board into <file> (once it holds still).
net_grab_status() {
    net_on "$1"
    e2e_board_geometry "${NET_MAIN[$1]}" status
    e2e_wait_region_still "$GEOM" "$2" 10
}

# Whether machine <from> reaches TCP <port> of machine <to> across the bridge: prints "open"
# (something listens), "refused" (the machine answered, nothing listens) or "unreachable" (no
# answer within 3 s).
net_probe_tcp() {
    local from=$1 to=$2 port=$3 out
    out=$(ip netns exec "${NET_NS[from]}" timeout 3 bash -c \
        "exec 3<>/dev/tcp/${NET_ADDR[to]}/$port && echo open" 2>&1)
    case $out in
        *open*) echo open ;;
        *refused*) echo refused ;;
        *) echo unreachable ;;
    esac
}

# Number of colours in an image: 1 for an empty (uniform) control.
net_colours() { convert "$1" -format '%k' info: 2>/dev/null; }

# Whether machine <i>'s New Game dialog offers its second mode: a click on radio 161 checks it
# (the program enables it only once it can join a host). Leaves the dialog in the first mode.
net_has_second_mode() {
    local i=$1 before=$WORK/probe-161-before.png after=$WORK/probe-161-after.png
    net_geometry "$i" 161 indicator
    local geometry=$GEOM
    e2e_grab "$geometry" "$before"
    net_click "$i" 161 indicator
    e2e_grab "$geometry" "$after"
    net_same_image "$before" "$after" && return 1
    net_click "$i" 160 indicator
    return 0
}

# Whether the host listens for joiners while its New Game dialog is open (port 44461).
NET_MAIL_PORT=44461
net_host_listens() { [ "$(net_probe_tcp 1 0 "$NET_MAIL_PORT")" = open ]; }

# Plays on the machines given until each shows its results ("And the winner is ..."), at most
# <seconds>: answers every NextPlayer dialog, and plays the turn of every machine whose Roll
# button is enabled with playlib.sh's player.
#   net_play_until_results <seconds> <machine...>
# NET_TURN_HOOK, when set, names a function called with the machine before each of its turns;
# when it returns 0 it has dealt with the turn itself (and may have ended machines: the loop
# goes on with those that still run). NET_RESULTS[i] is the results caption of machine i.
NET_RESULTS=()
NET_TURNS=()
net_play_until_results() {
    local seconds=$1 deadline=$(($1 + SECONDS)) i w busy left
    shift
    local machines=("$@")
    while :; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the game did not reach the results within $seconds s"
        left=0
        for i in "${machines[@]}"; do
            [ -n "${NET_PID[i]}" ] || continue
            [ -n "${NET_RESULTS[i]:-}" ] && continue
            left=1
            net_on "$i"
            kill -0 "${NET_PID[i]}" 2>/dev/null || e2e_fail "$(net_role "$i") ended during the game"
            w=$(xdotool search --onlyvisible --name '^And the winner is' 2>/dev/null | head -n 1)
            if [ -n "$w" ]; then
                NET_RESULTS[i]=$(xdotool getwindowname "$w")
                e2e_log "$(net_role "$i"): \"${NET_RESULTS[i]}\""
                continue
            fi
            w=$(xdotool search --onlyvisible --name '^(Welcome to Quorvane Dice!|Next up .*)$' 2>/dev/null | head -n 1)
            if [ -n "$w" ]; then
                e2e_log "$(net_role "$i"): \"$(xdotool getwindowname "$w")\""
                e2e_key "$w" Return
                continue
            fi
            [ -n "${NET_MAIN[i]:-}" ] || net_main "$i"
            if play_roll_enabled "${NET_MAIN[i]}"; then
                if [ -n "${NET_TURN_HOOK:-}" ] && "$NET_TURN_HOOK" "$i"; then continue; fi
                net_on "$i"
                # One press at a time: while this machine waits for the others' ready records
                # its Roll does nothing, and the others' dialogs are answered in this loop.
                if PLAY_FIRST_TRIES=1 play_turn "${NET_MAIN[i]}" 120; then
                    NET_TURNS[i]=$((${NET_TURNS[i]:-0} + 1))
                    e2e_log "$(net_role "$i") played turn ${NET_TURNS[i]}"
                fi
            fi
        done
        [ $left = 1 ] || return 0
        sleep 0.2
    done
}

# True when a control looks the same on two machines (same text, same state): the displays
# have the same size and fonts, so equal texts draw equal pixels.
#   net_same_control <i> <window on i> <j> <window on j> <template> <id> [whole|indicator]
net_same_control() {
    net_grab_control "$1" "$2" "$5" "$6" "$WORK/same-a.png" "${7:-whole}"
    net_grab_control "$3" "$4" "$5" "$6" "$WORK/same-b.png" "${7:-whole}"
    net_same_image "$WORK/same-a.png" "$WORK/same-b.png"
}
