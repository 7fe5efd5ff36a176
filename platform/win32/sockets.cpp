// IPv4 TCP sockets on Winsock for the mail of a network game: non-blocking, TCP_NODELAY. A
// SOCKET of 32-bit Windows is a small handle and travels as the layer's int.
#include <cstring>

#include "platform/win32/private.h"

namespace plat {

namespace {

// Winsock is loaded and started once, the first time a socket is wanted, and left up until the
// end: ws2_32 is not in the program's imports, so a start-up that makes no socket before its
// first frame does not wait for it. Its calls go through this table; without Winsock every
// socket operation fails as on a closed socket.
struct Winsock {
    // decltype only reads the header's declaration and never uses the function, so naming it here
    // creates no import of ws2_32. The field still gets the exact signature and calling
    // convention.
    decltype(&::WSAStartup) startup;
    decltype(&::WSAGetLastError) lastError;
    decltype(&::socket) socket;
    decltype(&::bind) bind;
    decltype(&::listen) listen;
    decltype(&::accept) accept;
    decltype(&::connect) connect;
    decltype(&::select) select;
    decltype(&::send) send;
    decltype(&::recv) recv;
    decltype(&::shutdown) shutdown;
    decltype(&::closesocket) closesocket;
    decltype(&::ioctlsocket) ioctlsocket;
    decltype(&::setsockopt) setsockopt;
    decltype(&::getsockopt) getsockopt;
    decltype(&::getaddrinfo) getaddrinfo;
    decltype(&::freeaddrinfo) freeaddrinfo;
};

const Winsock* winsock() {
    static const Winsock* up = []() -> const Winsock* {
        HMODULE dll = LoadLibraryW(L"ws2_32.dll");
        if (!dll) return nullptr;
        static Winsock w{};
        const bool all = bindProc(dll, "WSAStartup", w.startup) &&
                         bindProc(dll, "WSAGetLastError", w.lastError) &&
                         bindProc(dll, "socket", w.socket) && bindProc(dll, "bind", w.bind) &&
                         bindProc(dll, "listen", w.listen) && bindProc(dll, "accept", w.accept) &&
                         bindProc(dll, "connect", w.connect) && bindProc(dll, "select", w.select) &&
                         bindProc(dll, "send", w.send) && bindProc(dll, "recv", w.recv) &&
                         bindProc(dll, "shutdown", w.shutdown) &&
                         bindProc(dll, "closesocket", w.closesocket) &&
                         bindProc(dll, "ioctlsocket", w.ioctlsocket) &&
                         bindProc(dll, "setsockopt", w.setsockopt) &&
                         bindProc(dll, "getsockopt", w.getsockopt) &&
                         bindProc(dll, "getaddrinfo", w.getaddrinfo) &&
                         bindProc(dll, "freeaddrinfo", w.freeaddrinfo);
        if (!all) return nullptr;
        WSADATA data;
        return w.startup(MAKEWORD(2, 2), &data) == 0 ? &w : nullptr;
    }();
    return up;
}

// The error of the last Winsock call; without Winsock, that it is not started.
int lastError() {
    // Winsock keeps one code per thread and a later call may replace it, so read it before closing
    // the socket that failed.
    const Winsock* ws = winsock();
    return ws ? ws->lastError() : WSANOTINITIALISED;
}

// Network byte order, which is big-endian: the x86 Windows the program runs on is little-endian.
u_short netShort(u_short v) {
    // Swaps the two bytes: port 8080 is 0x1F90 and becomes 0x901F, which lies in memory as 1F 90.
    return static_cast<u_short>((v >> 8) | (v << 8));
}

u_long netLong(u_long v) {
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

// Searches the set's array directly, because FD_ISSET calls a helper function in ws2_32 and would
// bring the import back.
bool isSet(SOCKET s, const fd_set& set) {
    for (u_int i = 0; i < set.fd_count && i < FD_SETSIZE; ++i)
        if (set.fd_array[i] == s) return true;
    return false;
}

// Goes through unsigned so that widening to a larger SOCKET fills with zeros and does not extend a
// sign. Callers turn negative handles away first.
SOCKET asSocket(int s) {
    return static_cast<SOCKET>(static_cast<unsigned>(s));
}

// The inverse of asSocket. On -1 the socket is still open and the caller must close it.
int asHandle(SOCKET s) {
    // Handles above the int range would be refused rather than cut.
    if (s == INVALID_SOCKET || s > static_cast<SOCKET>(0x7FFFFFFF)) return -1;
    return static_cast<int>(s);
}

// Turns off the gathering of small writes, so short messages leave at once. The result is ignored,
// as the connection works without the option too.
void noDelay(const Winsock* ws, SOCKET s) {
    BOOL one = TRUE;
    ws->setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
}

bool nonBlocking(const Winsock* ws, SOCKET s) {
    u_long on = 1;
    return ws->ioctlsocket(s, FIONBIO, &on) == 0;
}

// The caller owns the socket returned and must close it on every failure path.
SOCKET newStream() {
    const Winsock* ws = winsock();
    if (!ws) return INVALID_SOCKET;
    SOCKET s = ws->socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    // Not inherited by programs we might start.
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    if (!nonBlocking(ws, s)) {
        ws->closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// Both out pointers are optional.
void report(const char** failedCall, int* error, const char* call, int code) {
    if (failedCall) *failedCall = call;
    if (error) *error = code;
}

// True when the connection can't be used any more; the three codes listed only mean that the call
// may be tried again later.
bool gone(int code) {
    return code != WSAEWOULDBLOCK && code != WSAEINTR && code != WSAEINPROGRESS;
}

}  // namespace

int sockListen(int port, int backlog, const char** failedCall, int* error) {
    const SOCKET s = newStream();
    if (s == INVALID_SOCKET) {
        report(failedCall, error, "socket", lastError());
        return -1;
    }
    // Not null here: newStream has already succeeded with it.
    const Winsock* ws = winsock();
    // A second listener on the port is refused, as on every system: no SO_REUSEADDR here, whose
    // Windows meaning would let two hosts share it.
    BOOL exclusive = TRUE;
    ws->setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                   sizeof exclusive);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = netShort(static_cast<u_short>(port));
    a.sin_addr.s_addr = netLong(INADDR_ANY);
    if (ws->bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // The code is taken before closesocket, which could overwrite it.
        report(failedCall, error, "bind", lastError());
        ws->closesocket(s);
        return -1;
    }
    if (ws->listen(s, backlog) != 0) {
        report(failedCall, error, "listen", lastError());
        ws->closesocket(s);
        return -1;
    }
    const int h = asHandle(s);
    if (h < 0) ws->closesocket(s);
    return h;
}

// The listener is non-blocking, so with no caller waiting this returns -1 at once, the same answer
// as for an error.
int sockAccept(int listener) {
    if (listener < 0) return -1;
    const Winsock* ws = winsock();
    if (!ws) return -1;
    const SOCKET s = ws->accept(asSocket(listener), nullptr, nullptr);
    if (s == INVALID_SOCKET) return -1;
    if (!nonBlocking(ws, s)) {
        ws->closesocket(s);
        return -1;
    }
    noDelay(ws, s);
    const int h = asHandle(s);
    if (h < 0) ws->closesocket(s);
    return h;
}

// Blocks the calling thread. timeoutMs limits only the wait for the connection; the name lookup
// before it takes as long as the system needs.
int sockConnect(const char* host, int port, int timeoutMs, const char** failedCall, int* error) {
    const Winsock* ws = winsock();
    if (!ws) {
        report(failedCall, error, "connect", WSANOTINITIALISED);
        return -1;
    }
    // An empty name is no host, as on POSIX: Windows would answer it with this machine's own
    // addresses, and a join would connect to itself.
    if (!host || !*host) {
        report(failedCall, error, "gethostbyname", WSAHOST_NOT_FOUND);
        return -1;
    }
    // Restricting the lookup to AF_INET is what makes the copy of ai_addr into a sockaddr_in below
    // valid.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int looked = ws->getaddrinfo(host, nullptr, &hints, &found);
    if (looked != 0 || !found) {
        report(failedCall, error, "gethostbyname", looked != 0 ? looked : WSAHOST_NOT_FOUND);
        if (found) ws->freeaddrinfo(found);
        return -1;
    }
    sockaddr_in a{};
    // Only the first address found is tried. It is copied out because freeaddrinfo releases the
    // list.
    std::memcpy(&a, found->ai_addr, sizeof a);
    ws->freeaddrinfo(found);
    a.sin_port = netShort(static_cast<u_short>(port));
    const SOCKET s = newStream();
    if (s == INVALID_SOCKET) {
        report(failedCall, error, "connect", lastError());
        return -1;
    }
    noDelay(ws, s);
    if (ws->connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        const int started = lastError();
        // On a non-blocking socket this code means the connection is under way; any other is a
        // real failure.
        if (started != WSAEWOULDBLOCK) {
            report(failedCall, error, "connect", started);
            ws->closesocket(s);
            return -1;
        }
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        // Winsock reports a failed connection attempt in the exception set, not as writable, so
        // without this set a refusal would look like a timeout.
        FD_SET(s, &failed);
        // Seconds and microseconds: 2500 ms gives 2 and 500000.
        timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        const int ready = ws->select(0, nullptr, &writable, &failed, &limit);
        // Stands when select returns 0, meaning neither set was signalled in time.
        int code = WSAETIMEDOUT;
        if (ready > 0) {
            int len = sizeof code;
            // SO_ERROR overwrites code with the result of the attempt, 0 when connected. A socket
            // in the exception set with no code of its own still counts as refused.
            if (ws->getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &len) != 0)
                code = lastError();
            else if (code == 0 && isSet(s, failed))
                code = WSAECONNREFUSED;
        } else if (ready < 0) {
            code = lastError();
        }
        if (code != 0) {
            report(failedCall, error, "connect", code);
            ws->closesocket(s);
            return -1;
        }
    }
    const int h = asHandle(s);
    if (h < 0) ws->closesocket(s);
    return h;
}

// Returns the number of bytes taken, which may be fewer than size, so the caller must send the
// rest. 0 means nothing could be taken now, and SOCK_GONE that the connection is over.
long sockSend(int s, const void* data, size_t size) {
    if (s < 0) return SOCK_GONE;
    const Winsock* ws = winsock();
    if (!ws) return SOCK_GONE;
    if (size == 0) return 0;
    // Winsock takes an int length, so a larger buffer is offered only up to that limit.
    const int chunk = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
    const int n = ws->send(asSocket(s), static_cast<const char*>(data), chunk, 0);
    if (n >= 0) return n;
    if (gone(lastError())) return SOCK_GONE;
    return 0;
}

long sockRecv(int s, void* data, size_t size) {
    if (s < 0) return SOCK_GONE;
    const Winsock* ws = winsock();
    if (!ws) return SOCK_GONE;
    // Answered here because recv with no room could return 0, which below means that the peer has
    // closed.
    if (size == 0) return SOCK_WOULD_BLOCK;
    const int chunk = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
    const int n = ws->recv(asSocket(s), static_cast<char*>(data), chunk, 0);
    if (n > 0) return n;
    // The peer ended its sending side in an orderly way and all its data has been read.
    if (n == 0) return SOCK_GONE;
    if (gone(lastError())) return SOCK_GONE;
    return SOCK_WOULD_BLOCK;
}

// Ends only our sending direction; what the peer still sends can be received. The handle must
// still be closed.
void sockShutdownSend(int s) {
    if (s < 0) return;
    if (const Winsock* ws = winsock()) ws->shutdown(asSocket(s), SD_SEND);
}

void sockClose(int s) {
    if (s < 0) return;
    if (const Winsock* ws = winsock()) ws->closesocket(asSocket(s));
}

void sockAbort(int s) {
    if (s < 0) return;
    const Winsock* ws = winsock();
    if (!ws) return;
    // Linger on with a time of zero makes closesocket drop unsent data and reset the connection,
    // where sockClose ends it in the normal way.
    linger l{1, 0};
    ws->setsockopt(asSocket(s), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l);
    ws->closesocket(asSocket(s));
}

// Returns an empty string for a code the system has no text for. Inserts are ignored because no
// arguments are passed to fill them.
std::string sockErrorText(int error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0 || !text) return {};
    std::string out = narrow(text, static_cast<int>(n));
    // FormatMessageW allocated the buffer, and it must be released with LocalFree.
    LocalFree(text);
    // System messages end in a line break, which would spoil a text placed inside a sentence or a
    // box.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}

}  // namespace plat
