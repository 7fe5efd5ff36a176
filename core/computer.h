// The computer player: a queue of board actions carried out one per timer tick, the planner that
// chooses the dice to hold and decides between rolling and staying, and the computer names.
#pragma once

#include <cstdint>

#include "core/game.h"

enum ComputerAction : int32_t {
    CA_CLICK0 = 0,  // 0..5 click roll-area slot 0..5
    CA_ROLL = 6,
    CA_STAY = 7,
    CA_PAUSE = 8,
    CA_EMPTY = 9,
};

constexpr int COMPUTER_QUEUE_SIZE = 30;
constexpr int COMPUTER_NAME_COUNT = 19;

extern int32_t computerActions[COMPUTER_QUEUE_SIZE];
extern int32_t computerActionCount;
extern const char computerNames[COMPUTER_NAME_COUNT][NAME_SIZE];
// The last name ("Orvo Lenk") is still to be handed out; set again by each New Game dialog.
extern int32_t offerSpecialName;

// The dice the planner would hold from a throw, before it decides.
struct ComputerHold {
    int picked[6];  // 1 for each roll slot to click
    int used;       // dice counted as scoring
    int chasing;    // every hold of this set so far was one single 1
};

// One queued action; does nothing unless runsGame, gameInProgress and an action is pending.
void computerTick();
// Chooses the dice to hold from the roll area and decides; on a roll decision writes two pauses
// and the clicks from entry 0 and returns how many entries it wrote, on a stay returns 0.
int planComputerMove(const DiceArea& rollArea);
// The hold half of the planner alone (no random numbers drawn, nothing queued).
ComputerHold planComputerHold(const DiceArea& rollArea);
// Writes a fresh computer name into dest (NAME_SIZE bytes).
void pickComputerName(char* dest);
// All entries empty, count 0.
void clearComputerQueue();
// Appends one roll action (when there is room).
void queueComputerRoll();
// Plans the current seat's move over the dice just thrown, at that seat's level, and queues it:
// on a roll, the pauses, clicks and the roll; on a stay, three pauses and the stay after what
// is queued.
void queueComputerMove();
