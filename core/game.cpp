// The game's records with their program-start values, and the small helpers that read them.
#include "core/game.h"

#include <cstring>

#include "core/awards.h"
#include "core/computer.h"
#include "core/engine.h"
#include "core/expert.h"
#include "core/hooks.h"
#include "core/scoring.h"
#include "core/text.h"

namespace {
// Holds the game's global state and clears it in widening steps. resetSet empties the areas and
// carry values of the current set of dice, resetTurn also drops the turn's points and roll count,
// and resetGame adds the scores, final totals and computer levels. initGameRecords goes furthest,
// back to the values the definitions below start with, including seats, options and mode flags.
// The query helpers only read players, finalTotals, seatCount and currentSeat.
constexpr const char* welcomeText = "Welcome to Quorvane Dice!";

// Copies at most NAME_SIZE - 1 characters into a zeroed row, so the name stays terminated even
// when cut. Being constexpr, it lets the player table be filled at compile time.
constexpr PlayerEntry initialRow(const char* name, int32_t kind) {
    PlayerEntry row{};
    for (int i = 0; i < NAME_SIZE - 1 && name[i] != '\0'; ++i) row.name[i] = name[i];
    row.kind = kind;
    return row;
}

// A zeroed TurnState is not yet a clean one: carryFace is empty at -1, not at 0.
constexpr TurnState initialTurn() {
    TurnState t{};
    t.carryFace = -1;
    return t;
}

void clearArea(DiceArea& area) {
    area = DiceArea{};
}
}  // namespace

PlayerEntry players[MAX_SEATS] = {
    initialRow("Player1", Local), initialRow("Player2", None), initialRow("Player3", None),
    initialRow("Player4", None),  initialRow("Player5", None), initialRow("Player6", None),
};
GameOptions gameOptions = {10000, 1};
TurnState turnState = initialTurn();

int32_t seatCount = 1;
int32_t computerCount = 0;
int32_t currentSeat = 0;
int32_t beatScore = 500;
// -1 marks a seat that has not finished, so a final total of 0 still counts as finished.
int32_t finalTotals[MAX_SEATS] = {-1, -1, -1, -1, -1, -1};
int32_t gameFinished = 0;
int32_t winnerSeat = 0;
int32_t computersOnly = 0;

int32_t networkGame = 0;
int32_t isClient = 0;
int32_t runsGame = 0;
int32_t gameInProgress = 0;
int32_t playEnabled = 1;
int32_t nextPlayerDialogOpen = 0;

// An array cannot be initialised from the welcomeText pointer, so the literal is repeated here;
// keep the two alike, since initGameRecords copies welcomeText.
char statusText[STATUS_SIZE] = "Welcome to Quorvane Dice!";
char nextPlayerCaption[STATUS_SIZE] = "Welcome to Quorvane Dice!";
char nextPlayerLine1[STATUS_SIZE] = "Welcome to Quorvane Dice!";
char nextPlayerLine2[STATUS_SIZE] = "Welcome to Quorvane Dice!";

char localMachineName[NAME_SIZE] = "";

// Player names, kinds and the seat order stay, so the same table can play again. The name plate is
// drawn last, once the records are clear.
void resetGame() {
    for (int i = 0; i < MAX_SEATS; ++i) {
        players[i].score = 0;
        finalTotals[i] = -1;
    }
    gameFinished = 0;
    beatScore = 500;
    // Only exactly 1 selects the expert; any other stored value plays at standard level.
    setComputerLevels(expertComputerPlayers == 1 ? ExpertLevel : StandardLevel);
    resetTurn();
    gameHooks.drawNamePlate();
}

// Draws nothing, and leaves turnPoints and bustFlag as they stand.
void resetTurn() {
    clearArea(turnState.rolledDice);
    clearArea(turnState.rollArea);
    clearArea(turnState.holdArea);
    clearArea(turnState.setAside);
    turnState.setRollNumber = 0;
    turnState.turnRollCount = 0;
    turnState.carryFace = -1;
    turnState.carryCount = 0;
    turnState.singleOneHolds = 0;
    turnState.rollPoints = 0;
    turnState.setPoints = 0;
    turnState.bankedPoints = 0;
    turnState.standingTotal = 0;
}

// Points, turnRollCount and rolledDice survive, because the turn goes on with a new set. The areas
// are emptied before the hooks run, so that drawing finds them empty.
void resetSet() {
    clearArea(turnState.rollArea);
    clearArea(turnState.holdArea);
    clearArea(turnState.setAside);
    turnState.setRollNumber = 0;
    turnState.carryFace = -1;
    turnState.carryCount = 0;
    turnState.singleOneHolds = 0;
    gameHooks.drawHoldArea();
    gameHooks.drawSetAsideArea();
}

// Goes by machine name rather than by the row's kind, and answers 0 while currentSeat is outside
// the table.
int currentSeatIsHere() {
    const PlayerEntry* p = currentPlayer();
    if (p == nullptr) return 0;
    // Both fields may arrive in mail unterminated; compare within the field only.
    return std::strncmp(p->machineName, localMachineName, NAME_SIZE) == 0 ? 1 : 0;
}

// Stops at the first seat still at -1: with two seats and totals {4000, -1} it returns 0. With no
// seats in play it returns 1.
int allSeatsFinished() {
    int n = seatsInPlay();
    for (int i = 0; i < n; ++i) {
        if (finalTotals[i] == -1) return 0;
    }
    return 1;
}

// Outside a network game the answer is 0 whatever kinds the rows hold.
int remoteSeatCount() {
    if (networkGame == 0) return 0;
    int n = seatsInPlay();
    int remote = 0;
    for (int i = 0; i < n; ++i) {
        if (players[i].kind == Remote) ++remote;
    }
    return remote;
}

// The values repeat the static initialisers at the top of the file; change both together, or a
// second game in one process starts differently from the first.
void initGameRecords() {
    static const char* const names[MAX_SEATS] = {"Player1", "Player2", "Player3",
                                                 "Player4", "Player5", "Player6"};
    for (int i = 0; i < MAX_SEATS; ++i) {
        players[i] = PlayerEntry{};
        copyText(players[i].name, NAME_SIZE, names[i]);
        players[i].kind = i == 0 ? Local : None;
        finalTotals[i] = -1;
    }
    gameOptions = {10000, 1};
    turnState = initialTurn();
    seatCount = 1;
    computerCount = 0;
    currentSeat = 0;
    beatScore = 500;
    gameFinished = 0;
    winnerSeat = 0;
    computersOnly = 0;
    networkGame = 0;
    isClient = 0;
    runsGame = 0;
    gameInProgress = 0;
    playEnabled = 1;
    nextPlayerDialogOpen = 0;
    copyText(statusText, STATUS_SIZE, welcomeText);
    copyText(nextPlayerCaption, STATUS_SIZE, welcomeText);
    copyText(nextPlayerLine1, STATUS_SIZE, welcomeText);
    copyText(nextPlayerLine2, STATUS_SIZE, welcomeText);
    localMachineName[0] = '\0';

    // The other program-start state of the core, so a test or a simulated game starts clean.
    selectAllClick = 0;
    clearComputerQueue();
    offerSpecialName = 1;
    expertComputerPlayers = 0;
    // Clearing the choice above does not touch the rows, as resetGame is what copies it, so the
    // levels are put back separately.
    setComputerLevels(StandardLevel);
    initAwardRecords();
    tripleBase[1] = 200;
}
