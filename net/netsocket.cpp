// The game's TCP endpoint over the platform layer's sockets: whole records in and out of every
// connection, the unsent rest of a record queued per connection, departures noticed.
#include "net/netsocket.h"

#include <cstdlib>
#include <cstring>

#include "core/text.h"
#include "platform/platform.h"

NetSocket* netSocket = nullptr;

namespace {
constexpr int LISTEN_BACKLOG = 6;
// Bytes taken in per connection before the records in them are read.
constexpr size_t IN_LIMIT = 16 * MAIL_RECORD_SIZE;
}  // namespace

void ShowSocketError(const char* name, int code) {
    char body[1024];
    const std::string text = plat::sockErrorText(code);
    copyText(body, sizeof body, text.empty() ? "Unknown Error" : text.c_str());
    char caption[1024];
    formatText(caption, sizeof caption, "%s failed with error code (0x%x)!", name ? name : "",
               static_cast<unsigned>(code));
    const int answer = plat::messageBox(nullptr, body, caption, plat::MsgBox::AbortRetryIgnore);
    if (answer == plat::ID_IGNORE) return;
    std::_Exit(0);
}

NetSocket::NetSocket(int p) : port(p) {}

NetSocket::~NetSocket() {
    close();
    for (auto& [connection, l] : links_) plat::sockClose(connection);
}

NetSocket::Link* NetSocket::link(int32_t connection) {
    const auto it = links_.find(connection);
    return it == links_.end() ? nullptr : &it->second;
}

int NetSocket::connectTo(const char* host, int32_t& connection) {
    const char* failed = "connect";
    int error = 0;
    connection = plat::sockConnect(host, port, CONNECT_TIMEOUT_MS, &failed, &error);
    if (connection < 0) {
        connection = -1;
        ShowSocketError(failed, error);
        return 0;
    }
    links_[connection] = Link{};
    return 1;
}

void NetSocket::takeIn(int32_t connection, Link& l) {
    char buffer[4 * MAIL_RECORD_SIZE];
    while (!l.gone && l.in.size() < IN_LIMIT) {
        const long n = plat::sockRecv(connection, buffer, sizeof buffer);
        if (n == plat::SOCK_GONE) {
            l.gone = true;
        } else if (n > 0) {
            l.in.append(buffer, static_cast<size_t>(n));
        } else {
            break;
        }
    }
}

int NetSocket::hasData(int32_t connection) {
    Link* l = link(connection);
    if (!l) return 0;
    if (l->in.size() < MAIL_RECORD_SIZE) takeIn(connection, *l);
    return l->in.size() >= MAIL_RECORD_SIZE ? 1 : 0;
}

int NetSocket::receiveRecord(int32_t connection, void* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (size != MAIL_RECORD_SIZE || !hasData(connection)) return 0;
    Link* l = link(connection);
    std::memcpy(buffer, l->in.data(), MAIL_RECORD_SIZE);
    l->in.erase(0, MAIL_RECORD_SIZE);
    return 1;
}

void NetSocket::sendQueued(int32_t connection, Link& l) {
    size_t sent = 0;
    while (sent < l.out.size()) {
        const long n = plat::sockSend(connection, l.out.data() + sent, l.out.size() - sent);
        if (n == plat::SOCK_GONE) {
            l.gone = true;
            l.out.clear();
            l.outRecords = 0;
            return;
        }
        if (n == 0) break;
        sent += static_cast<size_t>(n);
    }
    l.out.erase(0, sent);
    // Records are all MAIL_RECORD_SIZE long, so a part-sent one counts as one still waiting.
    l.outRecords = static_cast<int>((l.out.size() + MAIL_RECORD_SIZE - 1) / MAIL_RECORD_SIZE);
}

int NetSocket::sendAll(int32_t connection, const void* buffer, int size) {
    Link* found = link(connection);
    if (!found || !buffer || size <= 0) return 0;
    Link& l = *found;
    if (l.gone) return 0;
    l.out.append(static_cast<const char*>(buffer), static_cast<size_t>(size));
    ++l.outRecords;
    sendQueued(connection, l);
    if (l.gone) return 0;
    if (l.outRecords > MAX_QUEUED_RECORDS) {
        // A peer that has stopped reading: shut it out, so both ends see the game has gone.
        plat::sockShutdownSend(connection);
        l.gone = true;
        l.out.clear();
        l.outRecords = 0;
        return 0;
    }
    return 1;
}

void NetSocket::flush() {
    for (auto& [connection, l] : links_) {
        if (!l.out.empty() && !l.gone) sendQueued(connection, l);
    }
}

int NetSocket::departed(int32_t connection) {
    const auto it = links_.find(connection);
    if (it == links_.end()) return 0;
    return it->second.gone && it->second.in.size() < MAIL_RECORD_SIZE ? 1 : 0;
}

int NetSocket::queuedRecords(int32_t connection) const {
    const auto it = links_.find(connection);
    return it == links_.end() ? 0 : it->second.outRecords;
}

void NetSocket::closeConnection(int32_t connection) {
    // Only handles this object made: a row's stale or zero field never closes someone's file.
    if (links_.erase(connection) == 0) return;
    plat::sockClose(connection);
}

int NetSocket::startListening() {
    close();
    listenHandle = plat::sockListen(port, LISTEN_BACKLOG);
    return listenHandle >= 0 ? 1 : 0;
}

int NetSocket::acceptConnection(int32_t& connection) {
    connection = plat::sockAccept(listenHandle);
    if (connection < 0) {
        connection = -1;
        return 0;
    }
    links_[connection] = Link{};
    return 1;
}

int NetSocket::close() {
    if (listenHandle == -1) return 1;
    // No pause: nobody reads from a listener, so there is nothing in flight to wait for.
    plat::sockClose(listenHandle);
    listenHandle = -1;
    return 1;
}
