#!/bin/bash
# Network games between three real programs, each on a machine of its own (netlib.sh): a host
# and two clients.
#
# Game 1: the clients join from their New Game dialogs and are seated on the host; a change of
# the target and of the Two's Rule on the host shows in both waiting rooms; Start; a chat line
# from a client (typed while its opening NextPlayer dialog is still up) and one from the host
# appear once on every machine, in the same order; the game
# is played with a Local seat on each machine and one Computer seat on the host; the second
# client is killed in the middle of its turn: its seat becomes a Computer seat and the game
# goes on to the results on the host and the first client.
# Game 2: all three again; after some turns the host leaves by Game > Exit, and each client
# plays on alone to its own results.
#
# Usage: e2e_net_game.sh <program> <qd-e2e-rect> <artefact directory>
# Runs when the program can host and join (its host listens for joiners and the dialog offers
# the second mode); QD_E2E_NET_GAME=1 runs it regardless, QD_E2E_NET_GAME=0 skips it.
TEST_NAME=e2e_net_game
. "$(dirname "$0")/netlib.sh"
[ "${QD_E2E_NET_GAME:-}" = 0 ] && e2e_skip "QD_E2E_NET_GAME=0"
net_setup "$@" 3

HOST_NAME=Hana
CLIENT_NAMES=("" Cleo Dario)
# Two's Rule on for the whole game (the player must know: 2's never score then).
PLAY_TWOS=1
PLAY_STAY_AFTER=2

same() { net_same_image "$1" "$2"; }

# Starts the three programs with fresh settings files and waits for their New Game dialogs.
start_machines() {
    local i
    rm -f "${NET_SETTINGS[@]}"
    NET_MAIN=()
    NET_CHAT=()
    NET_RESULTS=()
    NET_TURNS=()
    for i in 0 1 2; do net_start "$i"; done
    for i in 0 1 2; do net_wait_newgame "$i" 30; done
}

# The host's seats: row 0 Local with the host's player, row 1 Computer. The joiners take the
# first rows whose None radio is checked: rows 2 and 3.
host_seats() {
    net_name 0 0 "$HOST_NAME"
    net_seat 0 1 computer
}

# Client <i> joins; the host seats it in row <row>: its Remote radio (150 + row) turns checked
# and its name box shows the client's name.
join_and_check_seat() {
    local i=$1 row=$2
    net_geometry 0 $((150 + row)) indicator
    e2e_grab "$GEOM" "$WORK/host-remote-$row-before.png"
    net_geometry 0 $((110 + row))
    e2e_grab "$GEOM" "$WORK/host-name-$row-before.png"
    net_geometry "$i" 1
    e2e_grab "$GEOM" "$WORK/join-button-$i-before.png"
    net_name "$i" 0 "${CLIENT_NAMES[i]}"
    net_join "$i"
    net_step "the host seats $(net_role "$i") in row $row"
    net_wait_control_change 0 "${NET_DIALOG[0]}" NewGame $((150 + row)) \
        "$WORK/host-remote-$row-before.png" 15 "$WORK/host-remote-$row-after.png" indicator
    net_geometry 0 $((110 + row))
    e2e_grab "$GEOM" "$WORK/host-name-$row-after.png"
    same "$WORK/host-name-$row-before.png" "$WORK/host-name-$row-after.png" &&
        e2e_fail "the host's name box $((110 + row)) still shows Player$((row + 1)) after $(net_role "$i") joined"
    # The waiting room: Join is disabled.
    net_geometry "$i" 1
    e2e_grab "$GEOM" "$WORK/join-button-$i-after.png"
    same "$WORK/join-button-$i-before.png" "$WORK/join-button-$i-after.png" &&
        e2e_fail "the Join button of $(net_role "$i") is still enabled in the waiting room"
    e2e_log "$(net_role "$i") is seated in row $row"
}

# The host's choice of 5,000 points and of the Two's Rule reach both waiting rooms: radio 1011
# of each client turns checked (it then looks as 1010 did before) and box 1008 changes.
push_settings() {
    local i
    # The greetings' own pushes (the host's settings as they were) are through first.
    sleep 1
    for i in 1 2; do
        for id in 1010 1011 1008; do
            net_geometry "$i" "$id" indicator
            e2e_grab "$GEOM" "$WORK/client$i-$id-before.png"
        done
    done
    net_step "the host chooses 5,000 points and the Two's Rule; both waiting rooms show it"
    net_target 0 5000
    net_twos 0
    for i in 1 2; do
        net_wait_control_change "$i" "${NET_DIALOG[i]}" NewGame 1011 "$WORK/client$i-1011-before.png" 10 \
            "$WORK/client$i-1011-after.png" indicator
        same "$WORK/client$i-1011-after.png" "$WORK/client$i-1010-before.png" ||
            e2e_fail "radio 1011 of $(net_role "$i") does not look checked after the host's push"
        net_geometry "$i" 1010 indicator
        e2e_grab "$GEOM" "$WORK/client$i-1010-after.png"
        same "$WORK/client$i-1010-after.png" "$WORK/client$i-1011-before.png" ||
            e2e_fail "radio 1010 of $(net_role "$i") still looks checked after the host's push"
        net_wait_control_change "$i" "${NET_DIALOG[i]}" NewGame 1008 "$WORK/client$i-1008-before.png" 10 \
            "$WORK/client$i-1008-after.png" indicator
    done
    net_screenshot waiting-rooms
}

# A chat line from machine <from>: it must appear on every machine of <machines...>, and all of
# them must then show the same list (so none shows it twice or misses an earlier line).
chat_and_check() {
    local from=$1 text=$2 i
    shift 2
    for i in "$@"; do
        net_grab_chat "$i" "$WORK/chat-$i-before.png"
    done
    net_chat "$from" "$text"
    chat_arrives "$from" "$text" "$@"
}

# The second half of chat_and_check: the line sent by <from> shows on every machine of
# <machines...>, against the lists grabbed before it was typed.
chat_arrives() {
    local from=$1 text=$2 i first=
    shift 2
    net_step "\"$text\" from $(net_role "$from") reaches machines $*"
    for i in "$@"; do
        net_chat_window "$i"
        net_wait_control_change "$i" "${NET_CHAT[i]}" GameChat 1016 "$WORK/chat-$i-before.png" 15 \
            "$WORK/chat-$i-after.png"
        if [ -z "$first" ]; then
            first=$i
        else
            same "$WORK/chat-$first-after.png" "$WORK/chat-$i-after.png" ||
                e2e_fail "the chat lists of $(net_role "$first") and $(net_role "$i") differ after \"$text\""
        fi
    done
    # Nothing more comes: a second copy of the line would show a little later.
    sleep 2
    for i in "$@"; do
        net_grab_chat "$i" "$WORK/chat-$i-later.png"
        same "$WORK/chat-$i-after.png" "$WORK/chat-$i-later.png" ||
            e2e_fail "the chat list of $(net_role "$i") changed again after \"$text\""
    done
}

# Kills the second client in the middle of its first turn: one throw, then SIGKILL.
KILLED=0
kill_client_mid_turn() {
    local i=$1
    [ "$i" = 2 ] && [ "$KILLED" = 0 ] || return 1
    net_on 2
    play_row_geometry "${NET_MAIN[2]}" roll
    local rollgeom=$GEOM
    e2e_grab "$rollgeom" "$WORK/kill-roll-before.png"
    e2e_key "${NET_MAIN[2]}" r
    play_wait_change "$rollgeom" "$WORK/kill-roll-before.png" 4 || return 0  # not yet: try again
    net_screenshot before-kill
    net_kill 2
    KILLED=1
    # The host and the first client see the throw, and then the computer finish the turn.
    return 0
}

# --- Game 1 -----------------------------------------------------------------------------------
start_machines
if [ "${QD_E2E_NET_GAME:-}" != 1 ]; then
    net_host_listens && net_has_second_mode 1 ||
        e2e_skip "this program cannot host and join yet (set QD_E2E_NET_GAME=1 to run anyway)"
fi
host_seats
join_and_check_seat 1 2
join_and_check_seat 2 3
net_screenshot seated
push_settings

net_start_game 0
net_step "the game begins on every machine"
# The opening NextPlayer dialog on every machine, and the chat window shown on every machine.
# The dialog holds up its board only: a line typed into the chat while the dialog is still up
# on the sender's machine goes out, and shows everywhere once the dialogs have been answered
# (a machine handles no mail while its dialog opened by mail is up).
for i in 0 1 2; do net_wait_window "$i" '^Welcome to Quorvane Dice!$' 20; done
for i in 0 1 2; do net_grab_chat "$i" "$WORK/chat-$i-before.png"; done
net_chat 1 "hello from cleo"
net_screenshot chat-behind-dialog
for i in 0 1 2; do net_answer_next "$i" 20; done
for i in 0 1 2; do net_main "$i"; net_chat_window "$i"; done
net_screenshot started
chat_arrives 1 "hello from cleo" 0 1 2
chat_and_check 0 "hello from hana" 0 1 2
net_screenshot chat

net_step "game 1 is played; the second client is killed in its first turn"
NET_TURN_HOOK=kill_client_mid_turn
net_play_until_results 900 0 1 2
NET_TURN_HOOK=
[ "$KILLED" = 1 ] || e2e_fail "the second client never had a turn before the results"
[ -n "${NET_RESULTS[0]:-}" ] && [ -n "${NET_RESULTS[1]:-}" ] || e2e_fail "no results on the host or the first client"
[ "${NET_RESULTS[0]}" = "${NET_RESULTS[1]}" ] ||
    e2e_fail "the host shows \"${NET_RESULTS[0]}\", the first client \"${NET_RESULTS[1]}\""
net_screenshot results 0 1
for i in 0 1; do
    net_wait_window "$i" '^And the winner is' 5
    e2e_key "$WIN" alt+d
    net_wait_exit "$i" 20
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "$(net_role "$i") ended with code $E2E_EXIT_CODE after Done For Now"
done

# --- Game 2: the host leaves ------------------------------------------------------------------
net_step "game 2"
start_machines
host_seats
join_and_check_seat 1 2
join_and_check_seat 2 3
net_target 0 5000
# Fresh settings start with the Two's Rule off; the player plays by it, so it is on here too.
net_twos 0
net_start_game 0
for i in 0 1 2; do net_answer_next "$i" 20; done
for i in 0 1 2; do net_main "$i"; net_chat_window "$i"; done

# Some turns are played on every machine, then the host exits between turns.
host_leaves() {
    local i=$1
    [ "$HOST_GONE" = 0 ] || return 1
    local total=$((${NET_TURNS[0]:-0} + ${NET_TURNS[1]:-0} + ${NET_TURNS[2]:-0}))
    [ "$total" -ge 3 ] || return 1
    # Between turns on the host: not while one of its dialogs is open.
    [ -z "$(net_caption 0 '^(Welcome to Quorvane Dice!|Next up .*|And the winner is.*)$')" ] || return 1
    net_screenshot before-host-exit
    net_menu_exit 0
    net_wait_exit 0 20
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the host ended with code $E2E_EXIT_CODE after Game > Exit"
    HOST_GONE=1
    return 0
}
HOST_GONE=0
net_step "game 2 is played; the host leaves after three turns, the clients play on"
NET_TURN_HOOK=host_leaves
net_play_until_results 900 0 1 2
NET_TURN_HOOK=
[ "$HOST_GONE" = 1 ] || e2e_fail "the game ended before the host could leave"
for i in 1 2; do
    [ -n "${NET_RESULTS[i]:-}" ] || e2e_fail "$(net_role "$i") did not play on to the results"
done
net_screenshot results-alone 1 2
for i in 1 2; do
    net_wait_window "$i" '^And the winner is' 5
    e2e_key "$WIN" alt+d
    net_wait_exit "$i" 20
done
e2e_log "PASS"
