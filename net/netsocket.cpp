// The game's TCP endpoint on the mail port. Until network play is built it only keeps its state,
// so the New Game dialog can already start and stop "listening".
#include "net/netsocket.h"

NetSocket* netSocket = nullptr;

NetSocket::NetSocket(int port) : port_(port) {}

NetSocket::~NetSocket() {
    close();
}

int NetSocket::startListening() {
    listening_ = 1;
    return 1;
}

void NetSocket::close() {
    listening_ = 0;
}
