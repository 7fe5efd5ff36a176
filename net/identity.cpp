// This machine's identity in a network game: its name for the records and rows it plays, and the
// address other players type to join it.
#include "net/identity.h"

#include <string>

#include "core/game.h"
#include "core/text.h"
#include "platform/platform.h"

char localAddressText[20] = "###.###.###.###";

namespace {
constexpr const char* noAddress = "###.###.###.###";
}

void machineNameFromHost(const char* hostName, char* out, int size) {
    if (!out || size <= 0) return;
    std::string name = hostName ? hostName : "";
    name = name.substr(0, name.find('.'));
    if (name.empty()) {
        copyText(out, static_cast<size_t>(size), "");
        return;
    }
    // Whatever the caller's buffer, the name must also fit every 20-byte name field.
    char fitted[NAME_SIZE];
    formatText(fitted, sizeof fitted, "\\\\%s", name.c_str());
    copyText(out, static_cast<size_t>(size), fitted);
}

int GetMyMachineInfo() {
    std::string host;
    if (!plat::hostName(host)) return 0;
    char name[NAME_SIZE];
    machineNameFromHost(host.c_str(), name, sizeof name);
    if (!name[0]) return 0;
    copyText(localMachineName, sizeof localMachineName, name);
    return 1;
}

void FindMyAddress() {
    // The first address of an interface that is up, never the loopback one a lookup of the host's
    // own name often answers with, which no other machine could join.
    std::string address;
    if (plat::firstIPv4Address(address))
        copyText(localAddressText, sizeof localAddressText, address.c_str());
    else
        copyText(localAddressText, sizeof localAddressText, noAddress);
}
