// The mail record on real loopback connections: the decoder's refusals, the host's rules for
// client records, the handling every machine shares, departures and joiners waiting for a seat.
#include "net/mail.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/game.h"
#include "core/hooks.h"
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

// Filled by the role handler that MailTest::SetUp installs. An empty list is how the tests show
// that a record was stopped before it reached the role code.
std::vector<MailMessage> roleRecords;
int nextPlayerShown = 0;
int clientGamesBegun = 0;

// Everything a refused or dropped record must leave as it was.
struct Snapshot {
    // The whole table is taken, connections included, so a record that wrongly unseated or closed
    // its sender would show up as a difference.
    PlayerEntry rows[MAX_SEATS];
    TurnState turn;
    char status[STATUS_SIZE];
    int32_t ready, enabled, seats, current, acks;
    static Snapshot take() {
        Snapshot s;
        std::memcpy(s.rows, players, sizeof players);
        s.turn = turnState;
        std::memcpy(s.status, statusText, sizeof statusText);
        s.ready = readyCount;
        s.enabled = playEnabled;
        s.seats = seatCount;
        s.current = currentSeat;
        s.acks = pendingAcks;
        return s;
    }
    // Compares raw bytes over the whole struct, so a member added here must also be filled in
    // take(), or two snapshots of the same state could differ.
    bool operator==(const Snapshot& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// Polls until a record from the peer's connection has been taken in (the bytes are in flight).
void pollUntilRead(int32_t connection) {
    // The result of the wait is not checked. If nothing arrives within 2000 ms the poll still
    // runs, and the caller's own expectations are what fail.
    waitFor([&] { return netSocket->hasData(connection) == 1; }, 2000);
    PollMail();
}

// Puts recorders where the program would show dialogs or run role code, so a test can read back
// what PollMail handed on. The host and client fixtures below differ only in the state they add
// after this.
class MailTest : public LoopbackTest {
protected:
    void SetUp() override {
        // The base must run first: it resets both hook tables and the mail state, which would wipe
        // out anything installed before it.
        LoopbackTest::SetUp();
        GameHooks g{};
        g.sendBoardMail = sendBoardMail;  // as the program installs it
        installHooks(g);
        NetHooks n{};
        n.showNextPlayer = [] { ++nextPlayerShown; };
        n.beginClientGame = [] { ++clientGamesBegun; };
        installNetHooks(n);
        setRoleMailHandler([](MailMessage& r) { roleRecords.push_back(r); });
        // These are globals and outlive the fixture object, so each test has to start them from
        // zero itself.
        roleRecords.clear();
        nextPlayerShown = 0;
        clientGamesBegun = 0;
    }
};

// The host with its own Local row and two clients, in play, row 1's turn with a fresh throw.
class HostMail : public MailTest {
protected:
    // The order matters, since seating the clients connects them through the listening socket that
    // the base set-up opens.
    void SetUp() override {
        MailTest::SetUp();
        seatHostAndTwoClients();
    }
};

using Mutation = std::function<void(MailMessage&)>;
// One way to spoil a valid record. A null mutate means that the type number alone is what makes
// the record unacceptable.
struct Malformed {
    const char* name;
    int32_t type;
    Mutation mutate;
};

// Refers into the record's own bytes, so an assignment through it changes what will be sent.
// boardOf, used on received records, is read from instead.
BoardBlock& board(MailMessage& m) {
    return *reinterpret_cast<BoardBlock*>(m.data);
}
PlayerEntry& joinRow(MailMessage& m) {
    return *reinterpret_cast<PlayerEntry*>(m.data);
}
// The seat table is a run of PlayerEntry rows from the start of data; i must stay below MAX_SEATS.
PlayerEntry& tableRow(MailMessage& m, int i) {
    return reinterpret_cast<PlayerEntry*>(m.data)[i];
}

// Shared by the direct decoder test and the test over a connection, so a case added here is
// checked in both: that decodeMail refuses it, and that a host receiving it stays unchanged.
const std::vector<Malformed>& malformed() {
    static const std::vector<Malformed> cases = {
        {"from unterminated", NMT_READY, [](MailMessage& m) { std::memset(m.from, 'A', 20); }},
        {"to unterminated", NMT_READY, [](MailMessage& m) { std::memset(m.to, 'B', 20); }},
        {"type 10", 10, nullptr},
        {"type 12", 12, nullptr},
        {"type 13", 13, nullptr},
        {"type 14", 14, nullptr},
        {"type 18", 18, nullptr},
        {"type 19", 19, nullptr},
        {"type 22", 22, nullptr},
        {"type 26", 26, nullptr},
        {"type 25", 25, nullptr},
        {"type -1", -1, nullptr},
        {"type huge", 0x7fffffff, nullptr},
        {"roll face 7", NMT_ROLL, [](MailMessage& m) { board(m).rollArea.dice[1] = 7; }},
        {"hold face -1", NMT_HOLD, [](MailMessage& m) { board(m).holdArea.dice[2] = -1; }},
        {"roll count above its dice", NMT_HOLD,
         [](MailMessage& m) { board(m).rollArea.count = 6; }},
        {"hold count below its dice", NMT_SELECTION,
         [](MailMessage& m) { board(m).holdArea.count = 0; }},
        {"negative count", NMT_UNHOLD, [](MailMessage& m) { board(m).holdArea.count = -1; }},
        {"set-aside count 7", NMT_STAY, [](MailMessage& m) { board(m).setAside.count = 7; }},
        {"rolled face 9", NMT_ROLLED, [](MailMessage& m) { board(m).rolledDice.dice[0] = 9; }},
        {"more than six dice", NMT_ROLL,
         [](MailMessage& m) {
             // Two dice in an area that is sound by itself, added to the board the record already
             // carries. The case rests on the total across the areas and not on any one of them.
             board(m).setAside = area({4, 4, 0, 0, 0, 0});
         }},
        {"join kind 4", NMT_JOIN, [](MailMessage& m) { joinRow(m).kind = 4; }},
        {"join kind -1", NMT_JOIN, [](MailMessage& m) { joinRow(m).kind = -1; }},
        {"join style 9", NMT_JOIN, [](MailMessage& m) { joinRow(m).diceStyle = 9; }},
        {"join style -1", NMT_JOIN, [](MailMessage& m) { joinRow(m).diceStyle = -1; }},
        {"join name unterminated", NMT_JOIN,
         [](MailMessage& m) { std::memset(joinRow(m).name, 'n', 20); }},
        {"join machine unterminated", NMT_JOIN,
         [](MailMessage& m) { std::memset(joinRow(m).machineName, 'm', 20); }},
        {"join score negative", NMT_JOIN, [](MailMessage& m) { joinRow(m).score = -500; }},
        {"table score too large", NMT_STARTGAME,
         [](MailMessage& m) { tableRow(m, 1).score = MAX_MAIL_SCORE + 1; }},
        {"table kind 7", NMT_STARTGAME, [](MailMessage& m) { tableRow(m, 3).kind = 7; }},
        {"seats kind 4", NMT_SEATS, [](MailMessage& m) { tableRow(m, 1).kind = 4; }},
        {"seats name unterminated", NMT_SEATS,
         [](MailMessage& m) { std::memset(tableRow(m, 1).name, 'x', 20); }},
        {"table style 100", NMT_STARTGAME, [](MailMessage& m) { tableRow(m, 5).diceStyle = 100; }},
        {"table without a seat", NMT_STARTGAME,
         [](MailMessage& m) {
             // Each row is sound when looked at alone; what is refused is a table in which nobody
             // sits.
             for (int i = 0; i < MAX_SEATS; ++i) tableRow(m, i).kind = None;
         }},
        {"table name unterminated", NMT_STARTGAME,
         [](MailMessage& m) { std::memset(tableRow(m, 2).name, 'x', 20); }},
        {"chat unterminated", NMT_CHAT, [](MailMessage& m) { std::memset(m.data, 'c', 512); }},
        {"message unterminated", NMT_MESSAGE,
         [](MailMessage& m) { std::memset(m.data, 'w', 512); }},
    };
    return cases;
}

// Starts from a valid record so that the one mutation is the only reason to refuse it. The null
// test is needed because calling an empty std::function throws.
MailMessage build(const Malformed& c) {
    MailMessage m = record(c.type);
    if (c.mutate) c.mutate(m);
    return m;
}

TEST(MailDecoder, EveryAssignedTypeDecodesAsSent) {
    for (int32_t type : testmail::assignedTypes()) {
        const MailMessage m = record(type);
        MailMessage out{};
        ASSERT_EQ(decodeMail(&m, sizeof m, out), 1) << type;
        // The whole record is compared, not just the fields its type uses, so the decoder may not
        // tidy or clear anything on the way through.
        EXPECT_EQ(std::memcmp(&out, &m, sizeof m), 0) << type;
    }
    // Bytes a type does not use are not looked at: a score byte of 7 is a peer's to judge.
    MailMessage m = record(NMT_SCORE);
    m.data[0] = 7;
    m.data[300] = 1;
    MailMessage out{};
    EXPECT_EQ(decodeMail(&m, sizeof m, out), 1);
}

TEST(MailDecoder, MalformedFieldsAreRefusedAndLeaveTheOutputAlone) {
    for (const Malformed& c : malformed()) {
        const MailMessage m = build(c);
        MailMessage out;
        // A filler that is neither zero nor the input, so even a partial copy made before the
        // refusal would be seen in the byte check below.
        std::memset(&out, 0xee, sizeof out);
        EXPECT_EQ(decodeMail(&m, sizeof m, out), 0) << c.name;
        for (size_t i = 0; i < sizeof out; ++i)
            ASSERT_EQ(reinterpret_cast<unsigned char*>(&out)[i], 0xee) << c.name;
    }
    const MailMessage m = record(NMT_READY);
    MailMessage out{};
    // One byte short is refused even though the record itself is sound, and so is a null pointer
    // given with a full length.
    EXPECT_EQ(decodeMail(&m, sizeof m - 1, out), 0);
    EXPECT_EQ(decodeMail(nullptr, sizeof m, out), 0);
}

// Sends every malformed case down one and the same connection. This also shows that a refusal
// neither closes the connection nor loses the place where the next record begins.
TEST_F(HostMail, RefusedRecordsChangeNothingAndReachNobody) {
    for (const Malformed& c : malformed()) {
        const long refused = mailRefusedCount;
        const Snapshot before = Snapshot::take();
        // Client 1 holds the current seat, so being out of turn cannot be what stops the record.
        sendRaw(c1.peer, build(c));
        pollUntilRead(c1.host);
        // Exactly one more: the count is read before each case, so a case that slipped through
        // cannot be hidden by an earlier refusal.
        EXPECT_EQ(mailRefusedCount, refused + 1) << c.name;
        EXPECT_TRUE(Snapshot::take() == before) << c.name;
        EXPECT_TRUE(roleRecords.empty()) << c.name;
    }
    // Checked once after the loop, because anything relayed by any case would still be waiting to
    // be read at the peers.
    EXPECT_TRUE(drain(c1.peer).empty());
    EXPECT_TRUE(drain(c2.peer).empty());
    // The connection and the other client go on: a sound record after them is relayed.
    sendRaw(c2.peer, record(NMT_CHAT, "\\\\CLIENT2"));
    pollUntilRead(c2.host);
    ASSERT_EQ(roleRecords.size(), 1u);
    EXPECT_EQ(drain(c1.peer).size(), 1u);
    // The relay goes back to its sender too, which is how a client sees its own chat.
    EXPECT_EQ(drain(c2.peer).size(), 1u);
}

// These records are well formed and pass the decoder. It is the host's rules about who may send
// what, and when, that stop them, so they count in mailDroppedCount and not in mailRefusedCount.
TEST_F(HostMail, RecordsClientsMayNotSendAreDroppedUnrelayed) {
    struct Case {
        const char* name;
        MailMessage m;
        // Chooses the connection: client 1 sits in row 1, whose turn it is, and client 2 in row 2.
        // The out-of-turn cases need the second, the others the first, so that turn order is not
        // the reason for the drop.
        bool fromCurrentSeat;
    };
    MailMessage badHold = record(NMT_HOLD);
    board(badHold).rollArea = area({0, 6, 6, 6, 6, 6});  // faces that are not in play
    MailMessage movedSetAside = record(NMT_ROLL);
    // In play are 1 5 3 3 2 6 with nothing set aside. This board drops the 1 and sets aside the 6
    // in column 0, where the 1 lay.
    board(movedSetAside).rollArea = area({0, 5, 3, 3, 2, 0});
    board(movedSetAside).setAside = area({6, 0, 0, 0, 0, 0});
    MailMessage addedDie = record(NMT_STAY);
    board(addedDie).rollArea = area({0, 5, 3, 3, 2, 6});
    board(addedDie).holdArea = area({5, 0, 0, 0, 0, 0});  // a 5 where a 1 lay
    const Case cases[] = {
        {"host's NMT_ROLLED", record(NMT_ROLLED), true},
        {"host's NMT_STAYED", record(NMT_STAYED), true},
        {"host's NMT_STARTGAME", record(NMT_STARTGAME), true},
        {"host's NMT_MESSAGE", record(NMT_MESSAGE), true},
        {"host's NMT_SCORE", record(NMT_SCORE), true},
        {"host's NMT_TWOS", record(NMT_TWOS), true},
        {"host's NMT_SEATS", record(NMT_SEATS), true},
        {"host's NMT_INPROGRESS", record(NMT_INPROGRESS), true},
        {"roll out of turn", record(NMT_ROLL, "\\\\CLIENT2"), false},
        {"stay out of turn", record(NMT_STAY, "\\\\CLIENT2"), false},
        {"hold out of turn", record(NMT_HOLD, "\\\\CLIENT2"), false},
        {"unhold out of turn", record(NMT_UNHOLD, "\\\\CLIENT2"), false},
        {"hold of other faces", badHold, true},
        {"roll that moves set-aside dice", movedSetAside, true},
        {"stay that changes a die", addedDie, true},
        {"second join", record(NMT_JOIN), true},
    };
    for (const Case& c : cases) {
        const long dropped = mailDroppedCount;
        // Taken afresh for each case, so a change is reported under the case that made it.
        const Snapshot before = Snapshot::take();
        const testnet::Pair& from = c.fromCurrentSeat ? c1 : c2;
        sendRaw(from.peer, c.m);
        pollUntilRead(from.host);
        EXPECT_EQ(mailDroppedCount, dropped + 1) << c.name;
        EXPECT_TRUE(Snapshot::take() == before) << c.name;
        EXPECT_TRUE(roleRecords.empty()) << c.name;
    }
    EXPECT_TRUE(drain(c1.peer).empty());
    EXPECT_TRUE(drain(c2.peer).empty());
}

// The host goes by the connection and not by the sender name in the record. The false name is
// replaced before the relay, and the ready is counted for the real machine's row.
TEST_F(HostMail, AClientsRecordIsFromTheMachineItsConnectionJoinedAs) {
    // Play is off while the machines report ready, which is the state the ready count belongs to.
    playEnabled = 0;
    sendRaw(c2.peer, record(NMT_READY, "\\\\CLIENT1"));  // claims to be the other client
    pollUntilRead(c2.host);
    const auto relayed = drain(c1.peer);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_STREQ(relayed[0].from, "\\\\CLIENT2");
    // Each relayed copy is readdressed to the client it goes to.
    EXPECT_STREQ(relayed[0].to, "\\\\CLIENT1");
    // It counted client 2's row, so client 1's own record still counts.
    EXPECT_EQ(readyCount, 1);
    sendRaw(c1.peer, record(NMT_READY, "\\\\CLIENT1"));
    pollUntilRead(c1.host);
    EXPECT_EQ(readyCount, 2);
}

// The count is of human rows, not of records. With four seats the gate goes 2 for client 1's two
// rows, 3 with the host and 4 with client 2, at which point play opens.
TEST_F(HostMail, ReadyGateCountsEachMachineOnce) {
    playEnabled = 0;
    // Two human rows on client 1.
    players[3] = testmail::row("Cid", Remote, "\\\\CLIENT1");
    players[3].connection = c1.host;
    seatCount = 4;
    // The first copy counts both of client 1's rows and the two repeats add nothing. Counting
    // records would give 3, and counting rows every time would give 6.
    for (int copy = 0; copy < 3; ++copy) {
        sendRaw(c1.peer, record(NMT_READY, "\\\\CLIENT1"));
        pollUntilRead(c1.host);
    }
    EXPECT_EQ(readyCount, 2);
    EXPECT_EQ(playEnabled, 0);
    EXPECT_STREQ(statusText, "Ann Lee, please wait for the other players.");
    beginMail(outMail, MAIL_TO_ALL, NMT_READY);
    SendMail(outMail);
    // The host's own ready comes to it through the loopback, so it is not counted until this poll
    // takes it in.
    PollMail();
    EXPECT_EQ(readyCount, 3);
    sendRaw(c2.peer, record(NMT_READY, "\\\\CLIENT2"));
    pollUntilRead(c2.host);
    EXPECT_EQ(playEnabled, 1);
    // Opening the gate also sets the count back to zero for the next one.
    EXPECT_EQ(readyCount, 0);
    EXPECT_STREQ(statusText, "Waiting for Ann Lee to roll.");
    // The next gate counts afresh.
    playEnabled = 0;
    // Client 1 was counted in the gate before. Its rows must have been unmarked when that one
    // opened, or this record would add nothing and the count would stay at 0.
    sendRaw(c1.peer, record(NMT_READY, "\\\\CLIENT1"));
    pollUntilRead(c1.host);
    EXPECT_EQ(readyCount, 2);
}

TEST_F(HostMail, HoldIsRelayedAndAnsweredAndTheAnswerMovesTheHostsBoard) {
    sendRaw(c1.peer, record(NMT_HOLD));
    pollUntilRead(c1.host);
    for (const auto& peer : {c1, c2}) {
        const auto got = drain(peer.peer);
        // Both clients, the sender included, get the hold first and the host's answer after it.
        // One poll does both steps.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].type, NMT_HOLD);
        EXPECT_EQ(got[1].type, NMT_SELECTION);
        EXPECT_STREQ(got[1].from, "\\\\HOST");
        const BoardBlock b = boardOf(got[1]);
        // The 1 in column 0 has gone from the roll area to the same column of the hold area.
        EXPECT_EQ(b.holdArea.dice[0], 1);
        EXPECT_EQ(b.rollArea.dice[0], 0);
        // The answer carries only the roll and hold areas; the other two are sent empty.
        EXPECT_EQ(b.setAside.count, 0);
        EXPECT_EQ(b.rolledDice.count, 0);
    }
    // The host's own answer came back through the loopback and moved its copy of the board.
    EXPECT_EQ(turnState.holdArea.dice[0], 1);
    EXPECT_EQ(turnState.rollArea.dice[0], 0);
    EXPECT_EQ(turnState.holdArea.count, 1);
}

// A selection must match the dice in play column by column. The right number of dice, or even the
// right six faces, is not enough.
TEST_F(HostMail, SelectionThatIsNotTheDiceInPlayIsDropped) {
    MailMessage wrong = record(NMT_SELECTION);
    // Column 1 shows a 6 where a 5 lies in play.
    board(wrong).rollArea = area({0, 6, 3, 3, 2, 6});
    MailMessage moved = record(NMT_SELECTION);  // a die moved to another column
    board(moved).holdArea = area({0, 1, 0, 0, 0, 0});
    // The faces are still 1 5 3 3 2 6 in total, but the 1 and the 5 have changed columns.
    board(moved).rollArea = area({5, 0, 3, 3, 2, 6});
    for (const MailMessage& m : {wrong, moved}) {
        const Snapshot before = Snapshot::take();
        sendRaw(c1.peer, m);
        pollUntilRead(c1.host);
        EXPECT_TRUE(Snapshot::take() == before);
    }
    // A late answer to the last turn's hold, after the turn passed: nothing is in play.
    passTurn();
    // Taken after passTurn, so the changes that the turn itself makes are not held against the
    // record.
    const Snapshot before = Snapshot::take();
    sendRaw(c1.peer, record(NMT_SELECTION));
    pollUntilRead(c1.host);
    EXPECT_TRUE(Snapshot::take() == before);
}

TEST_F(HostMail, EveryBroadcastComesBackOnceInOrderWithOrWithoutALocalRow) {
    // With row 0 a Computer the host has no Local row at all. The loopback copy must come all the
    // same, since the host handles its own broadcasts only through it.
    for (int32_t kind : {Local, Computer}) {
        players[0].kind = kind;
        beginMail(outMail, MAIL_TO_ALL, NMT_CHAT);
        SendMail(outMail);
        beginMail(outMail, MAIL_TO_ALL, NMT_READY);
        SendMail(outMail);
        MailMessage m;
        int loop = 0;
        ASSERT_EQ(NextMail(m, &loop), 1);
        EXPECT_EQ(loop, 1);
        EXPECT_EQ(m.type, NMT_CHAT);
        // The copy is addressed to this machine by name and no longer to everybody.
        EXPECT_STREQ(m.to, "\\\\HOST");
        ASSERT_EQ(NextMail(m, &loop), 1);
        EXPECT_EQ(m.type, NMT_READY);
        EXPECT_EQ(NextMail(m, &loop), 0);
        // Draining here also leaves both peers empty, so the second pass counts only its own two
        // records.
        for (const auto& peer : {c1, c2}) EXPECT_EQ(drain(peer.peer).size(), 2u);
    }
}

TEST_F(HostMail, FanOutsAddressEachClientAndOthersSkipsTheSender) {
    // The sender's name in the record decides whom SendMailToOthers leaves out; RelayMail below
    // sends the same record to both clients.
    MailMessage m = record(NMT_ROLLED, "\\\\CLIENT1");
    SendMailToOthers(m);
    EXPECT_TRUE(drain(c1.peer).empty());
    auto got = drain(c2.peer);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_STREQ(got[0].to, "\\\\CLIENT2");
    RelayMail(m);
    EXPECT_EQ(drain(c1.peer).size(), 1u);
    EXPECT_EQ(drain(c2.peer).size(), 1u);
    MailMessage none;
    EXPECT_EQ(NextMail(none), 0);  // neither made a loopback copy
}

// A peer can end with an orderly close or with a reset, and both must come out as one NMT_EXIT.
// The first pass closes client 1, the second resets client 2.
TEST_F(HostMail, ADroppedClientIsItsExitOnceAndItsConnectionIsClosed) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "close");
        roleRecords.clear();
        auto& gone = reset ? c2 : c1;
        const int row = reset ? 2 : 1;
        // Kept because the exit record still names the old handle, while the row's connection is
        // already -1.
        const int32_t handle = gone.host;
        if (reset)
            plat::sockAbort(gone.peer);
        else
            plat::sockClose(gone.peer);
        gone.peer = -1;
        // Polls repeatedly because the end of a connection takes time to arrive, and nothing tells
        // the test when it has.
        ASSERT_TRUE(waitFor([&] {
            PollMail();
            return !roleRecords.empty();
        }));
        ASSERT_EQ(roleRecords.size(), 1u);
        EXPECT_EQ(roleRecords[0].type, NMT_EXIT);
        EXPECT_EQ(roleRecords[0].connection, handle);
        EXPECT_STREQ(roleRecords[0].from, players[row].machineName);
        EXPECT_EQ(players[row].connection, -1);
        // Another poll must not find the same departure again.
        PollMail();
        EXPECT_EQ(roleRecords.size(), 1u);
    }
    // connect() returned copies, so the handles in peers still hold the numbers of the sockets
    // closed above. Clearing them keeps TearDown from closing those numbers a second time.
    for (auto& p : peers) p.peer = -1;
}

TEST_F(MailTest, JoinersWaitApartUntilSeatedAndOnlyAFewAtATime) {
    copyText(localMachineName, NAME_SIZE, "\\\\HOST");
    runsGame = 1;
    networkGame = 1;
    gameInProgress = 0;
    const testnet::Pair seated = connect();  // a joiner seated before
    players[1] = testmail::row("Ann", Remote, "\\CLIENT1");
    players[1].connection = seated.host;
    seatCount = 2;
    std::vector<int> raw;
    // Two more than the host will hold, to show that the surplus is left unaccepted.
    for (int i = 0; i < MAX_WAITING_CONNECTIONS + 2; ++i) {
        const char* failed;
        int error;
        // The connect succeeds for the surplus as well, because the system completes connections
        // to a listening socket before the program accepts them.
        raw.push_back(plat::sockConnect("127.0.0.1", socket->port, 2000, &failed, &error));
        ASSERT_GE(raw.back(), 0);
    }
    waitFor([&] {
        PollMail();
        return waitingConnectionCount() == MAX_WAITING_CONNECTIONS;
    });
    // Reaching the limit is not enough; further polls with two more connections pending must not
    // go past it.
    for (int i = 0; i < 20; ++i) PollMail();
    EXPECT_EQ(waitingConnectionCount(), MAX_WAITING_CONNECTIONS);
    // Waiting connections are kept outside the table: rows 2 and up stay without a connection
    // until a joiner is seated.
    for (int i = 2; i < MAX_SEATS; ++i) EXPECT_EQ(players[i].connection, -1);
    // Before its join is handled a connection may only join.
    sendRaw(raw[0], record(NMT_READY));
    sendRaw(raw[0], record(NMT_CHAT));
    sendRaw(raw[0], record(NMT_JOIN));
    waitFor([&] {
        PollMail();
        return !roleRecords.empty();
    });
    ASSERT_EQ(roleRecords.size(), 1u);
    EXPECT_EQ(roleRecords[0].type, NMT_JOIN);
    EXPECT_TRUE(drain(seated.peer).empty());  // a join is for the host alone, however addressed
    EXPECT_TRUE(isWaitingConnection(roleRecords[0].connection));
    // The ready and the chat sent ahead of the join are the two drops.
    EXPECT_EQ(mailDroppedCount, 2);
    // Taking a connection off the waiting list does not close it. It passes to the caller, which
    // here closes it by hand.
    EXPECT_EQ(takeWaitingConnection(roleRecords[0].connection), 1);
    EXPECT_FALSE(isWaitingConnection(roleRecords[0].connection));
    netSocket->closeConnection(roleRecords[0].connection);
    // One that leaves is forgotten, making room for the next.
    plat::sockClose(raw[1]);
    raw[1] = -1;
    // Of MAX_WAITING_CONNECTIONS + 2 opened, one was taken and one has left, so just enough remain
    // to fill the list again.
    waitFor([&] {
        PollMail();
        return waitingConnectionCount() == MAX_WAITING_CONNECTIONS;
    });
    EXPECT_EQ(waitingConnectionCount(), MAX_WAITING_CONNECTIONS);
    closeWaitingConnections();
    EXPECT_EQ(waitingConnectionCount(), 0);
    // These sockets were opened without connect(), so TearDown does not know of them.
    for (int s : raw) plat::sockClose(s);
}

// A client in a network game: its host at the far end of a raw connection.
class ClientMail : public MailTest {
protected:
    // Joining needs the listening socket, and it leaves gameInProgress at 0, the state in which a
    // client waits for the start record.
    void SetUp() override {
        MailTest::SetUp();
        joinAsClient();
    }
};

TEST_F(ClientMail, StartGameBeginsTheGameWithTheHostsTable) {
    sendRaw(host.peer, record(NMT_STARTGAME, "\\\\HOST", "\\\\CLIENT1"));
    pollUntilRead(host.host);
    EXPECT_EQ(clientGamesBegun, 1);
    EXPECT_EQ(seatCount, 3);
    // The table sent by the host fills this client's rows, and the seat and computer counts follow
    // from it.
    EXPECT_EQ(computerCount, 1);
    EXPECT_EQ(currentSeat, 0);
    EXPECT_STREQ(players[1].name, "Ann");
    EXPECT_EQ(players[2].diceStyle, 4);
    // A connection handle means something only on the machine that owns it, so those in the host's
    // table are not kept. The client reaches its host through hostConnection.
    for (const PlayerEntry& p : players) EXPECT_EQ(p.connection, -1);
    EXPECT_STREQ(statusText, "Hal you are up.");
    EXPECT_STREQ(nextPlayerCaption, "Welcome to Quorvane Dice!");
    EXPECT_STREQ(nextPlayerLine1, "Hal you are up.");
    EXPECT_STREQ(nextPlayerLine2, "Press Ok to begin the game.");
    EXPECT_EQ(nextPlayerShown, 1);
}

// A client does not throw or bank by itself: the host's two records drive its engine, first to set
// out the throw and then to end the turn.
TEST_F(ClientMail, RolledAndStayedRunTheTurnEngine) {
    gameInProgress = 1;
    players[0] = testmail::row("Hal", Remote, "\\\\HOST");
    players[1] = testmail::row("Ann", Local, "\\\\CLIENT1");
    seatCount = 2;
    currentSeat = 0;
    sendRaw(host.peer, record(NMT_ROLLED, "\\\\HOST"));
    pollUntilRead(host.host);
    EXPECT_EQ(turnState.turnRollCount, 1);
    EXPECT_EQ(turnState.rollArea.dice[0], 1);
    EXPECT_EQ(turnState.rollPoints, 150);
    MailMessage stay = record(NMT_STAYED, "\\\\HOST");
    // The 1 has moved from column 0 of the roll area to the hold area; together the two still make
    // up the throw.
    board(stay).rollArea = area({0, 5, 3, 3, 2, 6});
    board(stay).holdArea = area({1, 0, 0, 0, 0, 0});
    // Set by hand because no hold came between the throw and the stay. The stay makes it row 0's
    // score and passes the turn to row 1.
    turnState.standingTotal = 600;  // as the host's engine reckoned
    sendRaw(host.peer, stay);
    pollUntilRead(host.host);
    EXPECT_EQ(players[0].score, 600);
    EXPECT_EQ(currentSeat, 1);
}

// On a computer's turn the host has to know that the client has shown the selection, so an NMT_ACK
// goes back besides the change to the board.
TEST_F(ClientMail, SelectionOnAComputersTurnIsAcknowledgedToTheHost) {
    gameInProgress = 1;
    players[0] = testmail::row("Bot", Computer, "");
    players[1] = testmail::row("Ann", Local, "\\\\CLIENT1");
    seatCount = 2;
    currentSeat = 0;
    // The roll area must hold the dice that the selection is made from, the 1 in column 0 among
    // them.
    turnState.rollArea = area({1, 5, 3, 3, 2, 6});
    sendRaw(host.peer, record(NMT_SELECTION, "\\\\HOST"));
    pollUntilRead(host.host);
    EXPECT_EQ(turnState.holdArea.dice[0], 1);
    const auto got = drain(host.peer);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, NMT_ACK);
    EXPECT_STREQ(got[0].from, "\\\\CLIENT1");
    // The client addresses its host by the text it joined with and not by the host's machine name.
    EXPECT_STREQ(got[0].to, "127.0.0.1");
}

// A hold is for everybody and a roll is a request to the host alone, but both travel down the one
// connection a client has. The address tells the host which it is.
TEST_F(ClientMail, ClientBroadcastsAndRequestsGoToTheHost) {
    gameInProgress = 1;
    players[0] = testmail::row("Ann", Local, "\\\\CLIENT1");
    seatCount = 1;
    turnState.rollArea = area({1, 0, 0, 0, 0, 0});
    EXPECT_EQ(sendBoardMail(NMT_HOLD, 0), 1);
    EXPECT_EQ(sendBoardMail(NMT_ROLL, 0), 1);
    const auto got = drain(host.peer);
    ASSERT_EQ(got.size(), 2u);
    // Still the address for all when it arrives: a client leaves the fan-out to its host.
    EXPECT_STREQ(got[0].to, "\\\\*");
    EXPECT_STREQ(got[1].to, "127.0.0.1");
    EXPECT_EQ(got[1].type, NMT_ROLL);
    EXPECT_EQ(boardOf(got[1]).rollArea.dice[0], 1);
    MailMessage none;
    EXPECT_EQ(NextMail(none), 0);  // a client makes no loopback copy
}

TEST_F(ClientMail, HostThatGoesIsItsExit) {
    // Saved before the close, since hostConnection is -1 by the time the exit is checked.
    const int32_t handle = hostConnection;
    plat::sockClose(host.peer);
    // The peer is already closed, and the list holds a copy of its handle that TearDown would
    // close again.
    peers.clear();
    ASSERT_TRUE(waitFor([&] {
        PollMail();
        return !roleRecords.empty();
    }));
    EXPECT_EQ(roleRecords[0].type, NMT_EXIT);
    EXPECT_EQ(roleRecords[0].connection, handle);
    EXPECT_EQ(hostConnection, -1);
}

TEST_F(ClientMail, ALocalGameNeverPolls) {
    gameInProgress = 1;
    networkGame = 0;
    sendRaw(host.peer, record(NMT_CHAT, "\\\\HOST"));
    // The condition is never true, so this only lets 30 ms pass for the bytes to arrive. Without
    // it the next poll could return 0 merely because nothing was there yet.
    waitFor([&] { return false; }, 30);
    EXPECT_EQ(PollMail(), 0);
    EXPECT_TRUE(roleRecords.empty());
    networkGame = 1;
    // The same bytes are still waiting, which shows that the poll before left them unread.
    EXPECT_EQ(PollMail(), 1);
    EXPECT_EQ(roleRecords.size(), 1u);
}

}  // namespace

namespace {

TEST_F(HostMail, TheHostsOwnThrowReachesEveryClientAndItsOwnBoardOnce) {
    currentSeat = 0;  // the host's Local seat
    // Clears the fresh throw that the fixture dealt to row 1, so the host's seat begins its turn
    // with no dice rolled. The carry face has to go back to -1 because clearing sets it to 0.
    turnState = TurnState{};
    turnState.carryFace = -1;
    playEnabled = 1;
    ASSERT_EQ(rollCommand(), 1);
    EXPECT_EQ(turnState.turnRollCount, 0);  // applied when its own copy comes back
    PollMail();
    EXPECT_EQ(turnState.turnRollCount, 1);
    EXPECT_EQ(turnState.rollArea.count, 6);
    for (const auto& peer : {c1, c2}) {
        const auto got = drain(peer.peer);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].type, NMT_ROLLED);
        const BoardBlock b = boardOf(got[0]);
        // Every machine must play the same throw, so the dice sent are compared with those the
        // host applied to itself.
        EXPECT_EQ(std::memcmp(&b.rolledDice, &turnState.rolledDice, sizeof(DiceArea)), 0);
    }
    // With the loopback copy used up, another poll must not apply the throw twice.
    PollMail();
    EXPECT_EQ(turnState.turnRollCount, 1);
}

TEST_F(HostMail, AClientThatStopsReadingIsDepartedOnceItsQueueOverflows) {
    // Client 2 never reads: broadcasts pile up behind it until it is closed and leaves. They go
    // a few at a time between polls, which fills the line in fewer turns (each socket call is a
    // round trip to the Wine server under Wine).
    int broadcasts = 0;
    // The exit is looked for at the end of the list, because the host's own chat copies fill it up
    // meanwhile.
    auto departed = [] { return !roleRecords.empty() && roleRecords.back().type == NMT_EXIT; };
    // The limit only ends the loop if the client is never closed; the assertion after it then
    // fails.
    while (!departed() && broadcasts < 200000) {
        for (int i = 0; i < 8; ++i) {
            beginMail(outMail, MAIL_TO_ALL, NMT_CHAT);
            std::memset(outMail.data, 'x', 400);
            const std::string number = std::to_string(broadcasts++);
            // Written over the first of the x's, so record 12 begins with 12xx. The number gives
            // each record its place for the order check, and the x's make it bulky.
            std::memcpy(outMail.data, number.data(), number.size());
            SendMail(outMail);
        }
        PollMail();
        // Client 1 keeps reading.
        char buffer[65536];
        // If client 1 were not emptied here its queue would fill as well, and it too could be
        // closed.
        while (plat::sockRecv(c1.peer, buffer, sizeof buffer) > 0) {
        }
    }
    ASSERT_TRUE(departed());
    // Every broadcast came back to the host once, in order, and then the departure.
    ASSERT_EQ(static_cast<int>(roleRecords.size()), broadcasts + 1);
    for (int i = 0; i < broadcasts; ++i) {
        const std::string number = std::to_string(i);
        // Only as many bytes as the number has digits are compared, since x's follow it.
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(roleRecords[i].data), number.size()),
                  number);
    }
    EXPECT_STREQ(roleRecords.back().from, "\\\\CLIENT2");
    EXPECT_EQ(players[2].connection, -1);
    // One slow client must not cost another its seat.
    EXPECT_NE(players[1].connection, -1);
}

}  // namespace
