// What each role does with the mail only it handles. The host seats joiners into its open New Game
// dialog, turns its clients' requests into broadcasts and hands a departed client's seat to the
// computer player; a client mirrors the host's settings while it waits, and plays on alone when
// the host leaves. Chat lines are handled alike everywhere.
#pragma once

#include <cstdint>

#include "net/mail.h"

// The name put in front of this machine's chat lines: the Player One box when this machine
// joined, or on the host when the latest joiner was handled.
constexpr int CHAT_NAME_SIZE = 30;
extern char chatName[CHAT_NAME_SIZE];

// The role handler the program installs with setRoleMailHandler.
void HandleRoleMail(MailMessage& record);

// 1 when a Remote row among all six has the machine name of inMail.from.
int MachineHasRemoteSeat();
// The same test for any record.
int machineHasRemoteSeat(const char* machine);
// Reverses the name in lower case, then capitals at the start and after every blank (Ann Lee
// becomes Eel Nna). name holds NAME_SIZE bytes.
void MakeComputerName(char* name);
// The seat's turn goes on as a computer's: a roll when nothing is thrown yet, else (unless the
// throw busted) the planner's choice followed by pauses and a roll, or three pauses and a stay.
void handTurnToComputer();

// Host, a joiner in the open dialog: seats it in the first open row and greets it. The client's
// branch mirrors the host's settings into the waiting dialog.
void UpdateNewGame(const MailMessage& record);

// Records sent while the dialog is open and at the start of a hosted game.
// NMT_TWOS (twos rule) or NMT_SCORE (target) to every seated joiner.
void pushSetting(int32_t type);
// The host's start of a network game: NMT_TWOS, a pause, NMT_SCORE, a pause, NMT_STARTGAME.
void sendStartSequence();
// The byte NMT_SCORE carries for a target: 1 for 20000, 2 for 10000, 3 otherwise.
unsigned char scoreByte(int32_t target);

// The Exit command's notice to the other machines, in a network game. 0 when a client's notice
// could not be sent (the caller shows the error).
int sendExitNotice();
// The ready record the NextPlayer dialog sends when it closes in a network game.
void sendReady();
// A chat line, built as "<name> text" (typed text at most 79 characters) and sent to everybody.
void sendChatLine(const char* typed);
// A text sent as it is on the chat (GameResults' "I want to play again!").
void sendChatText(const char* text);

// The pauses between the host's greeting and start records (tests may shorten them).
extern void (*mailPause)(int ms);
constexpr int MAIL_PAUSE_MS = 250;
