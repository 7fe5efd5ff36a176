// The host's side of a network game: joiners seated into the open New Game dialog and greeted,
// the settings pushed to them, the start of the game, clients' requests turned into broadcasts,
// and a departed client's seat handed to the computer player. Also the dispatch of every record
// that only one role handles.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/computer.h"
#include "core/engine.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/soundevents.h"
#include "core/text.h"
#include "net/hooks.h"
#include "net/netsocket.h"
#include "net/roles.h"
#include "platform/platform.h"

char chatName[CHAT_NAME_SIZE] = "";
void (*mailPause)(int ms) = plat::sleepMs;

void handleClientMail(MailMessage& record);  // client.cpp

namespace {

bool sameText(const char* a, const char* b) {
    return std::strncmp(a, b, NAME_SIZE) == 0;
}

void sendOrTell(int32_t connection, const MailMessage& record, const char* failure) {
    if (!SendMailTo(connection, record)) netHooks.showError("SENDMAIL ERROR", failure);
}

// A connection the host is done with: what was queued for it goes out first, as far as the
// connection takes it now.
void letGo(int32_t connection) {
    if (netSocket) netSocket->flush();
    closeMailConnection(connection);
}

void onJoin(const MailMessage& m) {
    const int32_t c = m.connection;
    if (gameInProgress == 1) {
        beginMail(outMail, m.from, NMT_INPROGRESS);
        sendOrTell(c, outMail, "Can not send mail. [NMT_JOIN]");
        letGo(c);
        return;
    }
    // A join without a machine name, in this machine's name or in the name of a machine that
    // has a seat already gets no seat and no answer; its connection is closed.
    if (m.from[0] == '\0' || sameText(m.from, localMachineName) || machineHasRemoteSeat(m.from)) {
        ++mailDroppedCount;
        letGo(c);
        return;
    }
    netHooks.joinerArriving(chatName, sizeof chatName);
    UpdateNewGame(m);
    gameHooks.playSound(SOUND_PLAYER_JOINED);
}

void onRoll(const MailMessage& m) {
    if (!playEnabled) return;  // no turn is open on the host yet
    const BoardBlock b = boardOf(m);
    turnState.rollArea = b.rollArea;
    turnState.holdArea = b.holdArea;
    turnState.setAside = b.setAside;
    throwDice(diceToThrow());
    beginMail(outMail, MAIL_TO_ALL, NMT_ROLLED);
    putBoard(outMail, boardForType(NMT_ROLLED));
    SendMail(outMail);
}

void onStay() {
    if (!playEnabled) return;
    beginMail(outMail, MAIL_TO_ALL, NMT_STAYED);
    putBoard(outMail, boardForType(NMT_STAYED));
    SendMail(outMail);
}

void onAck() {
    const PlayerEntry* p = currentPlayer();
    if (p && p->kind == Computer && pendingAcks > 0) --pendingAcks;
}

int remoteRowOf(int32_t connection, int rows) {
    for (int i = 0; i < rows; ++i) {
        if (players[i].kind == Remote && players[i].connection == connection) return i;
    }
    return -1;
}

void recountSeats() {
    computerCount = 0;
    networkGame = 0;
    for (int i = 0; i < seatsInPlay(); ++i) {
        if (players[i].kind == Computer) ++computerCount;
        if (players[i].kind == Remote) networkGame = 1;
    }
}

// A client left, by its NMT_EXIT or by dropping its connection.
void onClientExit(const MailMessage& m) {
    const int32_t c = m.connection;
    if (gameInProgress == 0) {
        // Seated in a dialog that is still open: the seat is simply free again.
        const int row = remoteRowOf(c, MAX_SEATS);
        if (row >= 0 && netHooks.joinerLeft(row)) {
            closeMailConnection(c);
            return;
        }
    }
    if (!networkGame) {
        closeMailConnection(c);
        return;
    }
    const int row = remoteRowOf(c, seatsInPlay());
    closeMailConnection(c);
    if (row < 0) return;
    const bool wasCurrent = row == currentSeat;
    players[row].kind = Computer;
    MakeComputerName(players[row].name);
    recountSeats();
    if (wasCurrent) {
        handTurnToComputer();
        gameHooks.drawNamePlate();
    }
    gameHooks.updateScoreBoard();
    // The other clients learn it too, or their ready gates would wait for a player who has gone.
    beginMail(outMail, MAIL_TO_ALL, NMT_SEATS);
    std::memcpy(outMail.data, players, sizeof players);
    SendMailToOthers(outMail);
    recheckReadyGate();
}

void greet(int32_t connection, const PlayerEntry& row) {
    beginMail(outMail, row.machineName, NMT_MESSAGE);
    char text[STATUS_SIZE + NAME_SIZE];
    formatText(text, sizeof text, "Welcome %.19s, waiting for the other players.", row.name);
    copyText(reinterpret_cast<char*>(outMail.data), sizeof outMail.data, text);
    sendOrTell(connection, outMail, "Can not send mail. [UpdateNewGame NMT_MESSAGE]");
    mailPause(MAIL_PAUSE_MS);
    beginMail(outMail, row.machineName, NMT_TWOS);
    outMail.data[0] = gameOptions.twosRule ? 1 : 0;
    sendOrTell(connection, outMail, "Can not send mail. [UpdateNewGame MNT_TWOS]");
    mailPause(MAIL_PAUSE_MS);
    beginMail(outMail, row.machineName, NMT_SCORE);
    outMail.data[0] = scoreByte(gameOptions.targetScore);
    sendOrTell(connection, outMail, "Can not send mail. [UpdateNewGame NMT_SCORE]");
}

}  // namespace

int machineHasRemoteSeat(const char* machine) {
    for (const PlayerEntry& p : players) {
        if (p.kind == Remote && sameText(p.machineName, machine)) return 1;
    }
    return 0;
}

int MachineHasRemoteSeat() {
    return machineHasRemoteSeat(inMail.from);
}

void MakeComputerName(char* name) {
    char reversed[NAME_SIZE] = {};
    const size_t n = strnlen(name, NAME_SIZE - 1);
    for (size_t i = 0; i < n; ++i)
        reversed[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[n - 1 - i])));
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || reversed[i - 1] == ' ')
            reversed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(reversed[i])));
    }
    std::memcpy(name, reversed, NAME_SIZE);
}

void handTurnToComputer() {
    clearComputerQueue();
    if (turnState.rollArea.count == 0) {
        queueComputerRoll();
        return;
    }
    if (turnState.bustFlag == 1) return;
    queueComputerMove();
}

unsigned char scoreByte(int32_t target) {
    if (target == 20000) return 1;
    if (target == 10000) return 2;
    return 3;
}

void UpdateNewGame(const MailMessage& m) {
    // The host's settings reach a waiting client on its connection to the host; everything else
    // here is a joiner at this machine's dialog.
    if (hostConnection != -1 && m.connection == hostConnection) {
        netHooks.mirrorSettings();
        return;
    }
    if (machineHasRemoteSeat(m.from)) return;  // this machine has its seat already
    const int seat = netHooks.firstOpenSeat();
    // No seat free: no answer; the joiner waits (for a bounded time) in case one comes free.
    if (seat < 0 || seat >= MAX_SEATS) return;
    PlayerEntry joiner;
    std::memcpy(&joiner, m.data, sizeof joiner);
    PlayerEntry& row = players[seat];
    char name[NAME_SIZE];
    copyText(name, sizeof name, joiner.name);
    copyText(row.name, sizeof row.name, name);
    row.diceStyle = joiner.diceStyle;
    row.kind = Remote;
    row.connection = m.connection;
    copyText(row.machineName, sizeof row.machineName, m.from);
    takeWaitingConnection(m.connection);
    netHooks.seatJoined(seat);
    greet(m.connection, row);
}

void pushSetting(int32_t type) {
    beginMail(outMail, MAIL_TO_ALL, type);
    outMail.data[0] =
        type == NMT_TWOS ? (gameOptions.twosRule ? 1 : 0) : scoreByte(gameOptions.targetScore);
    runsGame = 1;
    SendMailToOthers(outMail);
    runsGame = 0;
}

void sendStartSequence() {
    beginMail(outMail, MAIL_TO_ALL, NMT_TWOS);
    outMail.data[0] = gameOptions.twosRule ? 1 : 0;
    SendMailToOthers(outMail);
    mailPause(MAIL_PAUSE_MS);
    beginMail(outMail, MAIL_TO_ALL, NMT_SCORE);
    outMail.data[0] = scoreByte(gameOptions.targetScore);
    SendMailToOthers(outMail);
    mailPause(MAIL_PAUSE_MS);
    beginMail(outMail, MAIL_TO_ALL, NMT_STARTGAME);
    std::memcpy(outMail.data, players, sizeof players);
    SendMail(outMail);
}

void HandleRoleMail(MailMessage& m) {
    if (m.type == NMT_CHAT) {
        // Lines end within the record (the decoder saw to it); the list shows 111 at most.
        char line[112];
        copyText(line, sizeof line, reinterpret_cast<const char*>(m.data));
        netHooks.addChatLine(line);
        return;
    }
    if (handlingLoopbackMail()) return;  // the host's own exit, or a type it sends to clients
    const bool fromHost = hostConnection != -1 && m.connection == hostConnection;
    if (fromHost) {
        handleClientMail(m);
        return;
    }
    switch (m.type) {
        case NMT_JOIN:
            onJoin(m);
            break;
        case NMT_ROLL:
            onRoll(m);
            break;
        case NMT_STAY:
            onStay();
            break;
        case NMT_ACK:
            onAck();
            break;
        case NMT_EXIT:
            onClientExit(m);
            break;
        default:
            break;
    }
}
