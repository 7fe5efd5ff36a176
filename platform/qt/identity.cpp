// The machine's host name and its first usable IPv4 address, from the operating system.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/platform.h"

namespace plat {

bool hostName(std::string& out) {
    char name[256];
    if (::gethostname(name, sizeof name) != 0) return false;
    name[sizeof name - 1] = '\0';
    if (!name[0]) return false;
    out = name;
    return true;
}

bool firstIPv4Address(std::string& out) {
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (struct ifaddrs* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        const struct sockaddr_in* in = reinterpret_cast<const struct sockaddr_in*>(a->ifa_addr);
        // 127.0.0.0/8 on an ordinary interface is still only this machine.
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN];
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
            out = text;
            found = true;
        }
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace plat
