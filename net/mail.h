// Mail between the machines of a network game: the 560-byte record, its checked decoding, the
// send paths, the receive path and the pump that runs on every timer tick.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/game.h"
#include "core/hooks.h"

// Mail types beside the ones the core sends (core/hooks.h). Values not named here are unassigned.
enum : int {
    NMT_JOIN = 0,
    NMT_MESSAGE = 1,
    NMT_STARTGAME = 2,
    NMT_SELECTION = 9,
    NMT_READY = 11,
    NMT_INPROGRESS = 15,
    NMT_EXIT = 16,
    NMT_ACK = 17,
    NMT_SCORE = 20,
    NMT_TWOS = 21,
    NMT_CHAT = 23,
    // The host to its clients after a departed client's seat became a Computer seat: the whole
    // player table, laid out as in NMT_STARTGAME.
    NMT_SEATS = 24
};

constexpr int MAIL_DATA_SIZE = 512;

struct MailMessage {
    int32_t connection;  // stamped by the receiver: the connection the record came on
    char from[NAME_SIZE];
    char to[NAME_SIZE];
    int32_t type;
    unsigned char data[MAIL_DATA_SIZE];
};

struct BoardBlock {
    DiceArea rolledDice;
    DiceArea rollArea;
    DiceArea holdArea;
    DiceArea setAside;
};

static_assert(sizeof(MailMessage) == 560, "a mail record is 560 bytes on the wire");
static_assert(offsetof(MailMessage, connection) == 0);
static_assert(offsetof(MailMessage, from) == 4);
static_assert(offsetof(MailMessage, to) == 24);
static_assert(offsetof(MailMessage, type) == 44);
static_assert(offsetof(MailMessage, data) == 48);
static_assert(sizeof(BoardBlock) == 112, "the board travels as four 28-byte areas");
static_assert(offsetof(BoardBlock, rolledDice) == 0);
static_assert(offsetof(BoardBlock, rollArea) == 28);
static_assert(offsetof(BoardBlock, holdArea) == 56);
static_assert(offsetof(BoardBlock, setAside) == 84);
static_assert(offsetof(DiceArea, count) == 24);
static_assert(offsetof(PlayerEntry, name) == 0);
static_assert(offsetof(PlayerEntry, kind) == 20);
static_assert(offsetof(PlayerEntry, machineName) == 24);
static_assert(offsetof(PlayerEntry, score) == 44);
static_assert(offsetof(PlayerEntry, connection) == 48);
static_assert(offsetof(PlayerEntry, diceStyle) == 52);
static_assert(sizeof(PlayerEntry) * MAX_SEATS <= MAIL_DATA_SIZE);

// The address every machine's broadcast carries: two backslashes and an asterisk.
inline constexpr char MAIL_TO_ALL[] = "\\\\*";
// Scores read from mail above this are refused, so sums of six of them stay far from overflow.
constexpr int32_t MAX_MAIL_SCORE = 100000000;

extern MailMessage inMail;
extern MailMessage outMail;
extern int32_t hostConnection;           // a client's connection to its host; -1 on the host
extern char hostAddressText[NAME_SIZE];  // the host as the joining player typed it
extern int32_t readyCount;
extern int32_t pendingAcks;
extern long mailRefusedCount;  // records refused by the decoder
extern long mailDroppedCount;  // checked records the host's rules dropped

// --- Decoding: the one place received bytes become a record.

int isAssignedMailType(int32_t type);
// Types a client may send to the host.
int isClientMailType(int32_t type);
// Turns size bytes into a checked record: 1 and out filled, or 0 (refused, out untouched). Every
// field the type uses is in range: faces 0..6 with each area's count equal to its dice, kinds
// 0..3, styles 0..8, scores 0..MAX_MAIL_SCORE, texts terminated within their fields.
int decodeMail(const void* bytes, size_t size, MailMessage& out);

// --- Building and reading records.

// Clears record, sets from to localMachineName, to and type.
void beginMail(MailMessage& record, const char* to, int32_t type);
BoardBlock boardOf(const MailMessage& record);
void putBoard(MailMessage& record, const BoardBlock& board);
// The areas the core's record types carry, from turnState.
BoardBlock boardForType(int32_t type);

// 1 when roll and hold hold the dice now in play between the roll and hold areas, each in its
// own column (in the roll or the hold slot), and, when setAside is given, the set-aside dice are
// unchanged.
int isRearrangement(const DiceArea& roll, const DiceArea& hold, const DiceArea* setAside);

// --- Sending. The fan-outs ignore failed sends; a failed connection shows up as a departure.

// A broadcast: from a client to its host; from the host to every Remote row and to itself
// through the loopback queue. 1 when sent (a client's send), else 1.
int SendMail(MailMessage record);
void RelayMail(MailMessage record);         // to every Remote row, the sender's included
void SendMailToOthers(MailMessage record);  // to every Remote row but the sender's
// A direct send of one record; 1 sent or queued, 0 when the connection has gone.
int SendMailTo(int32_t connection, const MailMessage& record);
// The core's gameHooks.sendBoardMail: the board of turnState as the type carries it.
int sendBoardMail(int type, int toOthers);

// --- Receiving.

int ReceiveMail(int32_t connection, MailMessage& record);
// The next checked record: accepted joiners first (while no game is in progress), then the
// loopback queue, then the connections in row order (or the host's connection on a client), then
// connections still waiting to join. A connection that has gone delivers one NMT_EXIT in its
// name (to ""), after which PollMail closes it. Refused records are counted and skipped.
// *fromLoopback says where the record came from.
int NextMail(MailMessage& record, int* fromLoopback = nullptr);
// The host's rules for a record from a client (type, seat, who it is from), its relay, and the
// handling of its type. The record has been decoded.
void HandleMail(MailMessage& record, int fromLoopback);
// 1 while HandleMail handles a record that came back through the loopback.
int handlingLoopbackMail();
// A seat left the humans (a departure): opens play when every human row left has sent its
// ready record for the open gate. Nothing while play is already open.
void recheckReadyGate();
// 1 when this machine found its name and address at start-up, so network games can be offered.
extern int32_t networkAvailable;
// Flushes queued sends, then receives and applies every waiting record; 0 without polling while
// a game is in progress and either no network game runs or the network is unavailable, else 1.
int PollMail();

// --- Connections waiting for their NMT_JOIN (never in the rows until seated).

constexpr int MAX_WAITING_CONNECTIONS = 4;
constexpr int WAITING_CONNECTION_MS = 20000;
int waitingConnectionCount();
int isWaitingConnection(int32_t connection);
// Takes a connection out of the waiting list (it is being seated); 1 when it was there.
int takeWaitingConnection(int32_t connection);
// Closes every waiting connection (the New Game dialog opens again, or the host gives up).
void closeWaitingConnections();
// Closes a connection the game holds and clears every field that named it.
void closeMailConnection(int32_t connection);

// --- Records that only one role handles: on the host NMT_JOIN, NMT_ROLL, NMT_STAY, NMT_ACK,
// NMT_EXIT; on a client NMT_MESSAGE, NMT_SCORE, NMT_TWOS, NMT_INPROGRESS, NMT_EXIT; NMT_CHAT on
// both. Departures arrive here as NMT_EXIT. Null (the default) ignores them.
using RoleMailHandler = void (*)(MailMessage& record);
void setRoleMailHandler(RoleMailHandler handler);
// Puts mail's records back to program start (tests).
void resetMail();
