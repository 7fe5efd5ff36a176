// Valid mail records of every assigned type, as a peer would send them: the tests' starting point
// for malformed variants and the fuzz target's seed corpus.
#pragma once

#include <cstring>
#include <vector>

#include "core/text.h"
#include "net/mail.h"

namespace testmail {

// Zeros keep their slot but are not counted: {0, 5, 3, 3, 2, 6} leaves dice[0] empty and gives a
// count of 5. The list must not be longer than the dice array, since nothing checks it.
inline DiceArea area(std::initializer_list<int32_t> faces) {
    DiceArea a{};
    int i = 0;
    for (int32_t f : faces) {
        a.dice[i++] = f;
        if (f != 0) ++a.count;
    }
    return a;
}

// A row has to say -1 for no connection, because zero-filling alone would leave 0 there. A caller
// with a live connection sets the handle afterwards.
inline PlayerEntry row(const char* name, int32_t kind, const char* machine, int32_t style = 0) {
    PlayerEntry p{};
    copyText(p.name, sizeof p.name, name);
    p.kind = kind;
    copyText(p.machineName, sizeof p.machineName, machine);
    p.connection = -1;
    p.diceStyle = style;
    return p;
}

// The payload follows the type, and the zero-filled record means that types without a case carry
// all-zero data.
inline MailMessage record(int32_t type, const char* from = "\\\\CLIENT1",
                          const char* to = "\\\\*") {
    MailMessage m{};
    copyText(m.from, sizeof m.from, from);
    copyText(m.to, sizeof m.to, to);
    m.type = type;
    switch (type) {
        case NMT_JOIN: {
            const PlayerEntry p = row("Ann", Local, from, 2);
            std::memcpy(m.data, &p, sizeof p);
            break;
        }
        case NMT_MESSAGE:
            copyText(reinterpret_cast<char*>(m.data), sizeof m.data,
                     "Welcome Ann, waiting for the other players.");
            break;
        case NMT_CHAT:
            copyText(reinterpret_cast<char*>(m.data), sizeof m.data, "good luck");
            break;
        case NMT_STARTGAME:
        case NMT_SEATS: {
            // One row of each kind, then empty seats, so a single table exercises Local, Remote,
            // Computer and None together.
            PlayerEntry t[MAX_SEATS] = {
                row("Hal", Local, "\\\\HOST"), row("Ann", Remote, "\\\\CLIENT1", 2),
                row("Bot", Computer, "", 4),   row("Player4", None, ""),
                row("Player5", None, ""),      row("Player6", None, "")};
            std::memcpy(m.data, t, sizeof t);
            break;
        }
        case NMT_ROLLED: {
            // A fresh throw has all six dice in play, so both areas are equal and holdArea stays
            // empty.
            BoardBlock b{};
            b.rolledDice = area({1, 5, 3, 3, 2, 6});
            b.rollArea = b.rolledDice;
            putBoard(m, b);
            break;
        }
        case NMT_ROLL:
        case NMT_STAY:
        case NMT_STAYED: {
            // Six dice split over the two areas: the 1 has left roll slot 0 for hold slot 0, so
            // the counts are 5 and 1.
            BoardBlock b{};
            b.rollArea = area({0, 5, 3, 3, 2, 6});
            b.holdArea = area({1, 0, 0, 0, 0, 0});
            putBoard(m, b);
            break;
        }
        case NMT_HOLD:
        case NMT_UNHOLD:
        case NMT_SELECTION: {
            BoardBlock b{};
            b.rollArea = area({0, 5, 3, 3, 2, 6});
            b.holdArea = area({1, 0, 0, 0, 0, 0});
            putBoard(m, b);
            break;
        }
        case NMT_SCORE:
            // The target score travels as a code: a client reads 2 as 10000.
            m.data[0] = 2;
            break;
        case NMT_TWOS:
            m.data[0] = 1;
            break;
        default:
            break;
    }
    return m;
}

// Kept by hand, so a new type must be added here as well as to the switch above if it needs a
// payload.
inline std::vector<int32_t> assignedTypes() {
    return {NMT_JOIN, NMT_MESSAGE, NMT_STARTGAME, NMT_ROLLED,    NMT_ROLL,  NMT_STAYED,
            NMT_STAY, NMT_UNHOLD,  NMT_HOLD,      NMT_SELECTION, NMT_READY, NMT_INPROGRESS,
            NMT_EXIT, NMT_ACK,     NMT_SCORE,     NMT_TWOS,      NMT_CHAT,  NMT_SEATS};
}

}  // namespace testmail
