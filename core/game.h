// The game's records: the player table, options, the turn in progress, progress values, mode
// flags and status texts. One instance of each, shared by every part of the program.
#pragma once

#include <cstdint>

enum PlayerKind : int32_t { Local = 0, Computer = 1, Remote = 2, None = 3 };

constexpr int MAX_SEATS = 6;
constexpr int NAME_SIZE = 20;
constexpr int STATUS_SIZE = 80;

struct PlayerEntry {
    char name[NAME_SIZE];
    int32_t kind;  // PlayerKind
    char machineName[NAME_SIZE];
    int32_t score;
    int32_t connection;  // -1 when no connection serves the seat
    int32_t diceStyle;   // 0..8
};
static_assert(sizeof(PlayerEntry) == 56, "a player row travels whole in mail");

struct DiceArea {
    int32_t dice[6];  // 0 empty, else the face 1..6
    int32_t count;
};
static_assert(sizeof(DiceArea) == 28, "a dice area travels whole in mail");

struct GameOptions {
    int32_t targetScore;
    int32_t twosRule;
};

struct TurnState {
    DiceArea rolledDice;
    DiceArea rollArea;
    DiceArea holdArea;
    DiceArea setAside;
    int32_t rollPoints;
    int32_t setPoints;
    int32_t bankedPoints;
    int32_t standingTotal;
    int32_t turnPoints;
    int32_t setRollNumber;
    int32_t turnRollCount;
    int32_t bustFlag;
    int32_t carryFace;
    int32_t carryCount;
    int32_t singleOneHolds;
};

extern PlayerEntry players[MAX_SEATS];
static_assert(sizeof(players) == 336, "the player table travels whole in mail");
extern GameOptions gameOptions;
extern TurnState turnState;

// Game progress
extern int32_t seatCount;
extern int32_t computerCount;
extern int32_t currentSeat;
extern int32_t beatScore;
extern int32_t finalTotals[MAX_SEATS];
extern int32_t gameFinished;
extern int32_t winnerSeat;
extern int32_t computersOnly;

// Mode flags
extern int32_t networkGame;
extern int32_t isClient;
extern int32_t runsGame;
extern int32_t gameInProgress;
extern int32_t playEnabled;
extern int32_t nextPlayerDialogOpen;

// Status texts
extern char statusText[STATUS_SIZE];
extern char nextPlayerCaption[STATUS_SIZE];
extern char nextPlayerLine1[STATUS_SIZE];
extern char nextPlayerLine2[STATUS_SIZE];

// This machine's name as it appears in machineName fields ("\\host"); empty until known.
extern char localMachineName[NAME_SIZE];

void resetGame();
void resetTurn();
void resetSet();
// seatCount kept within the table (0..MAX_SEATS), so a loop over the seats in play never leaves
// it, whatever seatCount holds.
inline int seatsInPlay() {
    if (seatCount < 0) return 0;
    return seatCount > MAX_SEATS ? MAX_SEATS : seatCount;
}
// The row of the seat whose turn it is; null while currentSeat is outside the table (between
// games, or a value from mail).
inline PlayerEntry* currentPlayer() {
    if (currentSeat < 0 || currentSeat >= MAX_SEATS) return nullptr;
    return &players[currentSeat];
}
int currentSeatIsHere();
int allSeatsFinished();
int remoteSeatCount();
// Puts every record back to its program-start value (tests and tools use it between games).
void initGameRecords();
