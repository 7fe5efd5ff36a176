// The host's and the client's handling of the mail only they handle, on real loopback
// connections: seating and greeting joiners, refusals, seat authority over the turn, departures
// turning seats into computer players (and every other machine learning it), the waiting client,
// the host leaving, chat lines, and the records the menus and dialogs send.
#include "net/roles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/computer.h"
#include "core/engine.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/soundevents.h"
#include "core/text.h"
#include "fixture.h"
#include "net/hooks.h"
#include "net/netsocket.h"
#include "records.h"
#include "support/loopback.h"

using testmail::area;
using testmail::record;
using testnet::drain;
using testnet::sendRaw;
using testnet::waitFor;

namespace {

// What the window was asked to do.
struct Seen {
    // These two are inputs, the answers the hooks give to the code under test; -1 means no row is
    // open. The remaining fields are recordings.
    int openSeat = -1;
    int joinerLeftAnswer = 0;
    std::vector<int> seated, left, sounds, pauses;
    std::vector<std::string> errors, chat;
    int mirrored = 0, refused = 0, hostLeft = 0, scoreBoards = 0;
};
// Global because the hooks installed below capture nothing and have to reach it by name. SetUp
// replaces it, so counts do not carry over between tests.
Seen seen;

// A view into the record and not a copy, so assigning through it changes the message that will be
// sent.
BoardBlock& board(MailMessage& m) {
    return *reinterpret_cast<BoardBlock*>(m.data);
}
const char* text(const MailMessage& m) {
    return reinterpret_cast<const char*>(m.data);
}

// Reads what a raw peer gets until the far end closes it; false when it stays open.
bool readUntilClosed(int peer, std::vector<MailMessage>& got, int ms = 2000) {
    std::string in;
    char buffer[4096];
    const bool closed = waitFor(
        [&] {
            // One read per attempt. Having nothing to read yet is not the end; SOCK_GONE alone
            // stops the wait early.
            const long n = plat::sockRecv(peer, buffer, sizeof buffer);
            if (n > 0) in.append(buffer, static_cast<size_t>(n));
            return n == plat::SOCK_GONE;
        },
        ms);
    // Whole records are appended and a trailing part is left out. The vector is not cleared, so a
    // caller that tries repeatedly keeps what earlier attempts collected.
    for (size_t at = 0; at + sizeof(MailMessage) <= in.size(); at += sizeof(MailMessage)) {
        MailMessage m;
        std::memcpy(&m, in.data() + at, sizeof m);
        got.push_back(m);
    }
    return closed;
}

class RoleTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        seen = Seen{};
        GameHooks g{};
        // The real function and not a recorder, so board mail can travel over the loopback
        // connections.
        g.sendBoardMail = sendBoardMail;
        g.playSound = [](int code) { seen.sounds.push_back(code); };
        g.updateScoreBoard = [] { ++seen.scoreBoards; };
        installHooks(g);
        NetHooks n{};
        n.firstOpenSeat = [] { return seen.openSeat; };
        // The name written here is the host player's own; the greeting test finds it again in
        // chatName.
        n.joinerArriving = [](char* name, int size) { copyText(name, size, "Hal"); };
        n.seatJoined = [](int seat) { seen.seated.push_back(seat); };
        n.joinerLeft = [](int seat) {
            seen.left.push_back(seat);
            // The test chooses the answer through joinerLeftAnswer; the default is 0.
            return seen.joinerLeftAnswer;
        };
        n.mirrorSettings = [] { ++seen.mirrored; };
        n.showError = [](const char* caption, const char* t) {
            seen.errors.push_back(std::string(caption) + "|" + t);
        };
        n.joinRefused = [] { ++seen.refused; };
        n.hostLeftWaiting = [] { ++seen.hostLeft; };
        n.addChatLine = [](const char* line) { seen.chat.push_back(line); };
        installNetHooks(n);
        setRoleMailHandler(HandleRoleMail);
        // Pauses are noted instead of slept, which keeps the tests quick and lets them check how
        // many were asked for and how long.
        mailPause = [](int ms) { seen.pauses.push_back(ms); };
        chatName[0] = '\0';
    }
    void TearDown() override {
        LoopbackTest::TearDown();
        // mailPause is a global that outlives the fixture, so the real sleep is put back for
        // whatever runs next.
        mailPause = plat::sleepMs;
    }
    // A raw peer the host has accepted through its mail poll, waiting for a seat.
    int joiner() {
        // The count is compared with its value beforehand, so this also works while other
        // connections are already waiting.
        const int before = waitingConnectionCount();
        const int peer = plat::sockConnect("127.0.0.1", socket->port, 2000, nullptr, nullptr);
        EXPECT_GE(peer, 0);
        // The system completes the connect by itself, but the host takes the connection in only
        // while it polls, so the polling has to happen here.
        EXPECT_TRUE(waitFor([&] {
            PollMail();
            return waitingConnectionCount() == before + 1;
        }));
        // The host's handle for this connection is not known here, hence -1. A test that closes
        // the peer itself sets the entry's peer to -1 afterwards.
        peers.push_back({peer, -1});
        return peer;
    }
    // Polls until cond holds (records are in flight).
    static bool pollUntil(const std::function<bool()>& cond) {
        // Mail is polled before the condition is tested, so each attempt sees the effect of what
        // has just arrived.
        return waitFor([&] {
            PollMail();
            return cond();
        });
    }
    // Polls for a while whatever comes (records that must change nothing).
    static void pollFor(int ms) {
        // The condition is false on purpose, so the wait runs for its full time and its result
        // means nothing.
        waitFor(
            [] {
                PollMail();
                return false;
            },
            ms);
    }
    // A fresh start within one test, for a table of cases that each need the whole set-up.
    void restart() {
        // The order matters: TearDown still needs the old peers, and the list must be empty before
        // SetUp so that peers[0] is again the first connection of the new set-up.
        TearDown();
        peers.clear();
        SetUp();
    }
};

// The row's machineName is left empty, unlike the one record() builds. A machine name that turns
// up in the seat table must therefore have come from the record's from field.
MailMessage joinRecord(const char* from, const char* name = "Ann", int32_t style = 2) {
    MailMessage m = record(NMT_JOIN, from, "127.0.0.1");
    const PlayerEntry p = testmail::row(name, Remote, "", style);
    std::memcpy(m.data, &p, sizeof p);
    return m;
}

// The host's New Game dialog is open (the first of the run: runsGame is still 0).
class HostDialog : public RoleTest {
protected:
    void SetUp() override {
        RoleTest::SetUp();
        copyText(localMachineName, NAME_SIZE, "\\\\HOST");
        players[0] = testmail::row("Hal", Local, "\\\\HOST");
        // The rows are empty, but the seat a joiner gets is the one seen.openSeat names through
        // the hook, so each test must set it.
        for (int i = 1; i < MAX_SEATS; ++i) players[i] = testmail::row("", None, "");
        gameOptions.twosRule = 1;
        gameOptions.targetScore = 5000;
        gameInProgress = 0;
        runsGame = 0;
        // Listening starts last, once the table and the options are in place for a joiner to be
        // greeted with.
        ASSERT_TRUE(socket->startListening());
    }
};

// Follows one join through the seat table, the hooks and the wire. The greeting is the welcome
// text, then the twos rule, then the target score.
TEST_F(HostDialog, AJoinerTakesTheFirstOpenRowAndIsGreetedInOrder) {
    seen.openSeat = 2;
    const int peer = joiner();
    sendRaw(peer, joinRecord("\\\\CLIENT1"));
    ASSERT_TRUE(pollUntil([] { return !seen.seated.empty(); }));
    const PlayerEntry& p = players[2];
    EXPECT_STREQ(p.name, "Ann");
    EXPECT_EQ(p.kind, Remote);
    EXPECT_STREQ(p.machineName, "\\\\CLIENT1");
    EXPECT_EQ(p.diceStyle, 2);
    EXPECT_GE(p.connection, 0);
    // Seating moves the connection out of the waiting list and into the row, so it is not held in
    // both places.
    EXPECT_FALSE(isWaitingConnection(p.connection));
    EXPECT_EQ(seen.seated, std::vector<int>{2});
    EXPECT_STREQ(chatName, "Hal");
    EXPECT_EQ(seen.sounds, std::vector<int>{SOUND_PLAYER_JOINED});
    // Three records go out with a pause between neighbours, which makes two.
    EXPECT_EQ(seen.pauses, (std::vector<int>{MAIL_PAUSE_MS, MAIL_PAUSE_MS}));
    const auto got = drain(peer);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, NMT_MESSAGE);
    EXPECT_STREQ(text(got[0]), "Welcome Ann, waiting for the other players.");
    EXPECT_EQ(got[1].type, NMT_TWOS);
    EXPECT_EQ(got[1].data[0], 1);
    EXPECT_EQ(got[2].type, NMT_SCORE);
    // The target of 5000 from SetUp travels as code 3.
    EXPECT_EQ(got[2].data[0], 3);
    for (const MailMessage& m : got) {
        EXPECT_STREQ(m.from, "\\\\HOST");
        EXPECT_STREQ(m.to, "\\\\CLIENT1");
    }
    EXPECT_TRUE(seen.errors.empty());
}

// The three joins refused over the machine name are closed without a word; a game in progress is
// the one refusal that is answered first. The open seat 3 shows that lack of room is not the
// reason.
TEST_F(HostDialog, RefusedJoinsGetNoSeatAndTheirConnectionIsClosed) {
    struct Case {
        const char* name;
        const char* from;
        int32_t inProgress;
        bool answered;  // NMT_INPROGRESS before the close
    };
    const Case cases[] = {
        {"no machine name", "", 0, false},
        {"the host's own name", "\\\\HOST", 0, false},
        {"a machine seated already", "\\\\CLIENT1", 0, false},
        {"a game in progress", "\\\\CLIENT3", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        players[1] = testmail::row("Ann", Remote, "\\\\CLIENT1");
        seen.openSeat = 3;
        gameInProgress = 0;
        const int peer = joiner();
        // The flag goes up after the connection is accepted and before the join is sent, so it is
        // the join record that meets a running game.
        gameInProgress = c.inProgress;
        networkGame = c.inProgress;
        sendRaw(peer, joinRecord(c.from, "Zed"));
        std::vector<MailMessage> got;
        // Host and peer share this thread and the host closes from within PollMail, so polling
        // alternates with short reads. A single long read would leave the host no chance to act.
        const bool closed = waitFor([&] {
            PollMail();
            return readUntilClosed(peer, got, 20);
        });
        EXPECT_TRUE(closed);
        EXPECT_TRUE(seen.seated.empty());
        EXPECT_EQ(players[3].kind, None);
        EXPECT_EQ(waitingConnectionCount(), 0);
        ASSERT_EQ(got.size(), c.answered ? 1u : 0u);
        if (c.answered) {
            EXPECT_EQ(got[0].type, NMT_INPROGRESS);
            EXPECT_STREQ(got[0].to, c.from);
        }
    }
}

TEST_F(HostDialog, AJoinerWithNoOpenRowGetsNoAnswerAndWaits) {
    seen.openSeat = -1;
    const int peer = joiner();
    sendRaw(peer, joinRecord("\\\\CLIENT1"));
    // The result is not checked: the wait gives the host time to take the join, and the
    // expectations below show what it did with it.
    pollUntil([] { return !seen.sounds.empty(); });
    EXPECT_TRUE(seen.seated.empty());
    EXPECT_TRUE(drain(peer).empty());
    // Having no open row is not a refusal: the connection stays open among the waiting ones.
    EXPECT_EQ(waitingConnectionCount(), 1);
}

TEST_F(HostDialog, ASeatedJoinerWhoLeavesBeforeStartFreesItsRow) {
    seen.openSeat = 1;
    // Makes the joinerLeft hook answer 1 when the host reports the departure.
    seen.joinerLeftAnswer = 1;
    const int peer = joiner();
    sendRaw(peer, joinRecord("\\\\CLIENT1"));
    ASSERT_TRUE(pollUntil([] { return !seen.seated.empty(); }));
    drain(peer);
    plat::sockClose(peer);
    // The handle has just been closed here, so the list must not go on naming it.
    peers.back().peer = -1;
    ASSERT_TRUE(pollUntil([] { return !seen.left.empty(); }));
    EXPECT_EQ(seen.left, std::vector<int>{1});
    EXPECT_EQ(players[1].connection, -1);
}

TEST_F(HostDialog, SettingsPushReachesEverySeatedJoinerAndLeavesRunsGameOff) {
    seen.openSeat = 1;
    const int peer = joiner();
    sendRaw(peer, joinRecord("\\\\CLIENT1"));
    ASSERT_TRUE(pollUntil([] { return !seen.seated.empty(); }));
    drain(peer);
    // The test sets the number of rows itself: row 0 is the host and row 1 the joiner, who must
    // get both settings.
    seatCount = 2;
    gameOptions.targetScore = 20000;
    pushSetting(NMT_SCORE);
    gameOptions.twosRule = 0;
    pushSetting(NMT_TWOS);
    EXPECT_EQ(runsGame, 0);
    const auto got = drain(peer);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, NMT_SCORE);
    // Target 20000 travels as code 1.
    EXPECT_EQ(got[0].data[0], 1);
    EXPECT_STREQ(got[0].to, "\\\\CLIENT1");
    EXPECT_EQ(got[1].type, NMT_TWOS);
    EXPECT_EQ(got[1].data[0], 0);
}

TEST_F(HostDialog, StartSequenceSendsSettingsThenTheTableAndTheHostGetsItsOwnCopy) {
    seen.openSeat = 1;
    const int peer = joiner();
    sendRaw(peer, joinRecord("\\\\CLIENT1"));
    ASSERT_TRUE(pollUntil([] { return !seen.seated.empty(); }));
    drain(peer);
    // The greeting has already recorded two pauses; without this the count below would be four.
    seen.pauses.clear();
    seatCount = 2;
    runsGame = 1;
    networkGame = 1;
    gameOptions.targetScore = 10000;
    sendStartSequence();
    EXPECT_EQ(seen.pauses, (std::vector<int>{MAIL_PAUSE_MS, MAIL_PAUSE_MS}));
    const auto got = drain(peer);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, NMT_TWOS);
    EXPECT_EQ(got[1].type, NMT_SCORE);
    EXPECT_EQ(got[1].data[0], 2);
    EXPECT_EQ(got[2].type, NMT_STARTGAME);
    PlayerEntry table[MAX_SEATS];
    std::memcpy(table, got[2].data, sizeof table);
    EXPECT_STREQ(table[1].machineName, "\\\\CLIENT1");
    // The host has no connection to itself, so its own copy comes out of NextMail with the loop
    // flag set to 1.
    MailMessage own;
    int loop = 0;
    ASSERT_EQ(NextMail(own, &loop), 1);
    EXPECT_EQ(loop, 1);
    EXPECT_EQ(own.type, NMT_STARTGAME);
}

// In play on the host: its Local row and two clients, row 1's turn with a fresh throw.
class HostGame : public RoleTest {
protected:
    void SetUp() override {
        RoleTest::SetUp();
        seatHostAndTwoClients();
    }
    // Roll and stay are requests to the host, while hold and unhold are addressed to everybody.
    // The board has the 1 held and five dice left to roll, whatever the type.
    MailMessage move(int32_t type) {
        MailMessage m = record(type, "\\\\CLIENT1",
                               type == NMT_ROLL || type == NMT_STAY ? "127.0.0.1" : MAIL_TO_ALL);
        BoardBlock b{};
        b.rollArea = area({0, 5, 3, 3, 2, 6});
        b.holdArea = area({1, 0, 0, 0, 0, 0});
        board(m) = b;
        return m;
    }
};

// A seat's moves count only when they come over that seat's connection. Every record here names
// CLIENT1 as its sender, so in the first case client 2 claims the name of the seat whose turn it
// is and is still turned away.
TEST_F(HostGame, MovesFromAnyConnectionButTheCurrentSeatsChangeNothingAndReachNobody) {
    struct Sender {
        const char* name;
        int32_t currentSeat;  // whose turn it is
        int from;             // 1 or 2: which client sends
    };
    const Sender senders[] = {
        {"another client on a client's turn", 1, 2},
        {"a client on the host's own turn", 0, 1},
        {"a client on another client's turn", 2, 1},
    };
    for (const Sender& s : senders) {
        for (int32_t type : {NMT_ROLL, NMT_STAY, NMT_HOLD, NMT_UNHOLD}) {
            SCOPED_TRACE(std::string(s.name) + " type " + std::to_string(type));
            currentSeat = s.currentSeat;
            // Snapshots of the turn and the whole table, compared byte by byte below so that a
            // change to any field shows.
            const TurnState before = turnState;
            PlayerEntry rows[MAX_SEATS];
            std::memcpy(rows, players, sizeof rows);
            const long dropped = mailDroppedCount;
            const testnet::Pair& sender = s.from == 1 ? c1 : c2;
            MailMessage m = move(type);
            sendRaw(sender.peer, m);
            // The drop counter is the sign that the record has been handled. Without waiting for
            // it, the checks that nothing changed could pass before the record had even arrived.
            ASSERT_TRUE(pollUntil([&] { return mailDroppedCount == dropped + 1; }));
            EXPECT_EQ(std::memcmp(&before, &turnState, sizeof before), 0);
            EXPECT_EQ(std::memcmp(rows, players, sizeof rows), 0);
            EXPECT_TRUE(drain(c1.peer, 20).empty());
            EXPECT_TRUE(drain(c2.peer, 20).empty());
            MailMessage none;
            EXPECT_EQ(NextMail(none), 0);  // nothing for the host's own copy either
        }
    }
}

TEST_F(HostGame, TheCurrentSeatsRollAndStayBecomeBroadcasts) {
    sendRaw(c1.peer, move(NMT_ROLL));
    // The fixture starts with the first throw made, so the accepted roll brings the count to 2.
    ASSERT_TRUE(pollUntil([] { return turnState.turnRollCount == 2; }));
    const auto a = drain(c1.peer), b = drain(c2.peer);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].type, NMT_ROLLED);
    // Both clients must see the same throw, so the boards are compared whole.
    EXPECT_EQ(std::memcmp(a[0].data, b[0].data, sizeof(BoardBlock)), 0);
    // The request holds one of the six dice, so five are thrown again.
    EXPECT_EQ(boardOf(a[0]).rolledDice.count, 5);  // the five dice left in play
    const BoardBlock sent = boardOf(a[0]);
    EXPECT_EQ(std::memcmp(&sent.rolledDice, &turnState.rolledDice, sizeof(DiceArea)), 0);

    // A stay carries the host's own areas, whatever the request says.
    currentSeat = 1;
    playEnabled = 1;
    // The host's board has all six dice in play and none held, unlike the request, which claims
    // that the 1 is held.
    turnState.rollArea = area({1, 5, 3, 3, 2, 6});
    turnState.holdArea = DiceArea{};
    turnState.setAside = DiceArea{};
    MailMessage stay = move(NMT_STAY);
    sendRaw(c1.peer, stay);
    std::vector<MailMessage> got;
    // The broadcast goes out while the host polls, so polling alternates with short reads until
    // client 2 has something.
    ASSERT_TRUE(waitFor([&] {
        PollMail();
        for (const MailMessage& m : drain(c2.peer, 5)) got.push_back(m);
        return !got.empty();
    }));
    EXPECT_EQ(got[0].type, NMT_STAYED);
}

// The from field is replaced by the name belonging to the connection, so client 1's line arrives
// as CLIENT1's although it says CLIENT2. The chat text is passed on unchanged.
TEST_F(HostGame, AForgedSenderNeverReachesAnotherMachine) {
    MailMessage chat = record(NMT_CHAT, "\\\\CLIENT2");
    copyText(reinterpret_cast<char*>(chat.data), sizeof chat.data, "<Bea> it was me");
    sendRaw(c1.peer, chat);
    ASSERT_TRUE(pollUntil([] { return !seen.chat.empty(); }));
    // The sender gets its own line back as well, which is how a client comes to show it.
    for (const auto& peer : {c1, c2}) {
        const auto got = drain(peer.peer);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_STREQ(got[0].from, "\\\\CLIENT1");
    }
    EXPECT_EQ(seen.chat, std::vector<std::string>{"<Bea> it was me"});
}

// An exit notice and a dropped connection must end in the same state, so both run through the same
// checks, the second after a full restart.
TEST_F(HostGame, ADepartedClientsSeatTurnsComputerAndTheOthersLearnIt) {
    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "connection dropped" : "NMT_EXIT");
        if (dropped) restart();
        // Waiting at the ready gate: the host and client 2 have answered, client 1 has not.
        playEnabled = 0;
        for (const char* from : {"\\\\HOST", "\\\\CLIENT2"}) {
            MailMessage ready = record(NMT_READY, from);
            HandleMail(ready, 1);
        }
        // The gate is still closed because client 1's answer is missing, so its opening below can
        // be put down to the departure.
        ASSERT_EQ(playEnabled, 0);
        if (dropped) {
            plat::sockClose(c1.peer);
            // Client 1 is the first connection of the set-up, so its closed handle is the one in
            // peers[0].
            peers[0].peer = -1;
        } else {
            sendRaw(c1.peer, record(NMT_EXIT, "\\\\CLIENT1", "127.0.0.1"));
        }
        ASSERT_TRUE(pollUntil([] { return players[1].kind == Computer; }));
        EXPECT_STREQ(players[1].name, "Eel Nna");
        EXPECT_EQ(players[1].connection, -1);
        EXPECT_EQ(computerCount, 1);
        EXPECT_EQ(networkGame, 1);  // client 2 is still there
        EXPECT_EQ(playEnabled, 1);  // nobody gone is waited for
        // Its turn goes on as the computer's: dice in play and no bust, so the planner's moves.
        EXPECT_GT(computerActionCount, 0);
        EXPECT_GT(seen.scoreBoards, 0);
        // One seats record tells client 2 everything: the new kind and the new name of row 1.
        const auto got = drain(c2.peer);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].type, NMT_SEATS);
        PlayerEntry table[MAX_SEATS];
        std::memcpy(table, got[0].data, sizeof table);
        EXPECT_EQ(table[1].kind, Computer);
        EXPECT_STREQ(table[1].name, "Eel Nna");
        // The table must also pass the check a receiver applies, or client 2 would not learn of
        // the change.
        MailMessage copy;
        EXPECT_TRUE(decodeMail(&got[0], sizeof got[0], copy));
    }
}

TEST_F(HostGame, TheLastClientLeavingEndsPolling) {
    // The host's own turn, so neither departing seat is the one playing.
    currentSeat = 0;
    // The sender name "x" matches no seat; the connection alone says who is leaving.
    for (auto* c : {&c1, &c2}) sendRaw(c->peer, record(NMT_EXIT, "x", "127.0.0.1"));
    ASSERT_TRUE(pollUntil([] { return players[2].kind == Computer; }));
    // One departure leaves networkGame at 1 because the other client remains; the second brings it
    // to 0, and polling then has nothing to do.
    EXPECT_EQ(networkGame, 0);
    EXPECT_EQ(computerCount, 2);
    EXPECT_EQ(PollMail(), 0);
}

TEST_F(HostGame, AcknowledgementsCountDownOnlyOnAComputersTurn) {
    pendingAcks = 1;
    sendRaw(c1.peer, record(NMT_ACK, "\\\\CLIENT1", "127.0.0.1"));
    // An acknowledgement that is ignored leaves no sign to wait for, so the test polls for a fixed
    // time.
    pollFor(100);
    EXPECT_EQ(pendingAcks, 1);  // a human's turn
    players[1].kind = Computer;
    // Two acknowledgements for one pending: the first brings the count from 1 to 0 and the second
    // must leave it there.
    for (int i = 0; i < 2; ++i) sendRaw(c2.peer, record(NMT_ACK, "\\\\CLIENT2", "127.0.0.1"));
    ASSERT_TRUE(pollUntil([] { return pendingAcks == 0; }));
    pollFor(100);
    EXPECT_EQ(pendingAcks, 0);  // never below nothing
}

// The letters are reversed, then each word gets a capital first letter and the rest go to lower
// case: "Ann Lee" becomes "eeL nnA" and then "Eel Nna". A digit at the start of a word takes no
// capital, so "R2D2" gives "2d2r", and repeated spaces are kept.
TEST(ComputerNames, ADepartedPlayersNameIsReversed) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ann Lee", "Eel Nna"}, {"Bob", "Bob"},
        {"R2D2", "2d2r"},       {"", ""},
        {"a  b", "B  A"},       {"ABCDEFGHIJKLMNOPQRS", "Srqponmlkjihgfedcba"},
    };
    for (const auto& [in, out] : cases) {
        char name[NAME_SIZE] = {};
        copyText(name, sizeof name, in);
        MakeComputerName(name);
        EXPECT_STREQ(name, out) << in;
    }
    // A name from mail need not end within its field: at most 19 characters are taken.
    char full[NAME_SIZE];
    // No terminator anywhere in the field. The result is measured with strnlen, so that a missing
    // one could not send the check past the array.
    std::memset(full, 'x', sizeof full);
    MakeComputerName(full);
    EXPECT_EQ(strnlen(full, NAME_SIZE), 19u);
}

// A client: its host at the far end of a raw connection.
class ClientRole : public RoleTest {
protected:
    void SetUp() override {
        RoleTest::SetUp();
        joinAsClient();
        // The player at this machine, still marked Remote because no game has started; a refused
        // join is what turns the row Local.
        players[0] = testmail::row("Ann", Remote, "");
        seatCount = 1;
    }
    void fromHost(MailMessage m) {
        sendRaw(host.peer, m);
        // The whole record must be in before the single poll below, so that its effects can be
        // checked as soon as this returns.
        waitFor([&] { return netSocket->hasData(host.host) == 1; }, 2000);
        PollMail();
    }
    MailMessage setting(int32_t type, unsigned char byte) {
        MailMessage m = record(type, "\\\\HOST", "\\\\CLIENT1");
        m.data[0] = byte;
        return m;
    }
};

TEST_F(ClientRole, TheWaitingRoomShowsTheGreetingAndMirrorsTheHostsSettings) {
    fromHost(record(NMT_MESSAGE, "\\\\HOST", "\\\\CLIENT1"));
    EXPECT_STREQ(statusText, "Welcome Ann, waiting for the other players.");
    // Codes 1, 2 and 3 stand for 20000, 10000 and 5000. The target also reads 5000 after 9 and 0,
    // which are not among those codes.
    const std::pair<unsigned char, int32_t> targets[] = {
        {1, 20000}, {2, 10000}, {3, 5000}, {9, 5000}, {0, 5000}};
    int mirrored = 0;
    for (const auto& [byte, target] : targets) {
        fromHost(setting(NMT_SCORE, byte));
        EXPECT_EQ(gameOptions.targetScore, target) << int(byte);
        EXPECT_EQ(seen.mirrored, ++mirrored);
    }
    // Any nonzero byte turns the rule on. The 7 comes after the 0, so it has to switch the rule
    // back from off.
    for (unsigned char byte : {1, 0, 7}) {
        fromHost(setting(NMT_TWOS, byte));
        EXPECT_EQ(gameOptions.twosRule, byte ? 1 : 0);
        EXPECT_EQ(seen.mirrored, ++mirrored);
    }
    // Once the game is on, the settings change without any dialog.
    gameInProgress = 1;
    fromHost(setting(NMT_SCORE, 2));
    fromHost(setting(NMT_TWOS, 1));
    EXPECT_EQ(gameOptions.targetScore, 10000);
    EXPECT_EQ(gameOptions.twosRule, 1);
    // The options have changed but the count has not: mirroring belongs to the waiting room.
    EXPECT_EQ(seen.mirrored, mirrored);
}

TEST_F(ClientRole, ARefusedJoinPlaysHereAndLetsTheHostGo) {
    fromHost(record(NMT_INPROGRESS, "\\\\HOST", "\\\\CLIENT1"));
    ASSERT_EQ(seen.errors.size(), 1u);
    EXPECT_EQ(seen.errors[0],
              "Host Game In Progress|Sorry but you cannot connect\nto a game already in progress.");
    EXPECT_EQ(networkGame, 0);
    // The machine goes from client to running its own game, which is why its player turns Local
    // just below.
    EXPECT_EQ(runsGame, 1);
    EXPECT_EQ(players[0].kind, Local);
    EXPECT_EQ(hostConnection, -1);
    EXPECT_EQ(seen.refused, 1);
    std::vector<MailMessage> got;
    // The client closes its side too, so the far end sees the connection finish.
    EXPECT_TRUE(readUntilClosed(host.peer, got));
}

TEST_F(ClientRole, ARefusalAfterTheGameIsOursIsIgnored) {
    // With runsGame set there is no join left to refuse, so a late refusal must not disturb the
    // game.
    runsGame = 1;
    fromHost(record(NMT_INPROGRESS, "\\\\HOST", "\\\\CLIENT1"));
    EXPECT_TRUE(seen.errors.empty());
    EXPECT_EQ(seen.refused, 0);
    EXPECT_EQ(networkGame, 1);
}

// The client takes over the game: every row that is not Local becomes a computer player here,
// including the host's.
TEST_F(ClientRole, WhenTheHostLeavesMidGameEverySeatNotPlayedHereTurnsComputer) {
    gameInProgress = 1;
    playEnabled = 0;
    players[0] = testmail::row("Hal", Remote, "\\\\HOST");
    players[1] = testmail::row("Ann", Local, "\\\\CLIENT1");
    players[2] = testmail::row("R2D2", Computer, "");
    players[3] = testmail::row("Bea", Remote, "\\\\CLIENT2");
    seatCount = 4;
    computerCount = 1;
    // Row 0 is the departing host, and the empty turn state below means it has not thrown, so its
    // replacement has to begin with a roll.
    currentSeat = 0;
    turnState = TurnState{};
    fromHost(record(NMT_EXIT, "\\\\HOST"));
    EXPECT_EQ(runsGame, 1);
    EXPECT_EQ(isClient, 0);
    EXPECT_EQ(networkGame, 0);
    EXPECT_EQ(playEnabled, 1);
    EXPECT_EQ(hostConnection, -1);
    EXPECT_STREQ(players[0].name, "Lah");
    EXPECT_STREQ(players[1].name, "Ann");
    EXPECT_EQ(players[1].kind, Local);
    // A seat that was a computer player already is renamed like the others: "R2D2" reversed is
    // "2D2R", then "2d2r".
    EXPECT_STREQ(players[2].name, "2d2r");
    EXPECT_STREQ(players[3].name, "Aeb");
    for (int i : {0, 2, 3}) EXPECT_EQ(players[i].kind, Computer);
    // The two Remote rows join the one computer player counted before; the Local row is left out.
    EXPECT_EQ(computerCount, 3);
    // The host's seat was playing: nothing thrown yet, so its computer player rolls.
    ASSERT_EQ(computerActionCount, 1);
    EXPECT_EQ(computerActions[0], CA_ROLL);
    EXPECT_GT(seen.scoreBoards, 0);
    EXPECT_EQ(PollMail(), 0);  // a local game from here on
}

TEST_F(ClientRole, TheHostLeavingTheWaitingRoomOpensTheDialogForAnotherTry) {
    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "NMT_EXIT");
        if (dropped) restart();
        if (dropped) {
            plat::sockClose(host.peer);
            peers[0].peer = -1;
            // A closed connection brings no record for fromHost to wait on, so the test polls
            // until the hook reports it.
            ASSERT_TRUE(pollUntil([] { return seen.hostLeft == 1; }));
        } else {
            fromHost(record(NMT_EXIT, "\\\\HOST"));
        }
        EXPECT_EQ(seen.hostLeft, 1);
        EXPECT_EQ(isClient, 0);
        EXPECT_EQ(networkGame, 0);
        EXPECT_EQ(hostConnection, -1);
        EXPECT_EQ(players[0].kind, Remote);  // nothing was started, nothing turned computer
    }
}

TEST_F(ClientRole, SeatsFromTheHostTakeOnlyDepartedPlayersAndOpenTheGate) {
    gameInProgress = 1;
    playEnabled = 0;
    players[0] = testmail::row("Hal", Local, "\\\\HOST");
    players[1] = testmail::row("Ann", Local, "\\\\CLIENT1");
    players[2] = testmail::row("Bea", Remote, "\\\\CLIENT2");
    players[3] = testmail::row("Cy", Remote, "\\\\CLIENT3");
    seatCount = 4;
    currentSeat = 1;
    // Everyone but CLIENT2 has answered, so the gate is waiting for Bea alone.
    for (const char* from : {"\\\\HOST", "\\\\CLIENT1", "\\\\CLIENT3"}) {
        MailMessage ready = record(NMT_READY, from);
        // Mail from the other clients reaches this one through the host, so all three answers
        // carry the host's connection.
        ready.connection = hostConnection;
        HandleMail(ready, 0);
    }
    ASSERT_EQ(playEnabled, 0);
    MailMessage seats = record(NMT_SEATS, "\\\\HOST", "\\\\CLIENT1");
    PlayerEntry table[MAX_SEATS];
    std::memcpy(table, players, sizeof table);
    table[0].kind = Computer;  // not a departure: a Local row stays as it is here
    copyText(table[0].name, NAME_SIZE, "Nope");
    // The player at this machine is offered as an empty seat, which must be ignored as well.
    table[1].kind = None;
    table[2].kind = Computer;
    copyText(table[2].name, NAME_SIZE, "Aeb");
    std::memcpy(seats.data, table, sizeof table);
    fromHost(seats);
    EXPECT_EQ(players[0].kind, Local);
    EXPECT_STREQ(players[0].name, "Hal");
    EXPECT_EQ(players[1].kind, Local);
    EXPECT_EQ(players[2].kind, Computer);
    EXPECT_STREQ(players[2].name, "Aeb");
    EXPECT_EQ(players[3].kind, Remote);
    EXPECT_EQ(computerCount, 1);
    // Bea was the last one waited for, so taking over her seat opens the gate without a further
    // ready.
    EXPECT_EQ(playEnabled, 1);
}

TEST_F(ClientRole, ChatLinesShowAndGoToTheHostForEverybody) {
    fromHost(record(NMT_CHAT, "\\\\HOST"));
    EXPECT_EQ(seen.chat, std::vector<std::string>{"good luck"});
    copyText(chatName, sizeof chatName, "Ann");
    sendChatLine("hello");
    sendChatLine("");
    // The text is cut to 79 characters, not counting the name in front. An empty line, as sent
    // just before, still goes out with its prefix.
    sendChatLine(std::string(100, 'z').c_str());
    // Sent as it stands, without the name that sendChatLine puts in front.
    sendChatText("I want to play again!");
    const auto got = drain(host.peer);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_STREQ(text(got[0]), "<Ann> hello");
    EXPECT_STREQ(text(got[1]), "<Ann> ");
    EXPECT_EQ(std::string(text(got[2])), "<Ann> " + std::string(79, 'z'));
    EXPECT_STREQ(text(got[3]), "I want to play again!");
    for (const MailMessage& m : got) {
        EXPECT_EQ(m.type, NMT_CHAT);
        EXPECT_STREQ(m.to, "\\\\*");
        EXPECT_STREQ(m.from, "\\\\CLIENT1");
    }
    EXPECT_EQ(seen.chat.size(), 1u);  // a line sent comes back from the host, not from here
}

TEST_F(ClientRole, ReadyAndExitGoToTheHost) {
    sendReady();
    EXPECT_EQ(sendExitNotice(), 1);
    const auto got = drain(host.peer);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, NMT_READY);
    EXPECT_STREQ(got[0].to, "\\\\*");
    EXPECT_EQ(got[1].type, NMT_EXIT);
    EXPECT_STREQ(got[1].to, "127.0.0.1");
    // With the host gone the notice cannot be sent; outside a network game there is none.
    closeMailConnection(hostConnection);
    EXPECT_EQ(sendExitNotice(), 0);
    networkGame = 0;
    // Having nobody to tell counts as success, so a local game can end on the same call.
    EXPECT_EQ(sendExitNotice(), 1);
}

TEST_F(HostGame, TheHostsExitReachesEveryClient) {
    // One call has to produce a record on each client's connection, with the host's machine name
    // as sender.
    EXPECT_EQ(sendExitNotice(), 1);
    for (const auto& peer : {c1, c2}) {
        const auto got = drain(peer.peer);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].type, NMT_EXIT);
        EXPECT_STREQ(got[0].from, "\\\\HOST");
    }
}

}  // namespace
