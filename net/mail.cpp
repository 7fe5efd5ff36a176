// Mail between the machines of a network game: every received record is checked once here before
// anything of it is applied, relayed or answered; the host decides who a client's record is from.
#include "net/mail.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/text.h"
#include "net/hooks.h"
#include "net/netsocket.h"

// Records go to and from the socket as raw structs with no byte swapping, so a big-endian build
// would misread every integer in them.
static_assert(std::endian::native == std::endian::little, "records are copied as they lie");

MailMessage inMail{};
MailMessage outMail{};
// -1 while this machine has no connection to a host. NextMail then reads the seated and waiting
// connections; otherwise it reads this connection alone.
int32_t hostConnection = -1;
char hostAddressText[NAME_SIZE] = "";
// Counts human rows, not machines: onReady adds one for each matching row.
int32_t readyCount = 0;
// Set by onHold to the number of remote seats when the computer holds dice, and lowered by the
// host as NMT_ACK records arrive.
int32_t pendingAcks = 0;
int32_t networkAvailable = 0;
// Records that fail decodeMail count here; well-formed ones turned down by the rules of play count
// in mailDroppedCount.
long mailRefusedCount = 0;
long mailDroppedCount = 0;

namespace {
using Clock = std::chrono::steady_clock;

// An accepted connection that owns no row yet. PollMail closes it once it has waited longer than
// WAITING_CONNECTION_MS.
struct Waiting {
    int32_t connection;
    Clock::time_point since;
};

RoleMailHandler roleMailHandler = nullptr;
std::deque<MailMessage> loopback;      // the host's own broadcasts, in the order sent
std::vector<Waiting> waiting;          // accepted, not yet seated
std::vector<std::string> readyFrom;    // machines counted in the open ready gate
// Keeps NextMail from reporting the same departure twice before PollMail has closed the
// connection.
std::vector<int32_t> departedPending;  // connections whose departure has been delivered
// Nonzero only while the role handler runs on a record taken from the loopback queue.
int handlingLoopback = 0;

// Bounds one tick: a flood is read on later ticks instead of holding the window.
constexpr int MAX_RECORDS_PER_POLL = 1000;

bool terminated(const char* text, size_t size) {
    return std::memchr(text, '\0', size) != nullptr;
}

// A face of 0 is an empty slot, and count must equal the filled ones: dice 5,0,0,2,0,0 pass with
// count 2 and fail with count 3. Later code can then rely on count without recounting.
bool areaOk(const DiceArea& a) {
    int dice = 0;
    for (int32_t face : a.dice) {
        if (face < 0 || face > 6) return false;
        if (face != 0) ++dice;
    }
    return a.count == dice;
}

// Both names must end inside their fields before any code treats them as C strings; the number
// ranges are inclusive.
bool rowOk(const PlayerEntry& p) {
    return terminated(p.name, sizeof p.name) && terminated(p.machineName, sizeof p.machineName) &&
           p.kind >= Local && p.kind <= None && p.diceStyle >= 0 && p.diceStyle <= 8 &&
           p.score >= 0 && p.score <= MAX_MAIL_SCORE;
}

// The types whose data decodeMail reads as a BoardBlock.
bool boardType(int32_t type) {
    return type == NMT_ROLLED || type == NMT_ROLL || type == NMT_STAYED || type == NMT_STAY ||
           type == NMT_UNHOLD || type == NMT_HOLD || type == NMT_SELECTION;
}

bool sameText(const char* a, const char* b) {
    return std::strncmp(a, b, NAME_SIZE) == 0;
}

// The result is dropped, so a broadcast goes on to the next seat when one connection fails.
// SendMailTo is the variant that reports failure.
void send(int32_t connection, MailMessage& record) {
    if (netSocket && connection >= 0) netSocket->sendAll(connection, &record, sizeof record);
}

// Rows without a connection hold -1, so a negative handle must be refused first or it would match
// one of them.
int rowOfConnection(int32_t connection) {
    if (connection < 0) return -1;
    for (int i = 0; i < MAX_SEATS; ++i) {
        if (players[i].connection == connection) return i;
    }
    return -1;
}

void setStatusf(const char* format, const char* name) {
    formatText(statusText, STATUS_SIZE, format, name);
    gameHooks.drawStatusLine();
}

// Seat 0 stands in while no seat has the turn, so a text always has a name.
const char* currentName() {
    const PlayerEntry* p = currentPlayer();
    return p != nullptr ? p->name : players[0].name;
}

bool currentIsComputer() {
    const PlayerEntry* p = currentPlayer();
    return p != nullptr && p->kind == Computer;
}

// --- Handling every machine shares.

void onStartGame(const MailMessage& m) {
    // Runs before the rows are copied, so the host's table replaces whatever the hook leaves in
    // players.
    if (networkGame && !runsGame) netHooks.beginClientGame();
    std::memcpy(players, m.data, sizeof players);
    // A client never serves rows itself: the handles in the table are the host's.
    if (isClient) {
        for (PlayerEntry& p : players) p.connection = -1;
    }
    // The counts are derived again from the received rows, because the ready gate and the turn
    // order below depend on them.
    seatCount = 0;
    computerCount = 0;
    for (const PlayerEntry& p : players) {
        if (p.kind != None) ++seatCount;
        if (p.kind == Computer) ++computerCount;
    }
    readyCount = 0;
    readyFrom.clear();
    resetGame();
    // With three players currentSeat is 3 here, one past rows 0 to 2, when passTurn moves the turn
    // on.
    currentSeat = seatCount;
    passTurn();
    setStatusf("%.19s you are up.", currentName());
    gameHooks.drawBoard();
    netHooks.showScoreBoard();
    copyText(nextPlayerCaption, STATUS_SIZE, "Welcome to Quorvane Dice!");
    formatText(nextPlayerLine1, STATUS_SIZE, "%.19s you are up.", currentName());
    copyText(nextPlayerLine2, STATUS_SIZE, "Press Ok to begin the game.");
    // The caption and both lines must be set before this call, since the dialog is modal and
    // returns only after it has closed.
    if (!computersOnly) netHooks.showNextPlayer();
}

// The dice were thrown by the host before it sent the record. Every machine, the host included
// through its loopback copy, applies those same faces, which keeps the boards equal.
void onRolled(const MailMessage& m) {
    const BoardBlock b = boardOf(m);
    turnState.rolledDice = b.rolledDice;
    turnState.rollArea = b.rollArea;
    turnState.holdArea = b.holdArea;
    turnState.setAside = b.setAside;
    doRoll();
}

// rolledDice is not taken over: boardForType leaves it empty for NMT_STAYED.
void onStayed(const MailMessage& m) {
    const BoardBlock b = boardOf(m);
    turnState.rollArea = b.rollArea;
    turnState.holdArea = b.holdArea;
    turnState.setAside = b.setAside;
    doStay();
}

// Changes no board itself. A valid hold or unhold is answered with an NMT_SELECTION broadcast, and
// turnState follows when onSelection handles that record.
void onHold(const MailMessage& m) {
    const BoardBlock b = boardOf(m);
    if (!isRearrangement(b.rollArea, b.holdArea, nullptr)) {
        ++mailDroppedCount;
        return;
    }
    beginMail(outMail, MAIL_TO_ALL, NMT_SELECTION);
    // Set-aside and rolled dice stay zero, as boardForType leaves them for a selection.
    BoardBlock answer{};
    answer.rollArea = b.rollArea;
    answer.holdArea = b.holdArea;
    putBoard(outMail, answer);
    SendMail(outMail);
    // Each remote seat is expected to answer the computer's hold; onAck takes one off per NMT_ACK.
    if (currentIsComputer() && runsGame) pendingAcks = remoteSeatCount();
}

void onSelection(const MailMessage& m) {
    const BoardBlock b = boardOf(m);
    // A late answer to the last turn's hold, or a forged one, never becomes this board.
    if (!isRearrangement(b.rollArea, b.holdArea, nullptr)) {
        ++mailDroppedCount;
        return;
    }
    // A machine playing the current seat keeps its own board; the others copy the arrangement and
    // redraw.
    if (!currentSeatIsHere()) {
        turnState.rollArea = b.rollArea;
        turnState.holdArea = b.holdArea;
        gameHooks.drawRollArea();
        gameHooks.drawHoldArea();
    }
    // The acknowledgement goes to the host alone and is sent even when nothing had to be copied.
    if (currentIsComputer() && isClient) {
        beginMail(outMail, hostAddressText, NMT_ACK);
        SendMailTo(hostConnection, outMail);
    }
}

// Opens play once every human row has answered the gate; true when it opened.
bool openGateWhenReady() {
    // With four seats, one of them the computer's, three rows must have answered. A gate that is
    // already open returns false, so calling again changes nothing.
    if (readyCount < seatCount - computerCount || playEnabled != 0) return false;
    playEnabled = 1;
    setStatusf(currentSeatIsHere() ? "%.19s you are up." : "Waiting for %.19s to roll.",
               currentName());
    // Emptied for the next gate, where the same machines must be able to count again.
    readyCount = 0;
    readyFrom.clear();
    return true;
}

void onReady(const MailMessage& m) {
    // A machine counts once per gate, however many copies of its record arrive.
    const std::string from(m.from, strnlen(m.from, sizeof m.from));
    if (std::find(readyFrom.begin(), readyFrom.end(), from) == readyFrom.end()) {
        readyFrom.push_back(from);
        // A machine can play several rows: one record from a machine with two human rows adds 2,
        // so the total is comparable with seatCount - computerCount.
        for (int i = 0; i < seatsInPlay(); ++i) {
            if (players[i].kind != Computer && sameText(players[i].machineName, m.from))
                ++readyCount;
        }
    }
    if (!openGateWhenReady())
        setStatusf("%.19s, please wait for the other players.", currentName());
}

// The host's rules for a checked record from a client's connection; false drops it.
bool hostAccepts(MailMessage& m) {
    // Types that carry the host's own decisions, such as NMT_ROLLED or NMT_STARTGAME, are turned
    // away before the row is looked up.
    if (!isClientMailType(m.type)) return false;
    const int row = rowOfConnection(m.connection);
    if (row < 0) {
        // Not seated: only a join means anything yet.
        return m.type == NMT_JOIN && isWaitingConnection(m.connection);
    }
    // Nobody speaks for another machine: the record is from the machine that joined on it.
    copyText(m.from, sizeof m.from, players[row].machineName);
    if (m.type == NMT_JOIN) return false;  // already seated
    if (m.type == NMT_ROLL || m.type == NMT_STAY || m.type == NMT_HOLD || m.type == NMT_UNHOLD) {
        // Only the seat whose turn it is, and only a seat in play.
        const PlayerEntry* p = currentPlayer();
        if (p == nullptr || currentSeat >= seatsInPlay()) return false;
        if (p->kind != Remote || p->connection != m.connection) return false;
        const BoardBlock b = boardOf(m);
        // Hold and unhold records are built with an empty set-aside area, so comparing it would
        // reject them; roll and stay carry the real one and must match it exactly.
        const bool keepsSetAside = m.type == NMT_ROLL || m.type == NMT_STAY;
        if (!isRearrangement(b.rollArea, b.holdArea, keepsSetAside ? &b.setAside : nullptr))
            return false;
    }
    return true;
}

// Turns a dropped connection into an NMT_EXIT record, so it takes the same path as a client that
// announced its exit. The row is looked up now, while it still holds the handle, to fill in the
// machine name.
void deliverDeparture(int32_t connection, MailMessage& record) {
    std::memset(&record, 0, sizeof record);
    record.connection = connection;
    record.type = NMT_EXIT;
    const int row = rowOfConnection(connection);
    if (row >= 0) copyText(record.from, sizeof record.from, players[row].machineName);
    departedPending.push_back(connection);
}
}  // namespace

// A type outside this list is refused by decodeMail. A new type has to be added here, and also to
// isClientMailType if clients may send it.
int isAssignedMailType(int32_t type) {
    switch (type) {
        case NMT_JOIN:
        case NMT_MESSAGE:
        case NMT_STARTGAME:
        case NMT_ROLLED:
        case NMT_ROLL:
        case NMT_STAYED:
        case NMT_STAY:
        case NMT_UNHOLD:
        case NMT_HOLD:
        case NMT_SELECTION:
        case NMT_READY:
        case NMT_INPROGRESS:
        case NMT_EXIT:
        case NMT_ACK:
        case NMT_SCORE:
        case NMT_TWOS:
        case NMT_CHAT:
        case NMT_SEATS:
            return 1;
        default:
            return 0;
    }
}

// What the host takes from a client: requests, answers and chat. The remaining assigned types
// travel from host to client only.
int isClientMailType(int32_t type) {
    switch (type) {
        case NMT_JOIN:
        case NMT_ROLL:
        case NMT_STAY:
        case NMT_HOLD:
        case NMT_UNHOLD:
        case NMT_SELECTION:
        case NMT_READY:
        case NMT_EXIT:
        case NMT_ACK:
        case NMT_CHAT:
            return 1;
        default:
            return 0;
    }
}

// Works on a local copy and writes out only when every check has passed, so after a 0 the caller's
// record is unchanged. The size must match exactly; a shorter or longer block is refused.
int decodeMail(const void* bytes, size_t size, MailMessage& out) {
    if (!bytes || size != sizeof(MailMessage)) return 0;
    MailMessage m;
    std::memcpy(&m, bytes, sizeof m);
    if (!terminated(m.from, sizeof m.from) || !terminated(m.to, sizeof m.to)) return 0;
    if (!isAssignedMailType(m.type)) return 0;
    if (boardType(m.type)) {
        const BoardBlock b = boardOf(m);
        if (!areaOk(b.rolledDice) || !areaOk(b.rollArea) || !areaOk(b.holdArea) ||
            !areaOk(b.setAside))
            return 0;
        // Six dice are in play: 3 to roll, 1 held and 2 set aside pass, one more fails. rolledDice
        // is checked by itself and stays out of the sum.
        if (b.rollArea.count + b.holdArea.count + b.setAside.count > 6) return 0;
    } else if (m.type == NMT_STARTGAME || m.type == NMT_SEATS) {
        PlayerEntry rows[MAX_SEATS];
        std::memcpy(rows, m.data, sizeof rows);
        // A table in which every row is None is refused, so a start or a seat update always brings
        // at least one player.
        int seats = 0;
        for (const PlayerEntry& p : rows) {
            if (!rowOk(p)) return 0;
            if (p.kind != None) ++seats;
        }
        if (seats == 0) return 0;
    } else if (m.type == NMT_JOIN) {
        PlayerEntry row;
        std::memcpy(&row, m.data, sizeof row);
        if (!rowOk(row)) return 0;
    } else if (m.type == NMT_MESSAGE || m.type == NMT_CHAT) {
        if (!terminated(reinterpret_cast<const char*>(m.data), sizeof m.data)) return 0;
    }
    out = m;
    return 1;
}

// Clears the whole record first, because outMail is reused and would otherwise send bytes of the
// previous message in its unused data. Fill data after this call, not before.
void beginMail(MailMessage& record, const char* to, int32_t type) {
    std::memset(&record, 0, sizeof record);
    copyText(record.from, sizeof record.from, localMachineName);
    copyText(record.to, sizeof record.to, to);
    record.type = type;
}

// Copied rather than cast, since data is a byte array with no promise of alignment for a
// BoardBlock.
BoardBlock boardOf(const MailMessage& record) {
    BoardBlock b;
    std::memcpy(&b, record.data, sizeof b);
    return b;
}

void putBoard(MailMessage& record, const BoardBlock& board) {
    std::memcpy(record.data, &board, sizeof board);
}

// Fills in just what the type's receivers use: roll and hold areas for hold, unhold and selection,
// the set-aside area as well for roll and stay, and the thrown dice for NMT_ROLLED alone.
BoardBlock boardForType(int32_t type) {
    BoardBlock b{};
    b.rollArea = turnState.rollArea;
    b.holdArea = turnState.holdArea;
    if (type == NMT_HOLD || type == NMT_UNHOLD || type == NMT_SELECTION) return b;
    b.setAside = turnState.setAside;
    if (type == NMT_ROLLED) b.rolledDice = turnState.rolledDice;
    return b;
}

// Compares slot by slot with turnState: a die may move between the roll and hold areas but keeps
// its slot and face. With a 4 to roll in slot 0 and a 5 held in slot 1, holding both passes;
// putting the 5 in slot 0 fails. A null setAside skips that comparison.
int isRearrangement(const DiceArea& roll, const DiceArea& hold, const DiceArea* setAside) {
    const TurnState& t = turnState;
    for (int i = 0; i < 6; ++i) {
        const int32_t nowRoll = t.rollArea.dice[i], nowHold = t.holdArea.dice[i];
        if (nowRoll != 0 && nowHold != 0) return 0;  // nothing sound to compare with
        // 0 when the slot is empty in both areas; the new board must then be empty there too, so
        // no die can be added.
        const int32_t die = nowRoll != 0 ? nowRoll : nowHold;
        const int32_t r = roll.dice[i], h = hold.dice[i];
        if (r != 0 && h != 0) return 0;
        if ((r != 0 ? r : h) != die) return 0;
    }
    if (setAside && std::memcmp(setAside, &t.setAside, sizeof t.setAside) != 0) return 0;
    return 1;
}

// The record is taken by value, so rewriting the addressee for each seat leaves the caller's copy
// alone. A client sends once, to the host; the MAIL_TO_ALL address is what makes the host relay a
// broadcast.
int SendMail(MailMessage record) {
    if (isClient) {
        copyText(record.from, sizeof record.from, localMachineName);
        copyText(record.to, sizeof record.to, MAIL_TO_ALL);
        return SendMailTo(hostConnection, record);
    }
    for (int i = 0; i < seatsInPlay(); ++i) {
        if (players[i].kind != Remote) continue;
        copyText(record.to, sizeof record.to, players[i].machineName);
        send(players[i].connection, record);
    }
    // The host applies its own broadcasts when they come back, Local row or none, so its copy
    // of the game always moves; each broadcast is one copy, in order.
    MailMessage copy = record;
    copyText(copy.from, sizeof copy.from, localMachineName);
    copyText(copy.to, sizeof copy.to, localMachineName);
    // Queued instead of handled at once: a handler that sends finishes its own work before the
    // broadcast is applied by a later NextMail.
    loopback.push_back(copy);
    return 1;
}

// Goes to the sender's machine too, unlike SendMailToOthers. A client applies its own broadcast
// when this copy comes back. The from field is kept.
void RelayMail(MailMessage record) {
    for (int i = 0; i < seatsInPlay(); ++i) {
        if (players[i].kind != Remote) continue;
        copyText(record.to, sizeof record.to, players[i].machineName);
        send(players[i].connection, record);
    }
}

// Leaves out rows on the machine named in from, and queues no loopback copy, so the sender must
// already have applied the change itself.
void SendMailToOthers(MailMessage record) {
    for (int i = 0; i < seatsInPlay(); ++i) {
        if (players[i].kind != Remote || sameText(players[i].machineName, record.from)) continue;
        copyText(record.to, sizeof record.to, players[i].machineName);
        send(players[i].connection, record);
    }
}

int SendMailTo(int32_t connection, const MailMessage& record) {
    if (!netSocket || connection < 0) return 0;
    return netSocket->sendAll(connection, &record, sizeof record);
}

// A client's roll or stay is a request to the host, which answers with NMT_ROLLED or NMT_STAYED;
// toOthers is ignored for it. Other mail goes through SendMail, or past the sender's own machine
// when toOthers is set.
int sendBoardMail(int type, int toOthers) {
    beginMail(outMail, MAIL_TO_ALL, type);
    putBoard(outMail, boardForType(type));
    if (isClient && (type == NMT_ROLL || type == NMT_STAY)) {
        copyText(outMail.to, sizeof outMail.to, hostAddressText);
        return SendMailTo(hostConnection, outMail);
    }
    if (toOthers) {
        SendMailToOthers(outMail);
        return 1;
    }
    return SendMail(outMail);
}

// 0 means either that no record could be read or that the one read was refused. Callers therefore
// loop on hasData instead of stopping at the first 0.
int ReceiveMail(int32_t connection, MailMessage& record) {
    unsigned char bytes[sizeof(MailMessage)];
    if (!netSocket || !netSocket->receiveRecord(connection, bytes, sizeof bytes)) return 0;
    if (!decodeMail(bytes, sizeof bytes, record)) {
        ++mailRefusedCount;
        return 0;
    }
    // Replaces whatever handle the sender's bytes held with the connection the record really came
    // in on; the host's checks identify the sender by it.
    record.connection = connection;
    return 1;
}

// Yields at most one record per call: the loopback queue first, then the sockets. Returns 0 when
// nothing is ready.
int NextMail(MailMessage& record, int* fromLoopback) {
    if (fromLoopback) *fromLoopback = 0;
    // Accepts one connection per call at most, and none during a game or while the waiting list is
    // full.
    if (!gameInProgress && netSocket && netSocket->listenHandle >= 0 &&
        static_cast<int>(waiting.size()) < MAX_WAITING_CONNECTIONS) {
        int32_t c = -1;
        if (netSocket->acceptConnection(c)) waiting.push_back({c, Clock::now()});
    }
    // The host's own broadcasts come before new requests, so a request is checked against the
    // board those broadcasts produce.
    if (!loopback.empty()) {
        record = loopback.front();
        loopback.pop_front();
        if (fromLoopback) *fromLoopback = 1;
        return 1;
    }
    if (!netSocket) return 0;
    auto serve = [&](int32_t c) {
        // A delivered departure stays in the table until PollMail closes it; without this test it
        // would be reported again.
        if (c < 0 || std::count(departedPending.begin(), departedPending.end(), c)) return false;
        // Data is read before departure is tested, so records sent just before a client left are
        // still handled, ahead of its exit.
        while (netSocket->hasData(c)) {
            if (ReceiveMail(c, record)) return true;
        }
        if (netSocket->departed(c)) {
            deliverDeparture(c, record);
            return true;
        }
        return false;
    };
    if (hostConnection == -1) {
        for (const PlayerEntry& p : players) {
            if (serve(p.connection)) return 1;
        }
        // The index moves on only when nothing was closed: closing erases the entry, and the next
        // one slides into the same place.
        for (size_t i = 0; i < waiting.size();) {
            const int32_t c = waiting[i].connection;
            while (netSocket->hasData(c)) {
                if (ReceiveMail(c, record)) return 1;
            }
            if (netSocket->departed(c)) {
                // Never seated: nothing to hand over, just forget it.
                closeMailConnection(c);
            } else {
                ++i;
            }
        }
    } else if (serve(hostConnection)) {
        return 1;
    }
    return 0;
}

// Checks and relays what clients send, then applies the types shared by both roles. Everything
// else goes to the role handler.
void HandleMail(MailMessage& m, int fromLoopback) {
    // A record read from any connection but the one to a host comes from a client (or a joiner),
    // whatever the flags say: also while the first New Game dialog of the run is open.
    if (!fromLoopback && (runsGame || m.connection != hostConnection)) {
        if (!hostAccepts(m)) {
            ++mailDroppedCount;
            return;
        }
        // Only broadcasts travel on: a join, a request or an exit addressed to everybody is
        // still meant for the host alone.
        const bool broadcast = m.type == NMT_HOLD || m.type == NMT_UNHOLD ||
                               m.type == NMT_SELECTION || m.type == NMT_READY || m.type == NMT_CHAT;
        // Relayed after hostAccepts, which has set from to the seated machine's name, so the other
        // clients see the checked sender.
        if (broadcast && std::strcmp(m.to, MAIL_TO_ALL) == 0) RelayMail(m);
    }
    switch (m.type) {
        case NMT_STARTGAME:
            onStartGame(m);
            break;
        case NMT_ROLLED:
            onRolled(m);
            break;
        case NMT_STAYED:
            onStayed(m);
            break;
        case NMT_HOLD:
        case NMT_UNHOLD:
            onHold(m);
            break;
        case NMT_SELECTION:
            onSelection(m);
            break;
        case NMT_READY:
            onReady(m);
            break;
        default:
            // Set just for this call, so the handler can tell the host's own queued records from
            // received ones.
            handlingLoopback = fromLoopback;
            if (roleMailHandler) roleMailHandler(m);
            handlingLoopback = 0;
            break;
    }
}

int handlingLoopbackMail() {
    return handlingLoopback;
}

// For when a row turns into a computer player. With three human rows and two answers the gate
// waits; if the third leaves without answering, 3 - 1 = 2 are needed and it opens.
void recheckReadyGate() {
    openGateWhenReady();
}

// One tick of mail: flush, expire waiting connections, then handle records. Outside a game it
// keeps running so joins can arrive; during a game without a network it returns 0 at once.
int PollMail() {
    if (gameInProgress && (!networkGame || !networkAvailable)) return 0;
    if (netSocket) netSocket->flush();
    const auto now = Clock::now();
    for (size_t i = 0; i < waiting.size();) {
        if (now - waiting[i].since > std::chrono::milliseconds(WAITING_CONNECTION_MS)) {
            const int32_t c = waiting[i].connection;
            // Erased without advancing the index. No row holds a waiting connection, so closing
            // the socket is enough here.
            waiting.erase(waiting.begin() + static_cast<long>(i));
            if (netSocket) netSocket->closeConnection(c);
        } else {
            ++i;
        }
    }
    int fromLoopback = 0;
    for (int n = 0; n < MAX_RECORDS_PER_POLL && NextMail(inMail, &fromLoopback); ++n) {
        HandleMail(inMail, fromLoopback);
        // A departure has been handled (or nobody handles it): the connection is finished.
        for (int32_t c : departedPending) closeMailConnection(c);
        // Emptied after each record; a stale entry would make NextMail ignore a later connection
        // with the same handle.
        departedPending.clear();
    }
    return 1;
}

int waitingConnectionCount() {
    return static_cast<int>(waiting.size());
}

int isWaitingConnection(int32_t connection) {
    return connection >= 0 && std::any_of(waiting.begin(), waiting.end(), [&](const Waiting& w) {
               return w.connection == connection;
           });
}

// Takes the connection off the list without closing it. UpdateNewGame calls this once the row
// holds the handle, and from then on the waiting time limit no longer applies.
int takeWaitingConnection(int32_t connection) {
    const auto it = std::find_if(waiting.begin(), waiting.end(),
                                 [&](const Waiting& w) { return w.connection == connection; });
    if (it == waiting.end()) return 0;
    waiting.erase(it);
    return 1;
}

void closeWaitingConnections() {
    for (const Waiting& w : waiting) {
        if (netSocket) netSocket->closeConnection(w.connection);
    }
    waiting.clear();
}

// Removes the handle from the waiting list, the rows and hostConnection before closing it, so none
// of them keeps a dead handle. A row's kind and names stay; handing over the seat is the caller's
// work.
void closeMailConnection(int32_t connection) {
    if (connection < 0) return;
    takeWaitingConnection(connection);
    for (PlayerEntry& p : players) {
        if (p.connection == connection) p.connection = -1;
    }
    if (hostConnection == connection) hostConnection = -1;
    if (netSocket) netSocket->closeConnection(connection);
}

// With a null handler, HandleMail ignores the types it does not handle itself.
void setRoleMailHandler(RoleMailHandler handler) {
    roleMailHandler = handler;
}

// Closes the waiting connections but only forgets hostConnection and leaves the rows' handles
// alone; close those with closeMailConnection first if they are open. networkAvailable and the
// role handler are kept.
void resetMail() {
    closeWaitingConnections();
    loopback.clear();
    readyFrom.clear();
    departedPending.clear();
    std::memset(&inMail, 0, sizeof inMail);
    std::memset(&outMail, 0, sizeof outMail);
    hostConnection = -1;
    hostAddressText[0] = '\0';
    readyCount = 0;
    pendingAcks = 0;
    mailRefusedCount = 0;
    mailDroppedCount = 0;
}
