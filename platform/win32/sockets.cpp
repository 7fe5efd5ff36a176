// IPv4 TCP sockets on Winsock for the mail of a network game: non-blocking, TCP_NODELAY. A
// SOCKET of 32-bit Windows is a small handle and travels as the layer's int.
#include <cstring>

#include "platform/win32/private.h"

namespace plat {

namespace {

// Winsock is started once, the first time a socket is wanted, and left up until the end.
bool winsockUp() {
    static const bool up = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return up;
}

SOCKET asSocket(int s) {
    return static_cast<SOCKET>(static_cast<unsigned>(s));
}

int asHandle(SOCKET s) {
    // Handles above the int range would be refused rather than cut.
    if (s == INVALID_SOCKET || s > static_cast<SOCKET>(0x7FFFFFFF)) return -1;
    return static_cast<int>(s);
}

void noDelay(SOCKET s) {
    BOOL one = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
}

bool nonBlocking(SOCKET s) {
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}

SOCKET newStream() {
    if (!winsockUp()) return INVALID_SOCKET;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    // Not inherited by programs we might start.
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    if (!nonBlocking(s)) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

void report(const char** failedCall, int* error, const char* call, int code) {
    if (failedCall) *failedCall = call;
    if (error) *error = code;
}

bool gone(int code) {
    return code != WSAEWOULDBLOCK && code != WSAEINTR && code != WSAEINPROGRESS;
}

}  // namespace

int sockListen(int port, int backlog, const char** failedCall, int* error) {
    const SOCKET s = newStream();
    if (s == INVALID_SOCKET) {
        report(failedCall, error, "socket", WSAGetLastError());
        return -1;
    }
    // A second listener on the port is refused, as on every system: no SO_REUSEADDR here, whose
    // Windows meaning would let two hosts share it.
    BOOL exclusive = TRUE;
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof exclusive);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        report(failedCall, error, "bind", WSAGetLastError());
        closesocket(s);
        return -1;
    }
    if (listen(s, backlog) != 0) {
        report(failedCall, error, "listen", WSAGetLastError());
        closesocket(s);
        return -1;
    }
    const int h = asHandle(s);
    if (h < 0) closesocket(s);
    return h;
}

int sockAccept(int listener) {
    if (listener < 0) return -1;
    const SOCKET s = accept(asSocket(listener), nullptr, nullptr);
    if (s == INVALID_SOCKET) return -1;
    if (!nonBlocking(s)) {
        closesocket(s);
        return -1;
    }
    noDelay(s);
    const int h = asHandle(s);
    if (h < 0) closesocket(s);
    return h;
}

int sockConnect(const char* host, int port, int timeoutMs, const char** failedCall, int* error) {
    if (!winsockUp()) {
        report(failedCall, error, "connect", WSANOTINITIALISED);
        return -1;
    }
    // An empty name is no host, as on POSIX: Windows would answer it with this machine's own
    // addresses, and a join would connect to itself.
    if (!host || !*host) {
        report(failedCall, error, "gethostbyname", WSAHOST_NOT_FOUND);
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int looked = getaddrinfo(host, nullptr, &hints, &found);
    if (looked != 0 || !found) {
        report(failedCall, error, "gethostbyname", looked != 0 ? looked : WSAHOST_NOT_FOUND);
        if (found) freeaddrinfo(found);
        return -1;
    }
    sockaddr_in a{};
    std::memcpy(&a, found->ai_addr, sizeof a);
    freeaddrinfo(found);
    a.sin_port = htons(static_cast<u_short>(port));
    const SOCKET s = newStream();
    if (s == INVALID_SOCKET) {
        report(failedCall, error, "connect", WSAGetLastError());
        return -1;
    }
    noDelay(s);
    if (connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        const int started = WSAGetLastError();
        if (started != WSAEWOULDBLOCK) {
            report(failedCall, error, "connect", started);
            closesocket(s);
            return -1;
        }
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        const int ready = select(0, nullptr, &writable, &failed, &limit);
        int code = WSAETIMEDOUT;
        if (ready > 0) {
            int len = sizeof code;
            if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &len) != 0)
                code = WSAGetLastError();
            else if (code == 0 && FD_ISSET(s, &failed))
                code = WSAECONNREFUSED;
        } else if (ready < 0) {
            code = WSAGetLastError();
        }
        if (code != 0) {
            report(failedCall, error, "connect", code);
            closesocket(s);
            return -1;
        }
    }
    const int h = asHandle(s);
    if (h < 0) closesocket(s);
    return h;
}

long sockSend(int s, const void* data, size_t size) {
    if (s < 0) return SOCK_GONE;
    if (size == 0) return 0;
    const int chunk = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
    const int n = send(asSocket(s), static_cast<const char*>(data), chunk, 0);
    if (n >= 0) return n;
    if (gone(WSAGetLastError())) return SOCK_GONE;
    return 0;
}

long sockRecv(int s, void* data, size_t size) {
    if (s < 0) return SOCK_GONE;
    if (size == 0) return SOCK_WOULD_BLOCK;
    const int chunk = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
    const int n = recv(asSocket(s), static_cast<char*>(data), chunk, 0);
    if (n > 0) return n;
    if (n == 0) return SOCK_GONE;
    if (gone(WSAGetLastError())) return SOCK_GONE;
    return SOCK_WOULD_BLOCK;
}

void sockShutdownSend(int s) {
    if (s >= 0) shutdown(asSocket(s), SD_SEND);
}

void sockClose(int s) {
    if (s >= 0) closesocket(asSocket(s));
}

void sockAbort(int s) {
    if (s < 0) return;
    linger l{1, 0};
    setsockopt(asSocket(s), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l);
    closesocket(asSocket(s));
}

std::string sockErrorText(int error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0 || !text) return {};
    std::string out = narrow(text, static_cast<int>(n));
    LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}

}  // namespace plat
