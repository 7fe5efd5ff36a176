// Mail between the machines of a network game.
#pragma once

#include <cstdint>

extern int32_t pendingAcks;
// Receives and applies every waiting record; 0 without polling while a game is in progress and
// either no network game runs or the network is unavailable, else 1.
int PollMail();
