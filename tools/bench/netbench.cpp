// Network benchmark: a host->client->host mail exchange (NMT_HOLD out, NMT_SELECTION back)
// against the raw loopback round trip of one 560-byte record, and the cost of a host tick that
// polls five connected, idle clients. Prints figures; asserts nothing.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/game.h"
#include "core/hooks.h"
#include "core/text.h"
#include "net/mail.h"
#include "net/netsocket.h"
#include "platform/platform.h"

namespace {
using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Binds to a random port from 40000 to 59999 and tries again with another when one is taken, up to
// 200 times; null means that none could be listened on. A draw of 123456 gives 40000 + 3456 =
// 43456.
std::unique_ptr<NetSocket> listening() {
    std::mt19937 pick{std::random_device{}()};
    for (int i = 0; i < 200; ++i) {
        auto s = std::make_unique<NetSocket>(static_cast<int>(40000 + pick() % 20000));
        if (s->startListening()) return s;
    }
    return nullptr;
}

// Connects a raw peer and returns the host's end.
int32_t accept(NetSocket& s, int& peer) {
    const char* failed;
    int error;
    // Connecting before accepting works on one thread because TCP finishes the handshake from the
    // listener's backlog. The accept below then picks up the waiting connection.
    peer = plat::sockConnect("127.0.0.1", s.port, 2000, &failed, &error);
    int32_t host = -1;
    const auto end = Clock::now() + std::chrono::seconds(2);
    // Polls without sleeping for at most two seconds. A negative peer skips the loop, so the
    // caller gets -1 as the host's end.
    while (peer >= 0 && !s.acceptConnection(host) && Clock::now() < end) {
    }
    return host;
}

// A send may take only part of the data: if 400 of 560 bytes go out, the next pass offers the
// other 160. A result of 0 just repeats the call; a negative one gives up without telling the
// caller.
void sendWhole(int s, const void* data, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        const long n = plat::sockSend(s, static_cast<const char*>(data) + sent, size - sent);
        if (n < 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Gathers exactly size bytes, since TCP keeps no record boundaries. Only SOCK_GONE ends the read
// as a failure; 0 and other negative results are tried again, so a thread waiting on a quiet peer
// can be ended only through stop.
bool readWhole(int s, void* data, size_t size, const std::atomic<bool>* stop = nullptr) {
    size_t got = 0;
    while (got < size) {
        // Relaxed order is enough: the flag guards no other data, and the join that follows it
        // does the synchronising.
        if (stop && stop->load(std::memory_order_relaxed)) return false;
        const long n = plat::sockRecv(s, static_cast<char*>(data) + got, size - got);
        if (n == plat::SOCK_GONE) return false;
        if (n > 0) got += static_cast<size_t>(n);
    }
    return true;
}

struct Figures {
    double median, mean;
};
// Sorts the caller's vector in place and needs at least one sample. For an even count the median
// is the upper of the middle two: 500 samples give v[250], the 251st smallest.
Figures summarise(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    return {v[v.size() / 2], sum / static_cast<double>(v.size())};
}

// One record to a peer thread that echoes it, and back.
Figures rawRoundTrip(int rounds) {
    auto s = listening();
    int peer = -1;
    const int32_t host = accept(*s, peer);
    std::atomic<bool> stop{false};
    // The thread holds references to this function's locals, so it must be joined before they go
    // out of scope.
    std::thread echo([&] {
        unsigned char r[MAIL_RECORD_SIZE];
        while (readWhole(peer, r, sizeof r, &stop)) sendWhole(peer, r, sizeof r);
    });
    unsigned char r[MAIL_RECORD_SIZE] = {1, 2, 3};
    std::vector<double> times;
    // One record is in flight at a time, so each sample is a full round trip and not throughput.
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        sendWhole(host, r, sizeof r);
        readWhole(host, r, sizeof r);
        times.push_back(microseconds(Clock::now() - t0));
    }
    // The echo thread is by now waiting for a record that won't come; stop gets it out of
    // readWhole. The peer socket is closed only after the join, so the thread never reads a closed
    // socket.
    stop = true;
    echo.join();
    plat::sockClose(peer);
    s->closeConnection(host);
    return summarise(times);
}

int holdAreaDraws = 0;

// The host's mail path against a client thread that answers every NMT_HOLD with the
// NMT_SELECTION a client sends; the exchange ends when the host has handled that answer.
Figures mailExchange(int rounds) {
    auto s = listening();
    // The global borrows the socket that s owns, so it is set back to null before s is destroyed
    // at the return.
    netSocket = s.get();
    int peer = -1;
    const int32_t host = accept(*s, peer);
    initGameRecords();
    resetMail();
    GameHooks h{};
    h.drawHoldArea = [] { ++holdAreaDraws; };
    installHooks(h);
    copyText(localMachineName, NAME_SIZE, "\\\\HOST");
    // -1 stands for no connection, as in accept; only seat 1 then gets a real one.
    for (PlayerEntry& p : players) p.connection = -1;
    copyText(players[0].name, NAME_SIZE, "Hal");
    players[0].kind = Local;
    copyText(players[0].machineName, NAME_SIZE, "\\\\HOST");
    copyText(players[1].name, NAME_SIZE, "Ann");
    players[1].kind = Remote;
    copyText(players[1].machineName, NAME_SIZE, "\\\\CLIENT1");
    players[1].connection = host;
    seatCount = 2;
    currentSeat = 1;  // the client's turn: the host takes the client's selection
    networkGame = 1;
    runsGame = 1;
    gameInProgress = 1;
    turnState.rollArea = DiceArea{{1, 5, 3, 3, 2, 6}, 6};

    std::atomic<bool> stop{false};
    // Plays the remote machine. Records that don't decode or aren't NMT_HOLD are dropped without
    // an answer, so the client's replies can't set off further replies.
    std::thread client([&] {
        unsigned char bytes[MAIL_RECORD_SIZE];
        while (readWhole(peer, bytes, sizeof bytes, &stop)) {
            MailMessage m;
            if (!decodeMail(bytes, sizeof bytes, m) || m.type != NMT_HOLD) continue;
            MailMessage answer{};
            copyText(answer.from, NAME_SIZE, "\\\\CLIENT1");
            copyText(answer.to, NAME_SIZE, MAIL_TO_ALL);
            answer.type = NMT_SELECTION;
            // The answer carries back the board just received, with these two areas emptied, so
            // the dice held in this round come back in the selection.
            BoardBlock b = boardOf(m);
            b.rolledDice = DiceArea{};
            b.setAside = DiceArea{};
            putBoard(answer, b);
            // The struct's own bytes go on the wire, with no encoding step between.
            sendWhole(peer, &answer, sizeof answer);
        }
    });
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        // Alternate which die is held, so every answer is a rearrangement of the dice in play.
        BoardBlock b{};
        b.rollArea = DiceArea{{1, 5, 3, 3, 2, 6}, 6};
        // Even rounds hold slot 0, leaving {0, 5, 3, 3, 2, 6}; odd rounds hold slot 1, leaving {1,
        // 0, 3, 3, 2, 6}. A taken die leaves a 0 in its slot and the others keep their places, so
        // the counts are always 1 and 5.
        const int slot = i % 2;
        b.holdArea.dice[slot] = b.rollArea.dice[slot];
        b.rollArea.dice[slot] = 0;
        b.holdArea.count = 1;
        b.rollArea.count = 5;
        // Read before the send, so that a draw made inside SendMail counts too. From 6 draws the
        // loop below runs until there are 8.
        const int drawsBefore = holdAreaDraws;
        const auto t0 = Clock::now();
        beginMail(outMail, MAIL_TO_ALL, NMT_HOLD);
        putBoard(outMail, b);
        SendMail(outMail);
        // Its own answer through the loopback, then the client's.
        while (holdAreaDraws < drawsBefore + 2) PollMail();
        times.push_back(microseconds(Clock::now() - t0));
    }
    // Same order as in rawRoundTrip: stop, join, then close the peer. The mail state is reset
    // while netSocket still points to a live socket.
    stop = true;
    client.join();
    plat::sockClose(peer);
    resetMail();
    s->closeConnection(host);
    netSocket = nullptr;
    return summarise(times);
}

// A host tick with five connected clients that send nothing.
double idleTick(int ticks) {
    auto s = listening();
    netSocket = s.get();
    initGameRecords();
    resetMail();
    // mailExchange returns with its hooks still installed; they are dropped here so they add
    // nothing to the ticks.
    resetHooks();
    for (PlayerEntry& p : players) p.connection = -1;
    int peers[5];
    // Seat 0 is left to the host, so peer i sits in seat i + 1: peers[0] belongs to seat 1,
    // CLIENT1.
    for (int i = 0; i < 5; ++i) {
        players[i + 1].kind = Remote;
        formatText(players[i + 1].machineName, NAME_SIZE, "\\\\CLIENT%d", i + 1);
        players[i + 1].connection = accept(*s, peers[i]);
    }
    seatCount = 6;
    networkGame = 1;
    runsGame = 1;
    gameInProgress = 1;
    // Untimed polls first, so that one-off costs and whatever connecting left to handle stay out
    // of the figure.
    for (int i = 0; i < 1000; ++i) PollMail();
    const auto t0 = Clock::now();
    for (int i = 0; i < ticks; ++i) PollMail();
    // One pair of clock readings spans all the ticks, which keeps the clock's own cost out of the
    // result: 500,000 us over 100,000 ticks is 5 us each. ticks must not be 0.
    const double perTick = microseconds(Clock::now() - t0) / ticks;
    for (int p : peers) plat::sockClose(p);
    resetMail();
    netSocket = nullptr;
    return perTick;
}
}  // namespace

int main(int argc, char** argv) {
    networkAvailable = 1;
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 500 : 20000;
    const Figures raw = rawRoundTrip(rounds);
    // This and idleTick set the same global socket, players and flags, so they must run one after
    // the other.
    const Figures mail = mailExchange(rounds);
    std::printf("raw loopback round trip, 560 bytes:     median %7.1f us  mean %7.1f us\n",
                raw.median, raw.mean);
    std::printf("mail exchange NMT_HOLD -> NMT_SELECTION: median %7.1f us  mean %7.1f us\n",
                mail.median, mail.mean);
    // A ratio of medians, which a few slow rounds hardly move: 30 us over 20 us prints 1.50. The
    // target is only printed; the exit code is 0 either way.
    std::printf("exchange / raw round trip (median):      %.2f (target at most 2)\n",
                mail.median / raw.median);
    const double tick = idleTick(quick ? 2000 : 100000);
    std::printf("host tick polling five idle clients:     %7.2f us (target under 100 us)\n", tick);
    return 0;
}
