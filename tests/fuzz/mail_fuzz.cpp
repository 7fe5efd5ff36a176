// Fuzz target: one record as it arrives from a peer, through the decoder and the dispatch of the
// machine that receives it. The first 560 bytes are the record; a byte after them, when there is
// one, picks the receiver: host or client, the seat whose turn it is, loopback or a connection.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/game.h"
#include "core/hooks.h"
#include "core/random.h"
#include "core/text.h"
#include "net/mail.h"
#include "net/roles.h"

namespace {
void setUpReceiver(uint8_t pick) {
    initGameRecords();
    resetMail();
    seedRandom(1);
    networkAvailable = 1;
    static const char* const machines[MAX_SEATS] = {"\\\\HOST",    "\\\\CLIENT1", "",
                                                    "\\\\CLIENT2", "\\\\HOST",    ""};
    static const int32_t kinds[MAX_SEATS] = {Local, Remote, Computer, Remote, Local, None};
    for (int i = 0; i < MAX_SEATS; ++i) {
        PlayerEntry& p = players[i];
        formatText(p.name, sizeof p.name, "P%d", i);
        p.kind = kinds[i];
        copyText(p.machineName, sizeof p.machineName, machines[i]);
        p.connection = p.kind == Remote ? 100 + i : -1;
        p.diceStyle = i;
        p.score = i * 500;
    }
    seatCount = 5;
    computerCount = 1;
    currentSeat = pick % 5;
    networkGame = 1;
    gameInProgress = (pick & 0x08) ? 0 : 1;  // 0: a New Game dialog is open
    playEnabled = (pick & 0x40) ? 1 : 0;
    const bool client = pick & 0x80;
    isClient = client ? 1 : 0;
    runsGame = client ? 0 : 1;
    hostConnection = client ? 101 : -1;
    copyText(localMachineName, NAME_SIZE, client ? "\\\\CLIENT1" : "\\\\HOST");
    turnState.rollArea = DiceArea{{1, 5, 0, 3, 2, 6}, 5};
    turnState.holdArea = DiceArea{{0, 0, 4, 0, 0, 0}, 1};
    turnState.rolledDice = DiceArea{{1, 5, 4, 3, 2, 6}, 6};
    turnState.setRollNumber = 1;
    turnState.carryFace = -1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(MailMessage)) return 0;
    const uint8_t pick = size > sizeof(MailMessage) ? data[sizeof(MailMessage)] : 0;
    setUpReceiver(pick);
    // Every type reaches its handler, the roles' included; their pauses do not wait.
    setRoleMailHandler(HandleRoleMail);
    mailPause = [](int) {};
    MailMessage m;
    if (!decodeMail(data, sizeof(MailMessage), m)) return 0;
    const int fromLoopback = (pick & 0x20) ? 1 : 0;
    // As ReceiveMail stamps it: the connection of client 1's row (or the host's, on a client).
    m.connection = fromLoopback ? 0 : 101;
    HandleMail(m, fromLoopback);
    // The host's own answers (a selection for a hold) come back through the loopback.
    MailMessage next;
    int loop = 0;
    for (int n = 0; n < 8 && NextMail(next, &loop); ++n) HandleMail(next, loop);
    return 0;
}
