// A client's side of a network game: the host's greeting and settings while it waits in its New
// Game dialog, a refused join, the seats of clients who left, and the host leaving. Also the
// records every machine sends from its menus and dialogs: the exit notice, the ready record and
// chat lines.
#include <algorithm>
#include <cstring>

#include "core/game.h"
#include "core/hooks.h"
#include "core/text.h"
#include "net/hooks.h"
#include "net/netsocket.h"
#include "net/roles.h"

void handleClientMail(MailMessage& record);

namespace {

bool sameText(const char* a, const char* b) {
    return std::strncmp(a, b, NAME_SIZE) == 0;
}

void closeHostConnection() {
    if (hostConnection != -1) closeMailConnection(hostConnection);
    hostConnection = -1;
}

void onMessage(const MailMessage& m) {
    copyText(statusText, STATUS_SIZE, reinterpret_cast<const char*>(m.data));
    gameHooks.drawStatusLine();
}

void onTwos(const MailMessage& m) {
    gameOptions.twosRule = m.data[0] != 0 ? 1 : 0;
    if (gameInProgress != 1) UpdateNewGame(m);
}

void onScore(const MailMessage& m) {
    gameOptions.targetScore = m.data[0] == 1 ? 20000 : (m.data[0] == 2 ? 10000 : 5000);
    if (gameInProgress != 1) UpdateNewGame(m);
}

void onInProgress() {
    if (runsGame != 0) return;
    netHooks.showError("Host Game In Progress",
                       "Sorry but you cannot connect\nto a game already in progress.");
    networkGame = 0;
    runsGame = 1;
    for (PlayerEntry& p : players) {
        if (p.kind == Remote) p.kind = Local;
    }
    // The host will not answer on this connection again.
    closeHostConnection();
    netHooks.joinRefused();
}

// The host left: every seat not played here turns into a computer player run on this machine.
void onHostExit() {
    if (networkGame != 1 || runsGame != 0) return;
    closeHostConnection();
    if (gameInProgress != 1) {
        // Still waiting in the dialog: nothing was started, so there is nothing to play on.
        isClient = 0;
        networkGame = 0;
        netHooks.hostLeftWaiting();
        return;
    }
    runsGame = 1;
    isClient = 0;
    networkGame = 0;
    playEnabled = 1;
    bool currentTaken = false;
    for (int i = 0; i < seatsInPlay(); ++i) {
        PlayerEntry& p = players[i];
        if (sameText(p.machineName, localMachineName) || p.kind == None) continue;
        p.kind = Computer;
        MakeComputerName(p.name);
        if (i == currentSeat) currentTaken = true;
    }
    computerCount = 0;
    for (int i = 0; i < seatsInPlay(); ++i) {
        if (players[i].kind == Computer) ++computerCount;
    }
    if (currentTaken) {
        handTurnToComputer();
        gameHooks.drawNamePlate();
    }
    gameHooks.updateScoreBoard();
}

// The host turned departed clients' seats into Computer seats. Only that change is taken: a
// Remote row becoming a Computer row with the name the host gave it.
void onSeats(const MailMessage& m) {
    PlayerEntry rows[MAX_SEATS];
    std::memcpy(rows, m.data, sizeof rows);
    bool changed = false;
    for (int i = 0; i < seatsInPlay(); ++i) {
        if (players[i].kind != Remote || rows[i].kind != Computer) continue;
        players[i].kind = Computer;
        copyText(players[i].name, sizeof players[i].name, rows[i].name);
        changed = true;
    }
    if (!changed) return;
    computerCount = 0;
    for (int i = 0; i < seatsInPlay(); ++i) {
        if (players[i].kind == Computer) ++computerCount;
    }
    gameHooks.drawNamePlate();
    gameHooks.updateScoreBoard();
    recheckReadyGate();
}

void sendText(const char* text) {
    beginMail(outMail, MAIL_TO_ALL, NMT_CHAT);
    copyText(reinterpret_cast<char*>(outMail.data), sizeof outMail.data, text);
    SendMail(outMail);
}

}  // namespace

void handleClientMail(MailMessage& m) {
    switch (m.type) {
        case NMT_MESSAGE:
            onMessage(m);
            break;
        case NMT_TWOS:
            onTwos(m);
            break;
        case NMT_SCORE:
            onScore(m);
            break;
        case NMT_INPROGRESS:
            onInProgress();
            break;
        case NMT_EXIT:
            onHostExit();
            break;
        case NMT_SEATS:
            onSeats(m);
            break;
        default:
            break;
    }
}

int sendExitNotice() {
    if (networkGame != 1) return 1;
    int sent = 1;
    if (runsGame == 1) {
        beginMail(outMail, MAIL_TO_ALL, NMT_EXIT);
        SendMail(outMail);
    } else {
        beginMail(outMail, hostAddressText, NMT_EXIT);
        sent = SendMailTo(hostConnection, outMail);
    }
    // The program ends next: what the connections have not taken yet goes now or never.
    if (netSocket) netSocket->flush();
    return sent;
}

void sendReady() {
    beginMail(outMail, MAIL_TO_ALL, NMT_READY);
    SendMail(outMail);
}

void sendChatLine(const char* typed) {
    char text[80];
    copyText(text, sizeof text, typed ? typed : "");
    char line[CHAT_NAME_SIZE + sizeof text + 3];
    formatText(line, sizeof line, "<%s> %s", chatName, text);
    sendText(line);
}

void sendChatText(const char* text) {
    sendText(text ? text : "");
}
