// Mail between the machines of a network game.
#pragma once

#include <cstdint>

extern int32_t pendingAcks;
// 1 when this machine found its name and address at start-up, so network games can be offered.
extern int32_t networkAvailable;
// Receives and applies every waiting record; 0 without polling while a game is in progress and
// either no network game runs or the network is unavailable, else 1.
int PollMail();
