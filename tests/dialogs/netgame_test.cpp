// The network half of the New Game dialog, on the real dialog with real loopback connections:
// the two modes, joining and the waiting room, seating a joiner, the setting pushes,
// the start of a hosted game, the listener's lifetime, the refused and the abandoned client, the
// chat window and the ready record of the NextPlayer dialog.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/text.h"
#include "fixture.h"
#include "net/identity.h"
#include "net/netsocket.h"
#include "net/roles.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "setup/dialogs.h"
#include "support/loopback.h"

namespace {

using namespace NewGameIds;

using testnet::drain;
using testnet::freeSocket;
using testnet::mail;
using testnet::sendRaw;
using testnet::waitFor;

std::string itemText(plat::WindowHandle dlg, int id) {
    char text[100];
    plat::itemText(dlg, id, text, sizeof text);
    return text;
}

bool enabled(plat::WindowHandle dlg, int id) {
    return plat::isEnabled(plat::dialogItem(dlg, id));
}

// Runs the real New Game dialog in this process against loopback sockets. Tests own the far ends
// as raw connections and exchange mail records over them. The program's side moves when PollMail
// is called, so tests call it inside waitFor until the expected effect appears. One NetSocket,
// published through the global netSocket, serves as the program's network end.
class NetDialogTest : public DialogTest {
protected:
    void SetUp() override {
        // The base setup resets the hooks, so it must run before the shell's hooks are installed
        // below.
        DialogTest::SetUp();
        seedRandom(3);
        resetMail();
        InstallShellHooks();
        // Pauses in the mail code become no-ops to keep the tests quick. TearDown puts the real
        // sleep back.
        mailPause = [](int) {};
        CreateScoreBoardWindow();
        // A fixed machine name and address let tests name this machine in records and try to join
        // its own address.
        copyText(localMachineName, NAME_SIZE, "\\\\HOST");
        copyText(localAddressText, sizeof localAddressText, "10.9.8.7");
        socket = freeSocket();
        ASSERT_TRUE(socket);
        // netSocket only borrows the object that the fixture's socket member owns, so TearDown
        // clears it before the fixture is destroyed.
        netSocket = socket.get();
        // The socket error box answers Ignore, so the program goes on.
        plat::setMessageBoxHook([this](const char* text, const char* caption, unsigned flags) {
            boxes.push_back({text ? text : "", caption ? caption : "", flags});
            // This hook replaces the one from DialogTest, so it must also record the boxes and
            // answer yes/no questions itself.
            if ((flags & 0xF) == plat::MsgBox::AbortRetryIgnore) return int(plat::ID_IGNORE);
            if ((flags & 0xF) == plat::MsgBox::YesNo) return yesNoAnswer;
            return int(plat::ID_OK);
        });
        // The count shows how often a turn announcement opened, and clicking OK lets the program
        // go on from it.
        scripts["NextPlayer"] = [this](plat::WindowHandle dlg) {
            ++nextPlayers;
            plat::clickItem(dlg, plat::ID_OK);
        };
    }
    void TearDown() override {
        for (int p : peers) plat::sockClose(p);
        resetMail();
        netSocket = nullptr;
        setRoleMailHandler(nullptr);
        mailPause = plat::sleepMs;
        chatSendHook = nullptr;
        DialogTest::TearDown();
    }
    // Opens the dialog with a script and returns the dialog's result. A fatal assertion in a
    // script returns only from the script, so the wrapper still closes the dialog and the test
    // cannot hang. Scripts that leave the dialog open on purpose rely on this too.
    intptr_t runNewGame(const DialogScript& script) {
        scripts["NewGame"] = [script](plat::WindowHandle dlg) {
            script(dlg);
            if (plat::isWindow(dlg) && plat::isVisible(dlg)) plat::endDialog(dlg, -3);
        };
        return RunNewGameDialog();
    }
    // A raw client connected to the dialog's listener and accepted by the host's mail poll.
    int joinerConnected() {
        // The connect can succeed before the program accepts it, because the system queues it on
        // the listening socket. The wait below polls until the host has taken it in.
        const int peer = plat::sockConnect("127.0.0.1", socket->port, 2000, nullptr, nullptr);
        EXPECT_GE(peer, 0);
        peers.push_back(peer);
        EXPECT_TRUE(waitFor([] {
            // The wait is satisfied by any waiting connection, so an earlier joiner must be seated
            // before this is called again.
            PollMail();
            return waitingConnectionCount() > 0;
        }));
        return peer;
    }
    // Builds what a joining machine sends: a mail record whose data begins with the raw bytes of
    // the player's seat entry. The entry is zeroed first, so fields not set here are 0.
    MailMessage joinRecord(const char* from, const char* name) {
        MailMessage m = mail(NMT_JOIN, from, "10.9.8.7");
        PlayerEntry p{};
        copyText(p.name, sizeof p.name, name);
        p.kind = Remote;
        p.diceStyle = 4;
        std::memcpy(m.data, &p, sizeof p);
        return m;
    }
    // Looks through all boxes shown so far for an exact match of caption and text, whatever their
    // order.
    bool boxShown(const std::string& caption, const std::string& text) const {
        for (const ShownBox& b : boxes) {
            if (b.caption == caption && b.text == text) return true;
        }
        return false;
    }
    std::unique_ptr<NetSocket> socket;
    std::vector<int> peers;
    int nextPlayers = 0;
};

TEST_F(NetDialogTest, TheModeRadiosSwitchTheRowsAndTheButton) {
    WriteSetting(MainKey, Server, "10.1.1.1");
    runNewGame([&](plat::WindowHandle dlg) {
        // Row 1 is set to Computer before the mode changes, so the return to playing here can show
        // that this choice is lost.
        plat::clickItem(dlg, ID_COMPUTER0 + 1);
        plat::clickItem(dlg, ID_CONNECT);
        EXPECT_EQ(itemText(dlg, ID_START), "&Join");
        EXPECT_TRUE(enabled(dlg, ID_HOST_NAME));
        EXPECT_EQ(itemText(dlg, ID_HOST_NAME), "10.1.1.1");
        EXPECT_TRUE(plat::isButtonChecked(dlg, ID_REMOTE0));
        EXPECT_TRUE(enabled(dlg, ID_REMOTE0));
        // In join mode row 0 stands for the joining player, so its other kinds are both unchecked
        // and locked.
        for (int id : {ID_NONE0, ID_COMPUTER0, ID_LOCAL0}) {
            EXPECT_FALSE(plat::isButtonChecked(dlg, id));
            EXPECT_FALSE(enabled(dlg, id));
        }
        // The other rows are emptied. Each keeps its None button enabled and checked, while its
        // name, other kinds and die are out of use.
        for (int r = 1; r < MAX_SEATS; ++r) {
            EXPECT_TRUE(plat::isButtonChecked(dlg, ID_NONE0 + r));
            EXPECT_TRUE(enabled(dlg, ID_NONE0 + r));
            for (int id : {ID_NAME0, ID_COMPUTER0, ID_LOCAL0, ID_REMOTE0, ID_DIE0})
                EXPECT_FALSE(enabled(dlg, id + r)) << id + r;
            EXPECT_FALSE(plat::isVisible(plat::dialogItem(dlg, ID_DIE0 + r)));
        }
        for (int id : {ID_TWOS, ID_20000, ID_10000, ID_5000}) EXPECT_FALSE(enabled(dlg, id));

        plat::clickItem(dlg, ID_PLAY_HERE);
        EXPECT_EQ(itemText(dlg, ID_START), "&Start");
        EXPECT_FALSE(enabled(dlg, ID_HOST_NAME));
        EXPECT_EQ(itemText(dlg, ID_HOST_NAME), "");
        EXPECT_TRUE(plat::isButtonChecked(dlg, ID_LOCAL0));
        // The rows' earlier choices are not restored.
        EXPECT_TRUE(plat::isButtonChecked(dlg, ID_NONE0 + 1));
        for (int r = 0; r < MAX_SEATS; ++r) {
            EXPECT_FALSE(enabled(dlg, ID_REMOTE0 + r));
            EXPECT_TRUE(enabled(dlg, ID_NAME0 + r));
            EXPECT_TRUE(plat::isVisible(plat::dialogItem(dlg, ID_DIE0 + r)));
        }
        for (int id : {ID_TWOS, ID_20000, ID_10000, ID_5000}) EXPECT_TRUE(enabled(dlg, id));
    });
}

TEST_F(NetDialogTest, JoiningThisMachinesOwnAddressIsRefused) {
    bool open = false;
    runNewGame([&](plat::WindowHandle dlg) {
        plat::clickItem(dlg, ID_CONNECT);
        // The same text as localAddressText from SetUp, which is what makes this the player's own
        // machine.
        plat::setItemText(dlg, ID_HOST_NAME, "10.9.8.7");
        plat::clickItem(dlg, ID_START);
        open = plat::isVisible(dlg) && enabled(dlg, ID_START);
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(boxShown("JOIN ERROR", "You need to select a computer other than your own!"));
    // The refusal comes before the host is stored, unlike the failed connection in the next test,
    // which does store it.
    EXPECT_EQ(stored(Server), "<none>");
    EXPECT_EQ(isClient, 0);
    EXPECT_EQ(networkGame, 0);
}

TEST_F(NetDialogTest, AHostThatCannotBeReachedLeavesTheDialogForAnotherTry) {
    bool open = false;
    runNewGame([&](plat::WindowHandle dlg) {
        plat::clickItem(dlg, ID_CONNECT);
        plat::setItemText(dlg, ID_HOST_NAME, "127.0.0.1");  // the listener has just closed
        plat::clickItem(dlg, ID_START);
        open = plat::isVisible(dlg) && enabled(dlg, ID_START) && enabled(dlg, ID_HOST_NAME);
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(boxShown("SENDMAIL ERROR", "Can not connect to host."));
    // The typed host is kept although the connection failed, while the client and network flags go
    // back to 0.
    EXPECT_EQ(stored(Server), "127.0.0.1");
    EXPECT_EQ(isClient, 0);
    EXPECT_EQ(networkGame, 0);
    EXPECT_EQ(hostConnection, -1);
}

// A host at the far end of a raw connection, for the joining side.
class JoinTest : public NetDialogTest {
protected:
    void SetUp() override {
        NetDialogTest::SetUp();
        // The base setup names this machine as the host. The joining side needs a different name
        // so that records can tell the two ends apart.
        copyText(localMachineName, NAME_SIZE, "\\\\CLIENT1");
        // A second socket in the same process plays the host. It listens on its own port, apart
        // from the one the dialog uses.
        hostSide = freeSocket();
        ASSERT_TRUE(hostSide && hostSide->startListening());
    }
    void TearDown() override {
        NetDialogTest::TearDown();
        // Released after the program's side is torn down, because it owns the host's ends of the
        // connections.
        hostSide.reset();
    }
    // Types the host in, presses Join and returns the host's end of the connection.
    int join(plat::WindowHandle dlg, const char* name = "Ann") {
        netSocket->port = hostSide->port;
        plat::clickItem(dlg, ID_CONNECT);
        plat::setItemText(dlg, ID_NAME0, name);
        plat::setItemText(dlg, ID_HOST_NAME, "127.0.0.1");
        plat::clickItem(dlg, ID_START);
        // Stays at -1 if no connection arrives in time. The wait's result is dropped here, so
        // callers check the handle before using it.
        int32_t far = -1;
        waitFor([&] { return hostSide->acceptConnection(far) == 1; });
        return far;
    }
    std::unique_ptr<NetSocket> hostSide;  // owns the host's ends of the connections
};

TEST_F(JoinTest, JoinAnnouncesThePlayerAndTheDialogWaitsWithTheHostsSettings) {
    runNewGame([&](plat::WindowHandle dlg) {
        const int far = join(dlg);
        ASSERT_GE(far, 0);
        EXPECT_EQ(isClient, 1);
        EXPECT_EQ(networkGame, 1);
        EXPECT_EQ(runsGame, 0);
        EXPECT_STREQ(chatName, "Ann");
        EXPECT_STREQ(hostAddressText, "127.0.0.1");
        EXPECT_EQ(stored(Server), "127.0.0.1");
        // While the player waits, everything that could start a second join or change the
        // announced name is locked.
        for (int id : {ID_START, ID_NAME0, ID_CONNECT, ID_HOST_NAME, ID_PLAY_HERE, ID_ADDRESS})
            EXPECT_FALSE(enabled(dlg, id)) << id;
        // Exactly one record is expected, so a join announced twice would fail here.
        const auto got = drain(far);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].type, NMT_JOIN);
        EXPECT_STREQ(got[0].from, "\\\\CLIENT1");
        EXPECT_STREQ(got[0].to, "127.0.0.1");
        PlayerEntry row;
        // The record carries the entry as plain bytes, and copying them out avoids reading a
        // struct through a byte pointer.
        std::memcpy(&row, got[0].data, sizeof row);
        EXPECT_STREQ(row.name, "Ann");
        EXPECT_EQ(row.kind, Remote);

        // The host's greeting and settings show in the waiting room.
        MailMessage welcome = mail(NMT_MESSAGE, "\\\\HOST", "\\\\CLIENT1");
        copyText(reinterpret_cast<char*>(welcome.data), 80, "Welcome Ann, waiting.");
        sendRaw(far, welcome);
        MailMessage twos = mail(NMT_TWOS, "\\\\HOST", "\\\\CLIENT1");
        twos.data[0] = 1;
        sendRaw(far, twos);
        MailMessage score = mail(NMT_SCORE, "\\\\HOST", "\\\\CLIENT1");
        // The target travels as a code: 1 selects 20000, 2 selects 10000 and 3 selects 5000.
        score.data[0] = 1;
        sendRaw(far, score);
        // One connection delivers its records in order, so once the score record, sent last, shows
        // in the dialog, the greeting and the Two's Rule have been handled as well.
        EXPECT_TRUE(waitFor([&] {
            PollMail();
            return plat::isButtonChecked(dlg, ID_20000);
        }));
        EXPECT_STREQ(statusText, "Welcome Ann, waiting.");
        EXPECT_TRUE(plat::isButtonChecked(dlg, ID_TWOS));
        EXPECT_FALSE(plat::isButtonChecked(dlg, ID_10000));
        EXPECT_EQ(gameOptions.targetScore, 20000);

        // The host starts: the dialog closes, the welcome shows, and closing it says ready.
        MailMessage start = mail(NMT_STARTGAME, "\\\\HOST", "\\\\CLIENT1");
        PlayerEntry table[MAX_SEATS] = {};
        for (int i = 0; i < MAX_SEATS; ++i) {
            table[i].kind = None;
            // Empty seats hold -1, because the 0 left by zeroing could be read as a connection
            // handle.
            table[i].connection = -1;
        }
        copyText(table[0].name, NAME_SIZE, "Hal");
        table[0].kind = Remote;
        copyText(table[0].machineName, NAME_SIZE, "\\\\HOST");
        copyText(table[1].name, NAME_SIZE, "Ann");
        table[1].kind = Local;
        copyText(table[1].machineName, NAME_SIZE, "\\\\CLIENT1");
        // The whole seat table travels in one record. Two of its seats are filled, which gives the
        // seatCount of 2 checked after the dialog closes.
        std::memcpy(start.data, table, sizeof table);
        sendRaw(far, start);
        EXPECT_TRUE(waitFor([&] {
            PollMail();
            return !plat::isVisible(dlg);
        }));
        // The script for NextPlayer has already clicked OK by now, and that click is what sends
        // the ready record drained below.
        EXPECT_EQ(nextPlayers, 1);
        EXPECT_EQ(playEnabled, 0);
        EXPECT_STREQ(statusText, "Waiting for other players.");
        const auto ready = drain(far);
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_EQ(ready[0].type, NMT_READY);
    });
    // These run after RunNewGameDialog has returned, so they show that the received table outlives
    // the dialog.
    EXPECT_EQ(seatCount, 2);
    EXPECT_STREQ(players[1].name, "Ann");
}

TEST_F(JoinTest, ARefusedJoinOpensAFreshDialogPlayedHere) {
    int openings = 0;
    bool secondIsHostMode = false, rowZeroLocal = false;
    // The script is set directly instead of through runNewGame, because the two openings need
    // different handling and the first must be closed by the refusal itself, not by the wrapper.
    scripts["NewGame"] = [&](plat::WindowHandle dlg) {
        if (++openings == 1) {
            const int far = join(dlg);
            ASSERT_GE(far, 0);
            drain(far);
            sendRaw(far, mail(NMT_INPROGRESS, "\\\\HOST", "\\\\CLIENT1"));
            waitFor([&] {
                PollMail();
                // Polling goes on until the second opening has been counted. The result is not
                // used here since the count is checked at the end.
                return openings == 2;
            });
        } else {
            secondIsHostMode = plat::isButtonChecked(dlg, ID_PLAY_HERE);
            rowZeroLocal = plat::isButtonChecked(dlg, ID_LOCAL0);
            plat::endDialog(dlg, -3);
        }
    };
    RunNewGameDialog();
    EXPECT_EQ(openings, 2);
    EXPECT_TRUE(boxShown("Host Game In Progress",
                         "Sorry but you cannot connect\nto a game already in progress."));
    EXPECT_TRUE(secondIsHostMode);
    EXPECT_TRUE(rowZeroLocal);
    // The refused connection must be gone, or the fresh dialog would still be tied to that host.
    EXPECT_EQ(hostConnection, -1);
    EXPECT_EQ(networkGame, 0);
}

TEST_F(JoinTest, AHostThatLeavesTheWaitingRoomLetsThePlayerTryAgain) {
    runNewGame([&](plat::WindowHandle dlg) {
        const int far = join(dlg);
        ASSERT_GE(far, 0);
        // Takes the join record off the connection first, so the host leaves after the player has
        // been announced.
        drain(far);
        // Only the host's end is closed. The client has to notice it while polling, and Start
        // being enabled again is the sign that it did.
        hostSide->closeConnection(far);
        EXPECT_TRUE(waitFor([&] {
            PollMail();
            return enabled(dlg, ID_START);
        }));
        EXPECT_TRUE(plat::isVisible(dlg));
        EXPECT_TRUE(enabled(dlg, ID_HOST_NAME));
        // The dialog stays in join mode, so the player can press Join again without choosing the
        // mode anew.
        EXPECT_TRUE(plat::isButtonChecked(dlg, ID_CONNECT));
    });
    EXPECT_TRUE(boxShown("Host Game", "The host has left the game."));
    EXPECT_EQ(isClient, 0);
    EXPECT_EQ(networkGame, 0);
    EXPECT_EQ(hostConnection, -1);
}

// Row 0 is local and row 1 a computer, so the joiner must land in row 2 and the next open seat
// becomes 3. The test then follows the same connection through the greeting, the setting changes
// and the start.
TEST_F(NetDialogTest, AJoinerIsSeatedInTheFirstOpenRowGetsPushesAndTheStart) {
    runNewGame([&](plat::WindowHandle dlg) {
        EXPECT_GE(netSocket->listenHandle, 0);
        plat::clickItem(dlg, ID_LOCAL0);
        plat::setItemText(dlg, ID_NAME0, "Hal");
        plat::clickItem(dlg, ID_COMPUTER0 + 1);
        const int peer = joinerConnected();
        sendRaw(peer, joinRecord("\\\\CLIENT1", "Ann"));
        // The row's Remote button is what shows that the join record has been handled. Nothing
        // about the seat can be checked before that.
        ASSERT_TRUE(waitFor([&] {
            PollMail();
            return plat::isButtonChecked(dlg, ID_REMOTE0 + 2);
        }));
        EXPECT_EQ(itemText(dlg, ID_NAME0 + 2), "Ann");
        for (int id : {ID_NONE0, ID_COMPUTER0, ID_LOCAL0, ID_REMOTE0}) {
            EXPECT_FALSE(enabled(dlg, id + 2));
            // Of the four kinds, Remote must be checked and the other three must not.
            EXPECT_EQ(plat::isButtonChecked(dlg, id + 2), id == ID_REMOTE0);
        }
        EXPECT_FALSE(enabled(dlg, ID_CONNECT));
        EXPECT_TRUE(enabled(dlg, ID_NAME0 + 2));
        EXPECT_STREQ(chatName, "Hal");
        EXPECT_EQ(FirstOpenSeat(), 3);
        const auto greeting = drain(peer);
        // Draining also empties the connection, so each change below can be matched with the
        // single record it causes.
        ASSERT_EQ(greeting.size(), 3u);
        EXPECT_STREQ(reinterpret_cast<const char*>(greeting[0].data),
                     "Welcome Ann, waiting for the other players.");

        // Every change of the target or the Two's Rule reaches the joiner, whichever control
        // made it; the table still shows dialog rows afterwards.
        const std::pair<int, std::pair<int32_t, int>> changes[] = {
            {ID_5000, {NMT_SCORE, 3}},
            {ID_10000, {NMT_SCORE, 2}},
            {ID_TWOS, {NMT_TWOS, 1}},
            {ID_20000, {NMT_SCORE, 1}},
        };
        // The order matters: the last click leaves 20000 as the target, which is why the start
        // sequence below carries score code 1. The Two's Rule starts off, so its one click pushes
        // 1.
        for (const auto& [control, expected] : changes) {
            plat::clickItem(dlg, control);
            const auto pushed = drain(peer);
            ASSERT_EQ(pushed.size(), 1u) << control;
            EXPECT_EQ(pushed[0].type, expected.first) << control;
            EXPECT_EQ(pushed[0].data[0], expected.second) << control;
            EXPECT_STREQ(pushed[0].to, "\\\\CLIENT1");
        }
        EXPECT_EQ(players[2].kind, Remote);
        EXPECT_EQ(players[1].kind, None);  // the dialog shows Computer; the table is its own

        // The start sends the Two's Rule, then the target, then the seat table, so the joiner has
        // the final rules before its game begins.
        plat::clickItem(dlg, ID_START);
        EXPECT_EQ(netSocket->listenHandle, -1);
        EXPECT_EQ(networkGame, 1);
        EXPECT_EQ(runsGame, 1);
        const auto start = drain(peer);
        ASSERT_EQ(start.size(), 3u);
        EXPECT_EQ(start[0].type, NMT_TWOS);
        EXPECT_EQ(start[1].type, NMT_SCORE);
        EXPECT_EQ(start[1].data[0], 1);
        EXPECT_EQ(start[2].type, NMT_STARTGAME);
        PlayerEntry table[MAX_SEATS];
        std::memcpy(table, start[2].data, sizeof table);
        int remote = -1;
        // The joiner is looked up by kind among the three filled seats, since this test does not
        // depend on which seat it gets in the table sent.
        for (int i = 0; i < 3; ++i) {
            if (table[i].kind == Remote) remote = i;
        }
        ASSERT_GE(remote, 0);
        EXPECT_STREQ(table[remote].machineName, "\\\\CLIENT1");
        EXPECT_STREQ(table[remote].name, "Ann");
    });
    // The host's own game begins with its copy of the start.
    PollMail();
    EXPECT_EQ(nextPlayers, 1);
    EXPECT_EQ(seatCount, 3);
    EXPECT_EQ(playEnabled, 0);  // waiting for the joiner's ready record
}

TEST_F(NetDialogTest, TheListenerClosesOnEveryWayOutOfTheDialog) {
    struct Way {
        const char* name;
        std::function<void(plat::WindowHandle)> leave;
    };
    // Each way out is a function run on the open dialog. A new way to leave needs a row here to be
    // covered.
    const Way ways[] = {
        {"Start", [](plat::WindowHandle dlg) { plat::clickItem(dlg, ID_START); }},
        {"system close",
         [](plat::WindowHandle dlg) {
             plat::sendMessage(dlg, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
         }},
        {"Cancel", [](plat::WindowHandle dlg) { plat::clickItem(dlg, ID_CANCEL_BUTTON); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        bool listening = false;
        runNewGame([&](plat::WindowHandle dlg) {
            // Read while the dialog is open. Without it, a listener that had never opened would
            // pass the check for -1 afterwards.
            listening = netSocket->listenHandle >= 0;
            w.leave(dlg);
        });
        EXPECT_TRUE(listening);
        EXPECT_EQ(netSocket->listenHandle, -1);
        // Leaving by Start can mark a game as running, so the flag is cleared before the next way
        // opens the dialog.
        gameInProgress = 0;
    }
}

// Covers both kinds of connection a game can leave behind: one that belongs to a seated player and
// one that was accepted but never joined.
TEST_F(NetDialogTest, OpeningAgainClosesTheLastGamesConnections) {
    int waitingPeer = -1, seatedPeer = -1;
    runNewGame([&](plat::WindowHandle dlg) {
        seatedPeer = joinerConnected();
        sendRaw(seatedPeer, joinRecord("\\\\CLIENT1", "Ann"));
        waitFor([&] {
            PollMail();
            return plat::isButtonChecked(dlg, ID_REMOTE0 + 1);
        });
        // This peer sends no join record, so it remains in the waiting list instead of taking a
        // seat.
        waitingPeer = joinerConnected();
        plat::sendMessage(dlg, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    });
    // Closing the dialog keeps both connections. These checks make sure there is something for the
    // next opening to close.
    ASSERT_GE(players[1].connection, 0);
    ASSERT_EQ(waitingConnectionCount(), 1);
    // The script is empty because opening the dialog is itself what must drop the connections. The
    // wrapper then ends it.
    runNewGame([&](plat::WindowHandle) {});
    EXPECT_EQ(waitingConnectionCount(), 0);
    for (int peer : {seatedPeer, waitingPeer}) {
        drain(peer, 20);
        EXPECT_TRUE(waitFor([&] {
            char b[600];
            // Records still on the way are read and thrown away by earlier rounds of the wait,
            // until the socket reports that the other side is gone.
            return plat::sockRecv(peer, b, sizeof b) == plat::SOCK_GONE;
        }));
    }
}

TEST_F(NetDialogTest, ChatLinesTravelOnceAndTheListKeeps201) {
    ASSERT_TRUE(CreateChatWindow());
    // Sets this machine up as the host of a one-seat game with no remote players, so the line has
    // only the host's own copy to come back as.
    networkGame = 1;
    runsGame = 1;
    players[0].kind = Local;
    seatCount = 1;
    copyText(chatName, sizeof chatName, "Hal");
    plat::setItemText(chatWindow, GameChatIds::ID_CHAT_LINE, "hello");
    plat::clickItem(chatWindow, GameChatIds::ID_SEND);
    EXPECT_EQ(itemText(chatWindow, GameChatIds::ID_CHAT_LINE), "");
    EXPECT_EQ(plat::listCount(chatWindow, GameChatIds::ID_CHAT_LIST), 0);  // not until it returns
    PollMail();
    // The second poll would bring in a duplicate if the line had been queued twice, and the count
    // of 1 rules that out.
    PollMail();
    ASSERT_EQ(plat::listCount(chatWindow, GameChatIds::ID_CHAT_LIST), 1);
    EXPECT_EQ(plat::listText(chatWindow, GameChatIds::ID_CHAT_LIST, 0), "<Hal> hello");
    EXPECT_TRUE(plat::isVisible(chatWindow));

    for (int i = 1; i <= 201; ++i) AddChatLine(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(plat::listCount(chatWindow, GameChatIds::ID_CHAT_LIST), 201);
    EXPECT_EQ(plat::listText(chatWindow, GameChatIds::ID_CHAT_LIST, 0), "line 1");
    EXPECT_EQ(plat::listText(chatWindow, GameChatIds::ID_CHAT_LIST, 200), "line 201");

    // Closed for the rest of the run: later lines are dropped.
    plat::sendMessage(chatWindow, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    EXPECT_EQ(chatWindow, nullptr);
    // With the window closed and its handle null, the call must simply return. Reaching the end of
    // the test is the check.
    AddChatLine("lost");
}

}  // namespace
