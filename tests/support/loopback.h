// Loopback helpers for the tests that talk to the program's network code over 127.0.0.1 (the
// network tests and the New Game dialog's): a free port, waiting for a condition, a raw peer and
// what it sends and receives.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/text.h"
#include "net/mail.h"
#include "net/netsocket.h"
#include "platform/platform.h"

namespace testnet {

// Polls cond every millisecond for up to ms; true once it holds.
inline bool waitFor(const std::function<bool()>& cond, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return cond();
}

// A NetSocket listening on a port nobody else holds (never the game's own port, which a running
// game on this machine may hold).
inline std::unique_ptr<NetSocket> listeningSocket() {
    std::mt19937 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 200; ++attempt) {
        auto s = std::make_unique<NetSocket>(static_cast<int>(40000 + pick() % 20000));
        if (s->startListening()) return s;
    }
    return nullptr;
}

// A NetSocket on a free port with its listener closed again, for a test that listens later
// (the New Game dialog opens it) or connects to a port nobody listens on.
inline std::unique_ptr<NetSocket> freeSocket() {
    auto s = listeningSocket();
    if (s) s->close();
    return s;
}

// A raw peer connected to the socket's port, and the host's end of it.
struct Pair {
    int peer = -1;
    int32_t host = -1;
};
inline Pair connectPair(NetSocket& s) {
    Pair p;
    const char* failed = nullptr;
    int error = 0;
    p.peer = plat::sockConnect("127.0.0.1", s.port, 2000, &failed, &error);
    if (p.peer < 0) return p;
    waitFor([&] { return s.acceptConnection(p.host) == 1; });
    return p;
}

// Writes all of size bytes on a raw socket (the peer's side), waiting while it takes nothing.
inline bool writeAll(int s, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    size_t sent = 0;
    return waitFor([&] {
               const long n = plat::sockSend(s, bytes + sent, size - sent);
               if (n > 0) sent += static_cast<size_t>(n);
               return n < 0 || sent == size;
           }) &&
           sent == size;
}

// Records a raw peer has received, read until the line has been quiet for a moment.
inline std::vector<MailMessage> drain(int peer, int quietMs = 80) {
    std::vector<MailMessage> got;
    std::string in;
    char buffer[8192];
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(quietMs)) {
        const long n = plat::sockRecv(peer, buffer, sizeof buffer);
        if (n > 0) {
            in.append(buffer, static_cast<size_t>(n));
            last = std::chrono::steady_clock::now();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    while (in.size() >= sizeof(MailMessage)) {
        MailMessage m;
        std::memcpy(&m, in.data(), sizeof m);
        got.push_back(m);
        in.erase(0, sizeof m);
    }
    return got;
}

inline void sendRaw(int peer, const MailMessage& m) {
    ASSERT_TRUE(writeAll(peer, &m, sizeof m));
}

// A record with only its addresses and type filled in.
inline MailMessage mail(int32_t type, const char* from, const char* to) {
    MailMessage m{};
    copyText(m.from, sizeof m.from, from);
    copyText(m.to, sizeof m.to, to);
    m.type = type;
    return m;
}

}  // namespace testnet
