// NetSocket on 127.0.0.1: whole records however the bytes arrive, departures, the send queue and
// its limit, the listener, and the error box.
#include "net/netsocket.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "support/loopback.h"

using testnet::connectPair;
using testnet::waitFor;

namespace {

// The system's own codes for the failures these tests provoke: errno values on POSIX, Winsock's
// on Windows; and how the caption of a failed name look-up begins (the platform's look-up range
// on POSIX, WSAHOST_NOT_FOUND to WSANO_DATA on Windows).
#ifdef _WIN32
constexpr int kRefused = 10061;   // WSAECONNREFUSED
constexpr int kTimedOut = 10060;  // WSAETIMEDOUT
const char* const kLookupCaption = "gethostbyname failed with error code (0x2af";
#else
constexpr int kRefused = 111;   // ECONNREFUSED
constexpr int kTimedOut = 110;  // ETIMEDOUT
const char* const kLookupCaption = "gethostbyname failed with error code (0x1";
#endif

std::string hex(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", code);
    return text;
}

std::vector<unsigned char> numbered(int n) {
    std::vector<unsigned char> r(MAIL_RECORD_SIZE);
    for (int i = 0; i < MAIL_RECORD_SIZE; ++i) r[i] = static_cast<unsigned char>(i * 7 + n);
    std::memcpy(r.data(), &n, sizeof n);
    return r;
}

int numberOf(const unsigned char* record) {
    int n;
    std::memcpy(&n, record, sizeof n);
    return n;
}

class NetSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        socket = testnet::listeningSocket();
        ASSERT_TRUE(socket);
        pair = connectPair(*socket);
        ASSERT_GE(pair.peer, 0);
        ASSERT_GE(pair.host, 0);
    }
    void TearDown() override {
        plat::sockClose(pair.peer);
        plat::setMessageBoxHook(nullptr);
    }
    std::unique_ptr<NetSocket> socket;
    testnet::Pair pair;
};

TEST_F(NetSocketTest, RecordSplitAtEveryOffsetIsTakenWholeOnceComplete) {
    unsigned char got[MAIL_RECORD_SIZE];
    for (int cut = 1; cut < MAIL_RECORD_SIZE; ++cut) {
        const auto r = numbered(cut);
        ASSERT_TRUE(testnet::writeAll(pair.peer, r.data(), cut));
        // However long the first part waits, it is not a record.
        EXPECT_FALSE(waitFor([&] { return socket->hasData(pair.host) == 1; }, 0)) << cut;
        EXPECT_EQ(socket->receiveRecord(pair.host, got, sizeof got), 0);
        ASSERT_TRUE(testnet::writeAll(pair.peer, r.data() + cut, MAIL_RECORD_SIZE - cut));
        ASSERT_TRUE(waitFor([&] { return socket->hasData(pair.host) == 1; })) << cut;
        ASSERT_EQ(socket->receiveRecord(pair.host, got, sizeof got), 1);
        ASSERT_EQ(std::memcmp(got, r.data(), sizeof got), 0) << cut;
        EXPECT_EQ(socket->hasData(pair.host), 0);
    }
    EXPECT_EQ(socket->departed(pair.host), 0);
}

TEST_F(NetSocketTest, SeveralRecordsInOneWriteAreReadOneAtATimeInOrder) {
    for (int records : {1, 2, 3}) {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < records; ++i) {
            const auto r = numbered(100 * records + i);
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        ASSERT_TRUE(testnet::writeAll(pair.peer, bytes.data(), bytes.size()));
        for (int i = 0; i < records; ++i) {
            ASSERT_TRUE(waitFor([&] { return socket->hasData(pair.host) == 1; }));
            unsigned char got[MAIL_RECORD_SIZE];
            ASSERT_EQ(socket->receiveRecord(pair.host, got, sizeof got), 1);
            EXPECT_EQ(std::memcmp(got, bytes.data() + i * MAIL_RECORD_SIZE, sizeof got), 0);
        }
        EXPECT_EQ(socket->hasData(pair.host), 0);
    }
}

TEST_F(NetSocketTest, RecordsSentByOneNetSocketArriveAtAnother) {
    int32_t client = -1;
    ASSERT_EQ(socket->connectTo("127.0.0.1", client), 1);
    int32_t served = -1;
    ASSERT_TRUE(waitFor([&] { return socket->acceptConnection(served) == 1; }));
    const auto r = numbered(7);
    ASSERT_EQ(socket->sendAll(client, r.data(), MAIL_RECORD_SIZE), 1);
    ASSERT_TRUE(waitFor([&] { return socket->hasData(served) == 1; }));
    unsigned char got[MAIL_RECORD_SIZE];
    ASSERT_EQ(socket->receiveRecord(served, got, sizeof got), 1);
    EXPECT_EQ(std::memcmp(got, r.data(), sizeof got), 0);
    socket->closeConnection(client);
    ASSERT_TRUE(waitFor([&] { return socket->hasData(served) == 0 && socket->departed(served); }));
    socket->closeConnection(served);
}

// A peer that goes away, by an orderly close or a reset, whole records first or mid-record.
TEST_F(NetSocketTest, PeerThatGoesIsADepartureAfterItsWholeRecords) {
    struct Case {
        const char* name;
        int wholeRecords;
        int extraBytes;
        bool reset;
    };
    const Case cases[] = {
        {"close, nothing sent", 0, 0, false},  {"close mid-record", 0, 300, false},
        {"close after a record", 1, 0, false}, {"close after a record and a part", 1, 559, false},
        {"reset mid-record", 0, 1, true},      {"reset after a record", 1, 0, true},
    };
    for (const Case& c : cases) {
        auto s = testnet::listeningSocket();
        ASSERT_TRUE(s);
        auto p = connectPair(*s);
        ASSERT_GE(p.host, 0) << c.name;
        std::vector<unsigned char> bytes;
        for (int i = 0; i < c.wholeRecords; ++i) {
            const auto r = numbered(i);
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        bytes.resize(bytes.size() + c.extraBytes, 0x5a);
        ASSERT_TRUE(testnet::writeAll(p.peer, bytes.data(), bytes.size())) << c.name;
        if (c.reset) {
            // Let the bytes land before the reset, as a peer that crashed after sending would.
            waitFor([&] { return s->hasData(p.host) == 1; }, c.wholeRecords ? 2000 : 50);
            plat::sockAbort(p.peer);
        } else {
            plat::sockClose(p.peer);
        }
        if (!c.reset) {
            for (int i = 0; i < c.wholeRecords; ++i) {
                ASSERT_TRUE(waitFor([&] { return s->hasData(p.host) == 1; })) << c.name;
                EXPECT_EQ(s->departed(p.host), 0) << c.name;  // a record still to read
                unsigned char got[MAIL_RECORD_SIZE];
                ASSERT_EQ(s->receiveRecord(p.host, got, sizeof got), 1);
                EXPECT_EQ(numberOf(got), i) << c.name;
            }
        } else {
            unsigned char got[MAIL_RECORD_SIZE];
            while (s->hasData(p.host)) s->receiveRecord(p.host, got, sizeof got);
        }
        EXPECT_TRUE(waitFor([&] {
            s->hasData(p.host);
            return s->departed(p.host) == 1;
        })) << c.name;
        EXPECT_EQ(s->hasData(p.host), 0) << c.name;
        // Sending to it fails instead of raising SIGPIPE.
        const auto r = numbered(9);
        EXPECT_TRUE(waitFor([&] { return s->sendAll(p.host, r.data(), MAIL_RECORD_SIZE) == 0; }))
            << c.name;
        s->closeConnection(p.host);
    }
}

TEST_F(NetSocketTest, UnsentRestIsQueuedAndFlushedInOrder) {
    // Fill the connection while the peer does not read, until records wait in our queue.
    int sent = 0;
    while (socket->queuedRecords(pair.host) < 10 && sent < 200000) {
        const auto r = numbered(sent);
        ASSERT_EQ(socket->sendAll(pair.host, r.data(), MAIL_RECORD_SIZE), 1);
        ++sent;
    }
    ASSERT_EQ(socket->queuedRecords(pair.host), 10);
    // The peer reads again; later ticks send the rest, and every record arrives once, in order.
    std::string in;
    int next = 0;
    char buffer[65536];
    ASSERT_TRUE(waitFor(
        [&] {
            socket->flush();
            long n;
            while ((n = plat::sockRecv(pair.peer, buffer, sizeof buffer)) > 0) in.append(buffer, n);
            while (in.size() >= MAIL_RECORD_SIZE) {
                const auto expected = numbered(next);
                if (std::memcmp(in.data(), expected.data(), MAIL_RECORD_SIZE) != 0) {
                    ADD_FAILURE() << "record " << next << " out of order or damaged";
                    return true;
                }
                in.erase(0, MAIL_RECORD_SIZE);
                ++next;
            }
            return next == sent;
        },
        10000));
    EXPECT_EQ(next, sent);
    EXPECT_EQ(socket->queuedRecords(pair.host), 0);
    EXPECT_EQ(socket->departed(pair.host), 0);
}

TEST_F(NetSocketTest, PeerThatStopsReadingIsClosedOnceItsQueuePassesTheLimit) {
    int sent = 0, accepted = 0;
    int mostQueued = 0;
    while (sent < 200000) {
        const auto r = numbered(sent++);
        if (!socket->sendAll(pair.host, r.data(), MAIL_RECORD_SIZE)) break;
        ++accepted;
        mostQueued = std::max(mostQueued, socket->queuedRecords(pair.host));
    }
    ASSERT_LT(sent, 200000) << "the queue never filled";
    EXPECT_EQ(mostQueued, MAX_QUEUED_RECORDS);
    EXPECT_EQ(socket->departed(pair.host), 1);
    EXPECT_EQ(socket->queuedRecords(pair.host), 0);
    const auto r = numbered(0);
    EXPECT_EQ(socket->sendAll(pair.host, r.data(), MAIL_RECORD_SIZE), 0);
    // The peer, reading again, sees what the kernel held and then the end of the connection.
    char buffer[65536];
    long total = 0;
    EXPECT_TRUE(waitFor([&] {
        long n;
        while ((n = plat::sockRecv(pair.peer, buffer, sizeof buffer)) > 0) total += n;
        return n == plat::SOCK_GONE;
    }));
    EXPECT_LE(total, static_cast<long>(accepted) * MAIL_RECORD_SIZE);
}

TEST_F(NetSocketTest, HandlesItDidNotMakeAreNoConnection) {
    unsigned char got[MAIL_RECORD_SIZE];
    for (int32_t h : {-1, 0, 1, 2, pair.peer}) {
        EXPECT_EQ(socket->hasData(h), 0) << h;
        EXPECT_EQ(socket->receiveRecord(h, got, sizeof got), 0) << h;
        EXPECT_EQ(socket->sendAll(h, got, sizeof got), 0) << h;
        EXPECT_EQ(socket->departed(h), 0) << h;
        socket->closeConnection(h);  // nothing of ours, so nothing closed
    }
    EXPECT_GE(plat::sockSend(pair.peer, got, 1), 0);
}

TEST(NetSocketListener, StartListeningClosesTheOpenListenerFirst) {
    auto s = testnet::listeningSocket();
    ASSERT_TRUE(s);
    const int32_t first = s->listenHandle;
    ASSERT_EQ(s->startListening(), 1);  // the same port again: the old listener is gone
    EXPECT_GE(s->listenHandle, 0);
    // A second program cannot listen on the port the first holds, and accepts nobody.
    NetSocket other(s->port);
    EXPECT_EQ(other.startListening(), 0);
    EXPECT_EQ(other.listenHandle, -1);
    int32_t c = 5;
    EXPECT_EQ(other.acceptConnection(c), 0);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(other.close(), 1);
    EXPECT_EQ(s->close(), 1);
    EXPECT_EQ(s->listenHandle, -1);
    EXPECT_EQ(s->close(), 1);
    // With the listener closed the port is free again for the next dialog.
    EXPECT_EQ(other.startListening(), 1);
    (void)first;
}

struct Box {
    std::string text, caption;
    unsigned flags = 0;
    int shown = 0;
};

TEST(NetSocketErrors, ConnectFailureShowsTheBoxAndIgnoreReturns) {
    Box box;
    plat::setMessageBoxHook([&](const char* text, const char* caption, unsigned flags) {
        box = {text, caption, flags, box.shown + 1};
        return plat::ID_IGNORE;
    });
    // A port nobody listens on: the listener is opened to find one, then closed.
    auto s = testnet::listeningSocket();
    ASSERT_TRUE(s);
    s->close();
    int32_t c = 5;
    EXPECT_EQ(s->connectTo("127.0.0.1", c), 0);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(box.caption, "connect failed with error code (" + hex(kRefused) + ")!");
    EXPECT_EQ(box.text, plat::sockErrorText(kRefused));
    EXPECT_FALSE(box.text.empty());
    EXPECT_EQ(box.flags & 0xF, plat::MsgBox::AbortRetryIgnore);

    EXPECT_EQ(s->connectTo("", c), 0);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(box.shown, 2);
    EXPECT_EQ(box.caption.rfind(kLookupCaption, 0), 0u) << box.caption;
    // The system has a text for it: neither glibc's nor our own stand-in for a code without one.
    EXPECT_EQ(box.text.find("Unknown error"), std::string::npos) << box.text;
    EXPECT_NE(box.text, "Unknown Error");
    plat::setMessageBoxHook(nullptr);
}

TEST(NetSocketErrors, AbortAndRetryEndTheProgramAtOnce) {
    for (int answer : {plat::ID_ABORT, plat::ID_RETRY}) {
        EXPECT_EXIT(
            {
                plat::setMessageBoxHook([=](const char*, const char*, unsigned) { return answer; });
                ShowSocketError("WSAStartup", 0x2747);
                std::fprintf(stderr, "returned\n");
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(NetSocketErrors, UnknownCodesHaveTheirOwnText) {
    Box box;
    plat::setMessageBoxHook([&](const char* text, const char* caption, unsigned) {
        box = {text, caption, 0, 1};
        return plat::ID_IGNORE;
    });
    ShowSocketError("connect", 0xabcde);
    EXPECT_EQ(box.caption, "connect failed with error code (0xabcde)!");
    EXPECT_FALSE(box.text.empty());
    plat::setMessageBoxHook(nullptr);
}

}  // namespace

namespace {

// A host whose queue of unanswered connections is full drops further attempts, as an unreachable
// one would: joining gives up after its bounded wait instead of blocking for minutes.
TEST(NetSocketErrors, JoiningAHostThatDoesNotAnswerTimesOut) {
    std::mt19937 pick{std::random_device{}()};
    int listener = -1, port = 0;
    for (int i = 0; i < 200 && listener < 0; ++i) {
        port = static_cast<int>(40000 + pick() % 20000);
        listener = plat::sockListen(port, 0);
    }
    ASSERT_GE(listener, 0);
    std::vector<int> held;
    const char* failed = nullptr;
    int error = 0;
    for (int i = 0; i < 64; ++i) {
        const int s = plat::sockConnect("127.0.0.1", port, 300, &failed, &error);
        if (s < 0) break;
        held.push_back(s);
    }
    ASSERT_LT(held.size(), 64u) << "the listener's queue never filled";
    EXPECT_STREQ(failed, "connect");
    EXPECT_EQ(error, kTimedOut);

    Box box;
    plat::setMessageBoxHook([&](const char* text, const char* caption, unsigned flags) {
        box = {text, caption, flags, box.shown + 1};
        return plat::ID_IGNORE;
    });
    NetSocket s(port);
    int32_t c = 5;
    EXPECT_EQ(s.connectTo("127.0.0.1", c), 0);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(box.caption, "connect failed with error code (" + hex(kTimedOut) + ")!");
    plat::setMessageBoxHook(nullptr);
    for (int h : held) plat::sockClose(h);
    plat::sockClose(listener);
}

}  // namespace
