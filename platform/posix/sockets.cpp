// IPv4 TCP sockets on POSIX for the mail of a network game: non-blocking, TCP_NODELAY, and
// never a SIGPIPE. No toolkit code: the same file serves every POSIX backend.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace plat {

namespace {
void noDelay(int s) {
    int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

int newStream() {
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

void report(const char** failedCall, int* error, const char* call, int code) {
    if (failedCall) *failedCall = call;
    if (error) *error = code;
}

bool gone(int code) {
    return code != EAGAIN && code != EWOULDBLOCK && code != EINTR;
}
}  // namespace

int sockListen(int port, int backlog, const char** failedCall, int* error) {
    const int s = newStream();
    if (s < 0) {
        report(failedCall, error, "socket", errno);
        return -1;
    }
    // Lets a host that has just ended listen again at once; two live listeners on one port are
    // still refused.
    int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    struct sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(s, reinterpret_cast<struct sockaddr*>(&a), sizeof a) != 0) {
        report(failedCall, error, "bind", errno);
        ::close(s);
        return -1;
    }
    if (::listen(s, backlog) != 0) {
        report(failedCall, error, "listen", errno);
        ::close(s);
        return -1;
    }
    return s;
}

int sockAccept(int listener) {
    if (listener < 0) return -1;
    // Asked once a tick while the game waits for joiners: with nobody waiting, a look at the
    // listener answers without the kernel making and dropping a socket as a failed accept does.
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, 0) <= 0) return -1;
    const int s = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (s < 0) return -1;
    noDelay(s);
    return s;
}

int sockConnect(const char* host, int port, int timeoutMs, const char** failedCall, int* error) {
    struct addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* found = nullptr;
    const int looked = ::getaddrinfo(host ? host : "", nullptr, &hints, &found);
    if (looked != 0 || !found) {
        report(failedCall, error, "gethostbyname",
               looked == EAI_SYSTEM ? errno : SOCK_LOOKUP_ERROR - looked);
        if (found) ::freeaddrinfo(found);
        return -1;
    }
    struct sockaddr_in a {};
    std::memcpy(&a, found->ai_addr, sizeof a);
    ::freeaddrinfo(found);
    a.sin_port = htons(static_cast<uint16_t>(port));

    const int s = newStream();
    if (s < 0) {
        report(failedCall, error, "connect", errno);
        return -1;
    }
    noDelay(s);
    if (::connect(s, reinterpret_cast<struct sockaddr*>(&a), sizeof a) != 0) {
        if (errno != EINPROGRESS) {
            report(failedCall, error, "connect", errno);
            ::close(s);
            return -1;
        }
        struct pollfd p {
            s, POLLOUT, 0
        };
        const int ready = ::poll(&p, 1, timeoutMs);
        int code = ETIMEDOUT;
        if (ready > 0) {
            socklen_t len = sizeof code;
            if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &code, &len) != 0) code = errno;
        } else if (ready < 0) {
            code = errno;
        }
        if (code != 0) {
            report(failedCall, error, "connect", code);
            ::close(s);
            return -1;
        }
    }
    return s;
}

long sockSend(int s, const void* data, size_t size) {
    if (s < 0) return SOCK_GONE;
    if (size == 0) return 0;
    const ssize_t n = ::send(s, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<long>(n);
    if (gone(errno)) return SOCK_GONE;
    return 0;
}

long sockRecv(int s, void* data, size_t size) {
    if (s < 0) return SOCK_GONE;
    if (size == 0) return SOCK_WOULD_BLOCK;
    const ssize_t n = ::recv(s, data, size, MSG_DONTWAIT);
    if (n > 0) return static_cast<long>(n);
    if (n == 0) return SOCK_GONE;
    if (gone(errno)) return SOCK_GONE;
    return SOCK_WOULD_BLOCK;
}

void sockShutdownSend(int s) {
    if (s >= 0) ::shutdown(s, SHUT_WR);
}

void sockClose(int s) {
    if (s >= 0) ::close(s);
}

void sockAbort(int s) {
    if (s < 0) return;
    struct linger l {
        1, 0
    };
    ::setsockopt(s, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(s);
}

std::string sockErrorText(int error) {
    if (error > SOCK_LOOKUP_ERROR && error < SOCK_LOOKUP_ERROR + 0x100) {
        const char* text = ::gai_strerror(SOCK_LOOKUP_ERROR - error);
        return text ? text : "";
    }
    char buffer[256];
    // The GNU form returns the text, which may or may not be the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return text ? text : "";
}

}  // namespace plat
