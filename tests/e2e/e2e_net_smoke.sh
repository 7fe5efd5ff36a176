#!/bin/bash
# Three machines on a private network: a host and two clients, each the real program in its own
# network and UTS namespace with its own host name and address, on its own display. Each New
# Game dialog shows its own machine's address beside "Play a Local Game or Host a Network Game
# on  IP:", so the three address labels differ; the machines reach each other across the bridge
# and not through anything else, and each open dialog listens for joiners on port 44461 at its
# machine's address; Cancel ends each program normally.
# Usage: e2e_net_smoke.sh <program> <qd-e2e-rect> <artefact directory>
TEST_NAME=e2e_net_smoke
. "$(dirname "$0")/netlib.sh"
net_setup "$@" 3

for i in 0 1 2; do
    net_start "$i"
done
for i in 0 1 2; do
    net_wait_newgame "$i" 30
    net_check_identity "$i"
done
net_screenshot newgame

e2e_log "the address labels"
for i in 0 1 2; do
    net_geometry "$i" 1015
    e2e_grab "$GEOM" "$WORK/address-$i.png"
    [ "$(net_colours "$WORK/address-$i.png")" -gt 1 ] ||
        e2e_fail "the address label of $(net_role "$i") is empty"
done
for pair in "0 1" "0 2" "1 2"; do
    set -- $pair
    net_same_image "$WORK/address-$1.png" "$WORK/address-$2.png" &&
        e2e_fail "$(net_role "$1") and $(net_role "$2") show the same address label"
done
# The label of the same machine read twice is the same: the comparison above is not noise.
net_geometry 0 1015
e2e_grab "$GEOM" "$WORK/address-0-again.png"
net_same_image "$WORK/address-0.png" "$WORK/address-0-again.png" ||
    e2e_fail "the host's address label changed between two grabs"

e2e_log "the network between the machines"
for pair in "1 0" "2 0" "0 2" "1 2"; do
    set -- $pair
    got=$(net_probe_tcp "$1" "$2" 9)
    [ "$got" != unreachable ] || e2e_fail "$(net_role "$1") cannot reach $(net_role "$2") at ${NET_ADDR[$2]}"
done
# Nothing outside the private network: the machines have no route anywhere else.
ip -n "${NET_NS[1]}" route get 1.1.1.1 >/dev/null 2>&1 &&
    e2e_fail "a client has a route out of the private network"

# Every open New Game dialog in its first mode listens for joiners, and the others reach it at
# its own address.
for pair in "1 0" "2 0" "0 1"; do
    set -- $pair
    got=$(net_probe_tcp "$1" "$2" "$NET_MAIL_PORT")
    [ "$got" = open ] ||
        e2e_fail "$(net_role "$1") finds port $NET_MAIL_PORT of $(net_role "$2") $got, not open"
done
# Whether the dialog offers its second mode yet, for the log: e2e_net_game.sh runs once it does.
if net_has_second_mode 1; then e2e_log "the second mode can be chosen"; else e2e_log "the second mode cannot be chosen"; fi

for i in 0 1 2; do
    net_click "$i" 2
    net_wait_exit "$i" 20
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "$(net_role "$i") ended with code $E2E_EXIT_CODE after Cancel"
done
e2e_log "PASS"
