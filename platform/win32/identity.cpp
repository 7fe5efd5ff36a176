// The machine's name and its first usable IPv4 address, from Windows: the computer's DNS host
// name and the first address of an adapter that is up. iphlpapi (with the DLLs it brings) is
// loaded when the address is first asked for, after the main window has painted, not with the
// program.

#include <vector>

#include "platform/win32/private.h"

namespace plat {

bool hostName(std::string& out) {
    wchar_t name[256] = {};
    DWORD n = 255;
    if (!GetComputerNameExW(ComputerNameDnsHostname, name, &n) || n == 0) {
        n = 255;
        if (!GetComputerNameW(name, &n) || n == 0) return false;
    }
    out = narrow(name, static_cast<int>(n));
    return !out.empty();
}

bool firstIPv4Address(std::string& out) {
    using GetAddresses = decltype(&GetAdaptersAddresses);
    static const GetAddresses getAdaptersAddresses = [] {
        GetAddresses get;
        bindProc(LoadLibraryW(L"iphlpapi.dll"), "GetAdaptersAddresses", get);
        return get;
    }();
    if (!getAdaptersAddresses) return false;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG r = ERROR_BUFFER_OVERFLOW;
    for (int tries = 0; tries < 3 && r == ERROR_BUFFER_OVERFLOW; ++tries) {
        buffer.assign(size, 0);
        r = getAdaptersAddresses(
            AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
            nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (r != NO_ERROR) return false;
    for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
        if (a->OperStatus != IfOperStatusUp || a->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
        for (IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next) {
            const sockaddr* sa = u->Address.lpSockaddr;
            if (!sa || sa->sa_family != AF_INET) continue;
            const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
            const unsigned char* b = reinterpret_cast<const unsigned char*>(&in->sin_addr);
            // 127.0.0.0/8 on an ordinary adapter is still only this machine.
            if (b[0] == 127) continue;
            out = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) +
                  "." + std::to_string(b[3]);
            return true;
        }
    }
    return false;
}

}  // namespace plat
