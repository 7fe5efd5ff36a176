// The settings store on a per-user INI file: string values under backslash-separated key paths,
// read afresh every time, written atomically and shared safely by several running copies. The
// file itself is handled by the POSIX store (platform/posix), which no toolkit code touches.
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/filestore.h"
#include "platform/posix/inifile.h"
#include "platform/testing.h"

namespace plat {

std::string storePath() {
    const char* over = std::getenv("QUORVANE_SETTINGS");
    if (over && *over) return over;
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/Quorvane Dice/quorvane.ini";
}

bool storeRead(const char* keyPath, const char* valueName, std::string& out) {
    return filestore::read(storePath(), ini::storedKey(keyPath, valueName), out);
}

bool storeKeyExists(const char* keyPath) {
    return filestore::groupExists(storePath(), ini::storedGroup(keyPath));
}

bool storeWrite(const char* keyPath, const char* valueName, const char* text) {
    return filestore::write(storePath(), ini::storedKey(keyPath, valueName), text);
}

bool storeProblem(std::string& message) {
    return filestore::takeProblem(message);
}

void testForgetStoreProblems() {
    filestore::forgetProblems();
}

}  // namespace plat
