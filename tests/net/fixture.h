// The network tests' fixture: the program's netSocket listening on a free loopback port, fresh
// game records, hooks and mail state, and raw peers connected to it; and the host's table in
// play and the waiting client that the tests of each side start from.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game.h"
#include "core/hooks.h"
#include "core/text.h"
#include "net/hooks.h"
#include "net/mail.h"
#include "net/netsocket.h"
#include "records.h"
#include "support/loopback.h"

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGameRecords();
        resetMail();
        resetHooks();
        resetNetHooks();
        networkAvailable = 1;
        socket = testnet::listeningSocket();
        ASSERT_TRUE(socket);
        netSocket = socket.get();
        for (PlayerEntry& p : players) p.connection = -1;
    }
    void TearDown() override {
        for (auto& p : peers) plat::sockClose(p.peer);
        resetMail();
        netSocket = nullptr;
        setRoleMailHandler(nullptr);
        resetNetHooks();
        resetHooks();
        initGameRecords();
    }
    // A raw peer connected to netSocket's port and accepted there, closed after the test.
    testnet::Pair connect() {
        auto p = testnet::connectPair(*socket);
        EXPECT_GE(p.host, 0);
        peers.push_back(p);
        return p;
    }
    // The host in play: its own Local row 0 and two clients, each at the far end of a raw
    // connection, and row 1's turn with a fresh throw.
    void seatHostAndTwoClients() {
        copyText(localMachineName, NAME_SIZE, "\\\\HOST");
        c1 = connect();
        c2 = connect();
        players[0] = testmail::row("Hal", Local, "\\\\HOST");
        players[1] = testmail::row("Ann Lee", Remote, "\\\\CLIENT1");
        players[2] = testmail::row("Bea", Remote, "\\\\CLIENT2");
        players[1].connection = c1.host;
        players[2].connection = c2.host;
        seatCount = 3;
        computerCount = 0;
        currentSeat = 1;
        networkGame = 1;
        runsGame = 1;
        gameInProgress = 1;
        playEnabled = 1;
        turnState.rollArea = testmail::area({1, 5, 3, 3, 2, 6});
        turnState.rolledDice = turnState.rollArea;
        turnState.setRollNumber = 1;
        turnState.turnRollCount = 1;
        turnState.carryFace = -1;
    }
    // A client in a network game, waiting for its host's start: the host at the far end of a
    // raw connection.
    void joinAsClient() {
        copyText(localMachineName, NAME_SIZE, "\\\\CLIENT1");
        copyText(hostAddressText, NAME_SIZE, "127.0.0.1");
        host = connect();
        hostConnection = host.host;
        isClient = 1;
        runsGame = 0;
        networkGame = 1;
        gameInProgress = 0;
    }
    std::unique_ptr<NetSocket> socket;
    std::vector<testnet::Pair> peers;
    testnet::Pair c1, c2;  // the clients of seatHostAndTwoClients
    testnet::Pair host;    // the host of joinAsClient
};
