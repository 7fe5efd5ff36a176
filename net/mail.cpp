// Mail between the machines of a network game. Until network play is built no record is sent or
// received; the poll keeps only the answer the main window's timer tick depends on.
#include "net/mail.h"

#include "core/game.h"

int32_t pendingAcks = 0;
int32_t networkAvailable = 0;

int PollMail() {
    if (gameInProgress && (!networkGame || !networkAvailable)) return 0;
    return 1;
}
